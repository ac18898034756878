/*
 * Turns an audio file into float samples through a chain of demuxer, codec and resampler, and
 * queues the result in `pending_` until a reader takes it. open() builds the whole chain and is
 * the one way to get a decoder. read() empties the queue and, when it runs dry, has decodeMore()
 * feed packets until a frame comes out, which convert() resamples and appends. seek() moves the
 * demuxer, clears the stages behind it and leaves a target by which convert() trims the start to
 * the exact frame. The duration probe needs the demuxer alone and shares only the opening step.
 */
#include "runtime/sound/decoder/AudioDecoder.h"

#include "runtime/common/FfmpegText.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace rt::audio {
namespace {

std::string averror(int code) { return avErrorText(code); }

struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

FormatPtr openFormat(const std::string& file, std::string& error) {
    AVFormatContext* f = nullptr;
    int rc = avformat_open_input(&f, file.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = averror(rc);
        return nullptr;
    }
    // Owned from here on, so the failure return below closes the file; a failed
    // avformat_open_input has already freed its context itself.
    FormatPtr format(f);
    rc = avformat_find_stream_info(f, nullptr);
    if (rc < 0) {
        error = averror(rc);
        return nullptr;
    }
    return format;
}

}  // namespace

std::unique_ptr<AudioDecoder> AudioDecoder::open(const std::string& file, int rate, int channels,
                                                 std::string& error) {
    // Failing to open is the caller's one line (with `error`), so FFmpeg says nothing here.
    rt::FfmpegLogSubject quiet{"", true};
    rt::FfmpegLogScope scope(quiet);
    FormatPtr format = openFormat(file, error);
    if (!format) return nullptr;
    const AVCodec* codec = nullptr;
    // Asking for the codec as well makes a stream that FFmpeg has no decoder for fail here.
    int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) {
        error = "no audio stream";
        return nullptr;
    }
    // An early return below destroys `d`, which frees whatever was allocated by then. The file
    // still belongs to `format` at that point.
    std::unique_ptr<AudioDecoder> d(new AudioDecoder);
    d->log_.what = "sound: " + file;
    d->stream_ = stream;
    d->rate_ = rate;
    d->channels_ = channels;
    d->codec_ = avcodec_alloc_context3(codec);
    d->packet_ = av_packet_alloc();
    d->frame_ = av_frame_alloc();
    if (!d->codec_ || !d->packet_ || !d->frame_) {
        error = "out of memory";
        return nullptr;
    }
    int rc = avcodec_parameters_to_context(d->codec_, format->streams[stream]->codecpar);
    if (rc >= 0) rc = avcodec_open2(d->codec_, codec, nullptr);
    if (rc < 0) {
        error = averror(rc);
        return nullptr;
    }
    if (!d->resampleFrom(d->codec_->ch_layout, d->codec_->sample_fmt, d->codec_->sample_rate)) {
        error = "resampler: cannot convert " + std::to_string(d->codec_->ch_layout.nb_channels) + " channels at " +
                std::to_string(d->codec_->sample_rate) + " Hz";
        return nullptr;
    }
    // Ownership moves only after the last step that can fail, so the file has exactly one owner on
    // every path.
    d->format_ = format.release();
    return d;
}

bool AudioDecoder::resampleFrom(const AVChannelLayout& layout, int format, int rate) {
    swr_free(&resampler_);
    // No real frame has 0 channels, so after a failed attempt the next frame counts as changed and
    // convert() tries again.
    inChannels_ = 0;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels_);
    // FFmpeg 5 takes the input layout by a non-const pointer but only reads it.
    int rc = swr_alloc_set_opts2(&resampler_, &outLayout, AV_SAMPLE_FMT_FLT, rate_,
                                 const_cast<AVChannelLayout*>(&layout), static_cast<AVSampleFormat>(format), rate,
                                 0, nullptr);
    av_channel_layout_uninit(&outLayout);
    // The call above only sets the options; the resampler cannot convert until it is initialised.
    if (rc >= 0) rc = swr_init(resampler_);
    if (rc < 0) {
        swr_free(&resampler_);
        return false;
    }
    inChannels_ = layout.nb_channels;
    inFormat_ = format;
    inRate_ = rate;
    return true;
}

