// A sound file from outside, through our decoder: it opens or refuses, decodes to its end
// or stops where it breaks, and seeks, never crashing or growing without bound.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/sound/decoder/AudioDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto file = std::filesystem::temp_directory_path() / ("gw-fuzz-" + std::to_string(::getpid()) + ".mp3");
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    (void)rt::audio::readDurationMs(file.string());
    std::string error;
    auto decoder = rt::audio::AudioDecoder::open(file.string(), 22050, 2, error);
    if (!decoder) return 0;
    std::vector<float> out(1024 * 2);
    // A minute of sound at most: a tiny input cannot honestly hold more.
    for (int i = 0; i < 1300 && decoder->read(out.data(), 1024) > 0; ++i) {}
    if (decoder->seek(250)) decoder->read(out.data(), 1024);
    return 0;
}
