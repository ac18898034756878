#pragma once
// What the modules that read media through FFmpeg share: its error codes as text, and
// its own messages routed through ours: at most one line per file, naming it, instead of
// a line per damaged packet naming no file. Header only: the modules that include it
// link FFmpeg; this folder does not.
#include <cstdarg>
#include <iostream>
#include <mutex>
#include <string>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace rt {

inline std::string avErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// What has been said about one file; lives as long as its decoder.
struct FfmpegLogSubject {
    std::string what;  // "sound: <path>", "video: <path>"
    bool reported = false;
};

namespace detail {
inline thread_local FfmpegLogSubject* ffmpegLogSubject = nullptr;

inline void routeFfmpegLog(void* avcl, int level, const char* format, va_list args) {
    if (level > AV_LOG_ERROR) return;
    char line[512];
    int prefix = 1;
    av_log_format_line2(avcl, level, format, args, line, sizeof line, &prefix);
    std::string text(line);
    // "[mp3float @ 0x...] " names a codec instance, not a file: our line does that.
    if (!text.empty() && text.front() == '[') {
        auto close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) return;
    static std::mutex m;
    std::lock_guard lock(m);
    FfmpegLogSubject* subject = ffmpegLogSubject;
    if (!subject) {
        std::cerr << "gloamwick: ffmpeg: " << text << "\n";
        return;
    }
    if (subject->reported) return;
    subject->reported = true;
    std::cerr << "gloamwick: " << subject->what << ": " << text << "\n";
}
}  // namespace detail

// Keeps FFmpeg to errors and sends them through routeFfmpegLog; once per process.
inline void quietFfmpegLog() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback(detail::routeFfmpegLog);
    });
}

// While it lives, FFmpeg's messages on this thread are about `subject`'s file.
class FfmpegLogScope {
public:
    explicit FfmpegLogScope(FfmpegLogSubject& subject) : previous_(detail::ffmpegLogSubject) {
        quietFfmpegLog();
        detail::ffmpegLogSubject = &subject;
    }
    ~FfmpegLogScope() { detail::ffmpegLogSubject = previous_; }
    FfmpegLogScope(const FfmpegLogScope&) = delete;
    FfmpegLogScope& operator=(const FfmpegLogScope&) = delete;

private:
    FfmpegLogSubject* previous_;
};

}  // namespace rt