// The FFmpeg free calls accept null, so this also serves a decoder that open() gave up on
// half-way.
AudioDecoder::~AudioDecoder() {
    swr_free(&resampler_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    if (format_) avformat_close_input(&format_);
}

bool AudioDecoder::seek(double ms) {
    rt::FfmpegLogScope scope(log_);
    AVStream* s = format_->streams[stream_];
    // Milliseconds go through microseconds into the stream's own time base: 1500 ms is 1500000 µs,
    // or 66150 ticks of 1/44100 s. Times below zero count as zero.
    auto ts = av_rescale_q(static_cast<int64_t>(std::max(0.0, ms) * 1000), AVRational{1, 1000000},
                           s->time_base);
    if (av_seek_frame(format_, stream_, ts, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // Frames from before the jump are still inside the codec. Flushing also ends its draining
    // state, without which it would take no more packets after the end of the file.
    avcodec_flush_buffers(codec_);
    if (resampler_) {
        swr_convert(resampler_, nullptr, 0, nullptr, 0);  // drop what the resampler holds
        swr_init(resampler_);
    }
    // With the queue and both end flags reset, a decoder that has run to its end can be played
    // again.
    pending_.clear();
    pendingRead_ = 0;
    draining_ = false;
    ended_ = false;
    // The demuxer lands on a packet at or before the target; the first frame's timestamp
    // tells how much to drop.
    seekTarget_ = static_cast<long long>(std::max(0.0, ms) * rate_ / 1000.0);
    skipFrames_ = 0;
    return true;
}

// Appends one frame's samples to `pending_`. The first frame after a seek sets how much to drop:
// with the target at output frame 66150 and a frame starting at 65664, 486 are skipped, so 666 of
// 1152 converted frames stay. If the skip is longer than this frame's output, the rest carries
// over to the next ones.
void AudioDecoder::convert(const AVFrame* frame) {
    if (frame && seekTarget_ >= 0) {
        // Without a timestamp the frame is taken to start right at the target, and nothing is
        // dropped.
        long long start = seekTarget_;
        if (frame->best_effort_timestamp != AV_NOPTS_VALUE) {
            AVRational tb = format_->streams[stream_]->time_base;
            start = av_rescale_q(frame->best_effort_timestamp, tb, AVRational{1, rate_});
        }
        skipFrames_ = std::max(0LL, seekTarget_ - start);
        // Marks the target as used, so later frames are not measured against it.
        seekTarget_ = -1;
    }
    // A damaged or joined file can change its channels or rate mid-way: the resampler
    // follows, or it would read channels the frame does not have. A frame it cannot
    // follow is dropped.
    if (frame && (frame->ch_layout.nb_channels != inChannels_ || frame->format != inFormat_ ||
                  frame->sample_rate != inRate_)) {
        if (!resampleFrom(frame->ch_layout, frame->format, frame->sample_rate)) return;
    }
    // Null when the last change of input failed and this call is the final flush.
    if (!resampler_) return;
    // An upper bound that includes samples the resampler still holds. The queue grows by that much
    // and is cut back to what was really written.
    int capacity = swr_get_out_samples(resampler_, frame ? frame->nb_samples : 0);
    if (capacity <= 0) return;
    std::size_t old = pending_.size();
    pending_.resize(old + static_cast<std::size_t>(capacity) * channels_);
    auto* out = reinterpret_cast<uint8_t*>(pending_.data() + old);
    int got = frame ? swr_convert(resampler_, &out, capacity,
                                  const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples)
                    : swr_convert(resampler_, &out, capacity, nullptr, 0);
    // A negative count is an error; as zero it makes the resize below restore the queue to its old
    // length.
    got = std::max(got, 0);
    pending_.resize(old + static_cast<std::size_t>(got) * channels_);
    if (skipFrames_ > 0) {
        // Only the part just appended is trimmed; samples queued before `old` stay.
        auto drop = std::min<long long>(skipFrames_, got);
        pending_.erase(pending_.begin() + static_cast<long>(old),
                       pending_.begin() + static_cast<long>(old + drop * channels_));
        skipFrames_ -= drop;
    }
}

// True means progress, not necessarily samples: a frame can be dropped whole after a seek, and
// read() then simply calls again.
bool AudioDecoder::decodeMore() {
    while (!ended_) {
        int rc = avcodec_receive_frame(codec_, frame_);
        if (rc == 0) {
            convert(frame_);
            av_frame_unref(frame_);
            return true;
        }
        // The end, or a broken stream that ends the sound where it broke.
        if (rc == AVERROR_EOF || rc != AVERROR(EAGAIN) || draining_) {
            ended_ = true;
            // The resampler may still hold a tail. If it gives any, this call returns true and the
            // next one, with `ended_` set, returns false.
            convert(nullptr);
            return pending_.size() > pendingRead_;
        }
        rc = av_read_frame(format_, packet_);
        if (rc < 0) {
            // Any read failure counts as the end of input. The null packet tells the codec so, and
            // the loop then collects its remaining frames until it reports the end.
            draining_ = avcodec_send_packet(codec_, nullptr) >= 0;
            if (!draining_) ended_ = true;
            continue;
        }
        if (packet_->stream_index == stream_) {
            // A damaged packet is skipped; the decoder resynchronises on the next one.
            avcodec_send_packet(codec_, packet_);
        }
        // Each packet read holds a reference that must be released, also when it belongs to
        // another stream.
        av_packet_unref(packet_);
    }
    return false;
}

// Counts in frames, not floats. With 666 frames queued and 1024 asked for, it copies 666, decodes
// more and takes the other 358 from the new samples.
int AudioDecoder::read(float* out, int frames) {
    rt::FfmpegLogScope scope(log_);
    int done = 0;
    while (done < frames) {
        std::size_t available = (pending_.size() - pendingRead_) / channels_;
        // Cleared only once fully read, so leftover samples are never moved and the vector's
        // storage is reused.
        if (available == 0) {
            pending_.clear();
            pendingRead_ = 0;
            if (!decodeMore()) break;
            continue;
        }
        auto n = std::min<std::size_t>(available, static_cast<std::size_t>(frames - done));
        std::memcpy(out + static_cast<std::size_t>(done) * channels_, pending_.data() + pendingRead_,
                    n * channels_ * sizeof(float));
        pendingRead_ += n * channels_;
        done += static_cast<int>(n);
    }
    return done;
}

double readDurationMs(const std::string& file) {
    rt::FfmpegLogSubject quiet{"", true};  // a probe: a file it cannot read is -1, not a message
    rt::FfmpegLogScope scope(quiet);
    std::string error;
    FormatPtr format = openFormat(file, error);
    if (!format) return -1;
    int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0) return -1;
    // A header's count is exact; a guess from the bit rate is not (a variable-rate file
    // without a header would be far off), so then the packets are added up, which reads
    // the file but decodes nothing.
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0 &&
        format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE)
        return static_cast<double>(format->duration) / 1000.0;
    AVStream* s = format->streams[stream];
    int64_t total = 0;
    AVPacket* packet = av_packet_alloc();
    while (packet && av_read_frame(format.get(), packet) >= 0) {
        // Packet durations are in the stream's time base, so other streams must not be added in.
        if (packet->stream_index == stream) total += packet->duration;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    // A sum of 441000 ticks of 1/44100 s becomes 10000000 µs and then 10000 ms.
    return static_cast<double>(av_rescale_q(total, s->time_base, AVRational{1, 1000000})) / 1000.0;
}

}  // namespace rt::audio
