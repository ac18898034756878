/*
 * Checks the digest, the two encoders and the recording poster against fixed strings, without
 * touching the network. The encoders work on UTF-8 bytes, so one accented letter becomes two
 * escapes.
 */
#include <gtest/gtest.h>

#include "runtime/net/Net.h"

namespace {

TEST(Md5, KnownDigests) {
    // RFC 1321's test suite.
    EXPECT_EQ(rt::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(rt::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(rt::md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
              "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(FormEncode, EscapesEverythingButUnreservedCharacters) {
    EXPECT_EQ(rt::formEncode({}), "");
    // An empty value keeps its equals sign, so the field still arrives.
    EXPECT_EQ(rt::formEncode({{"a", ""}, {"b", "x"}}), "a=&b=x");
    EXPECT_EQ(rt::formEncode({{"v", "a b&c=d+e/f"}}), "v=a%20b%26c%3Dd%2Be%2Ff");
    EXPECT_EQ(rt::formEncode({{"name", "Pía~._-"}}), "name=P%C3%ADa~._-");
}

TEST(PercentEncode, KeepsOnlyUnreservedCharactersAndThoseAskedFor) {
    EXPECT_EQ(rt::percentEncode("/books/Gloamwick 2/v%1.mp4"), "%2Fbooks%2FGloamwick%202%2Fv%251.mp4");
    // The second argument lists extra characters to leave alone: slashes stay as path separators,
    // while the space and the percent sign are still escaped.
    EXPECT_EQ(rt::percentEncode("/books/Gloamwick 2/v%1.mp4", "/"), "/books/Gloamwick%202/v%251.mp4");
    EXPECT_EQ(rt::percentEncode("Pía/~", "/"), "P%C3%ADa/~");
}

TEST(RecordedPoster, KeepsWhatItIsGivenAndSendsNothing) {
    rt::RecordedPoster poster;
    poster.postForm("http://127.0.0.1:9/x", {{"a", "1"}});
    auto posts = poster.takePosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].url, "http://127.0.0.1:9/x");
    EXPECT_EQ(posts[0].fields, (rt::FormFields{{"a", "1"}}));
    // Taking the posts empties the poster, so a second take finds nothing.
    EXPECT_TRUE(poster.takePosts().empty());
}

}  // namespace
