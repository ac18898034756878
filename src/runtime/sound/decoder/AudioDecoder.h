#pragma once
// Streams a compressed audio file (MP3 and whatever else FFmpeg reads) as interleaved
// float samples at a chosen rate and channel count, a packet at a time, so a long file
// is never held decoded in memory.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "runtime/common/FfmpegText.h"

struct AVFormatContext;
struct AVCodecContext;
struct SwrContext;
struct AVPacket;
struct AVFrame;
struct AVChannelLayout;

namespace rt::audio {

class AudioDecoder {
public:
    // Null, with the reason in `error`, when the file cannot be opened or has no audio.
    static std::unique_ptr<AudioDecoder> open(const std::string& file, int rate, int channels,
                                              std::string& error);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // The next read starts `ms` into the file.
    bool seek(double ms);
    // Up to `frames` frames into `out` (frames × channels floats); fewer only at the end.
    int read(float* out, int frames);
    // Decoded samples waiting to be read, in bytes.
    std::size_t bufferedBytes() const { return (pending_.size() - pendingRead_) * sizeof(float); }

private:
    AudioDecoder() = default;
    bool decodeMore();  // false at the end of the file or on a broken stream
    void convert(const AVFrame* frame);  // null: flush the resampler
    // (Re)makes the resampler for input of this shape; false, with no resampler, if it cannot.
    bool resampleFrom(const AVChannelLayout& layout, int format, int rate);

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* resampler_ = nullptr;
    int inChannels_ = 0, inFormat_ = -1, inRate_ = 0;  // the input the resampler is made for
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    int rate_ = 0;
    int channels_ = 0;
    bool draining_ = false;  // the demuxer is done; the codec gives what it still holds
    bool ended_ = false;
    long long seekTarget_ = -1;  // after a seek, in output frames, until the first frame comes
    long long skipFrames_ = 0;   // output frames still to drop after a seek
    FfmpegLogSubject log_;  // FFmpeg's complaints about this file, said once
    std::vector<float> pending_;
    std::size_t pendingRead_ = 0;
};

// The file's playing time in milliseconds, or a negative value when it cannot be read.
double readDurationMs(const std::string& file);

}  // namespace rt::audio
