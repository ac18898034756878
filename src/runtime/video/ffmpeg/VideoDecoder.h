#pragma once
// Reads a video file's picture stream a frame at a time and turns each frame into an
// opaque picture that covers a given size (aspect kept, the overflow centred, so the
// caller crops it). Used on one thread at a time.
#include <memory>
#include <string>

#include "runtime/display/BitmapData.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwsContext;

namespace rt::video {

struct DecodedFrame {
    BitmapDataPtr pixels;
    double time = 0;      // presentation time, seconds from the stream's start
    double duration = 0;  // until the next frame is due
};

// The size of a picture of w x h scaled to cover coverW x coverH, keeping its aspect.
void coverSize(int w, int h, int coverW, int coverH, int& outW, int& outH);

class VideoDecoder {
public:
    // Null, with the reason in `error`, when the file cannot be opened or holds no
    // picture stream.
    static std::unique_ptr<VideoDecoder> open(const std::string& file, std::string& error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int width() const;
    int height() const;
    bool hasSound() const { return hasSound_; }

    enum class Result { Frame, End, Broken };
    // The next frame, converted to cover coverW x coverH, into `out`; `reuse` (may be
    // null) is taken when it has the size needed. End after the last frame; Broken when
    // the file is damaged past what the codec can skip (frames before it were given).
    Result next(int coverW, int coverH, DecodedFrame& out, BitmapDataPtr reuse = nullptr);
    const std::string& error() const { return error_; }

private:
    VideoDecoder() = default;
    bool convert(int coverW, int coverH, DecodedFrame& out, BitmapDataPtr reuse);

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwsContext* scaler_ = nullptr;
    int stream_ = -1;
    double timeBase_ = 0;
    double frameDuration_ = 1.0 / 30;
    double lastTime_ = -1;
    bool hasSound_ = false;
    bool draining_ = false;
    int badPackets_ = 0;
    std::string error_;
};

}  // namespace rt::video
