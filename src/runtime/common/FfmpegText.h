#pragma once
// What the modules that read media through FFmpeg share: its error codes as text, and
// its own log kept to errors (our one line names the file; its chatter does not).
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

inline void quietFfmpegLog() {
    static const bool once = [] {
        av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    (void)once;
}

}  // namespace rt
