#include <gtest/gtest.h>

#include "runtime/text/StyleSheet.h"

TEST(StyleSheet, Smoke) {
    auto s = rt::StyleSheet::parse("p { color: #fff; }");
    ASSERT_NE(s.getStyle("P"), nullptr);
}
