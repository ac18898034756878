#pragma once
// The sample clip, freshly copied, with the tests' sound recorder installed.
#include <gtest/gtest.h>

#include "RecordingSounds.h"
#include "runtime/clip/ClipTicker.h"
#include "runtime/clip/MovieClip.h"
#include "runtime/files/Files.h"

namespace cliptest {

inline rt::ClipLibraryPtr sampleLibrary() {
    static rt::ClipLibraryPtr lib =
        rt::loadClipLibrary(rt::readFile(GW_FIXTURES_DIR "/clips/sample.clip"), "tests/fixtures/clips/sample.clip");
    return lib;
}

inline const char* kBell = "assets/sounds/ritmico.mp3";   // on the door's frame 10
inline const char* kChime = "assets/sounds/miedo.mp3";    // on the chime's frame 1

class SampleClip : public ::testing::Test {
protected:
    RecordingSounds sounds{GW_FIXTURES_DIR "/sound"};
    rt::MovieClipPtr clip = rt::MovieClip::createRoot(sampleLibrary());

    // Display frames, as the host runs them.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt::advanceClips();
            sounds.advance(1.0 / 30);
        }
    }
    rt::MovieClipPtr child(const char* path) {
        auto c = clip->clip(path);
        EXPECT_TRUE(c) << path;
        return c;
    }
};

}  // namespace cliptest
