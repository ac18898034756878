/*
 * Demuxes with libavformat, decodes with libavcodec and scales with libswscale. open() builds the
 * whole chain or fails with a reason; each next() then feeds packets to the codec until it yields
 * a frame, which convert() turns into an opaque picture with a time and a duration. Errors are
 * kept in error_, so frames the codec still holds come out before a failed read is reported.
 */
#include "runtime/video/ffmpeg/VideoDecoder.h"

#include "runtime/common/FfmpegText.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace rt::video {
namespace {

std::string averror(int code) { return avErrorText(code); }

// A stream whose packets keep failing is damaged beyond what the codec skips over.
constexpr int kMostBadPackets = 64;
// Bounds the sides of both the source picture and the scaled one, and so the memory one frame can
// take.
constexpr int kMostSide = 8192;

}  // namespace

void coverSize(int w, int h, int coverW, int coverH, int& outW, int& outH) {
    if (w <= 0 || h <= 0 || coverW <= 0 || coverH <= 0) {
        outW = std::max(coverW, 1);
        outH = std::max(coverH, 1);
        return;
    }
    // The larger ratio wins, so one side fits and the other overflows: 1920x1080 over 400x400
    // gives max(0.208, 0.370), hence 711x400. The clamp to kMostSide comes last and wins over
    // covering.
    const double s = std::max(double(coverW) / w, double(coverH) / h);
    // Never a pixel short of the size to cover.
    outW = std::clamp(std::max(coverW, int(std::lround(w * s))), 1, kMostSide);
    outH = std::clamp(std::max(coverH, int(std::lround(h * s))), 1, kMostSide);
}

std::unique_ptr<VideoDecoder> VideoDecoder::open(const std::string& file, std::string& error) {
    quietFfmpegLog();
    // Owned from the start, so each early return below frees what was opened so far through the
    // destructor, which copes with members that are still null.
    std::unique_ptr<VideoDecoder> d(new VideoDecoder);
    int rc = avformat_open_input(&d->format_, file.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = averror(rc);
        return nullptr;
    }
    rc = avformat_find_stream_info(d->format_, nullptr);
    if (rc < 0) {
        error = averror(rc);
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    d->stream_ = av_find_best_stream(d->format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d->stream_ < 0 || !codec) {
        error = "no picture stream";
        return nullptr;
    }
    const AVStream* st = d->format_->streams[d->stream_];
    if (st->codecpar->width <= 0 || st->codecpar->height <= 0 || st->codecpar->width > kMostSide ||
        st->codecpar->height > kMostSide) {
        error = "picture size out of range";
        return nullptr;
    }
    d->codec_ = avcodec_alloc_context3(codec);
    d->packet_ = av_packet_alloc();
    d->frame_ = av_frame_alloc();
    if (!d->codec_ || !d->packet_ || !d->frame_) {
        error = "out of memory";
        return nullptr;
    }
    rc = avcodec_parameters_to_context(d->codec_, st->codecpar);
    // Two threads: enough to keep up with a phone-sized picture, frugal on a shared CPU.
    d->codec_->thread_count = 2;
    if (rc >= 0) rc = avcodec_open2(d->codec_, codec, nullptr);
    if (rc < 0) {
        error = averror(rc);
        return nullptr;
    }
    d->hasSound_ = av_find_best_stream(d->format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    d->timeBase_ = av_q2d(st->time_base);
    // The average rate is preferred, then the stream's base rate; with neither, the 1/30 default
    // stays. A rate of 25/1 inverts to 0.04 s. The clamp keeps the step above zero, which
    // convert() needs to move time forward.
    const AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) d->frameDuration_ = std::clamp(av_q2d(av_inv_q(rate)), 0.001, 1.0);
    return d;
}

VideoDecoder::~VideoDecoder() {
    sws_freeContext(scaler_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
}

int VideoDecoder::width() const { return codec_->width; }
int VideoDecoder::height() const { return codec_->height; }

VideoDecoder::Result VideoDecoder::next(int coverW, int coverH, DecodedFrame& out, BitmapDataPtr reuse) {
    for (;;) {
        // Asked before reading more, since one packet may yield several frames. EAGAIN means the
        // codec wants another packet.
        const int got = avcodec_receive_frame(codec_, frame_);
        if (got == 0) {
            const bool ok = convert(coverW, coverH, out, std::move(reuse));
            av_frame_unref(frame_);
            if (!ok) return Result::Broken;
            return Result::Frame;
        }
        // A read error stored earlier turns the end into Broken, but only now that the buffered
        // frames are out.
        if (got == AVERROR_EOF) return error_.empty() ? Result::End : Result::Broken;
        if (got != AVERROR(EAGAIN)) {
            error_ = averror(got);
            return Result::Broken;
        }
        if (draining_) return error_.empty() ? Result::End : Result::Broken;
        const int rc = av_read_frame(format_, packet_);
        if (rc < 0) {
            // The end of the file, or a read that failed: what the codec holds still plays.
            if (rc != AVERROR_EOF) error_ = averror(rc);
            // The null packet puts the codec into draining: later receives return the frames it
            // still holds, then AVERROR_EOF. The flag prevents any further reading.
            draining_ = true;
            avcodec_send_packet(codec_, nullptr);
            continue;
        }
        if (packet_->stream_index == stream_) {
            const int sent = avcodec_send_packet(codec_, packet_);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                // Counts failures in a row, as an accepted packet resets it: 64 are skipped, the
                // 65th ends the stream.
                if (++badPackets_ > kMostBadPackets) {
                    error_ = averror(sent);
                    av_packet_unref(packet_);
                    return Result::Broken;
                }
            } else {
                badPackets_ = 0;
            }
        }
        av_packet_unref(packet_);
    }
}

bool VideoDecoder::convert(int coverW, int coverH, DecodedFrame& out, BitmapDataPtr reuse) {
    if (frame_->width <= 0 || frame_->height <= 0 || frame_->width > kMostSide || frame_->height > kMostSide) {
        error_ = "frame size out of range";
        return false;
    }
    int w = 0, h = 0;
    coverSize(frame_->width, frame_->height, coverW, coverH, w, h);
    // Keeps the same context while sizes and format are unchanged, otherwise frees it and makes a
    // new one, so the result must replace scaler_.
    scaler_ = sws_getCachedContext(scaler_, frame_->width, frame_->height, AVPixelFormat(frame_->format), w, h,
                                   AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) {
        error_ = "cannot convert the picture format";
        return false;
    }
    // After a change of cover size the old pictures no longer match, so they are dropped here and
    // new ones allocated.
    BitmapDataPtr pixels = reuse && reuse->width() == w && reuse->height() == h && !reuse->transparent()
                               ? std::move(reuse)
                               : std::make_shared<BitmapData>(w, h, false, 0xFF000000);
    uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(pixels->data()), nullptr, nullptr, nullptr};
    const int dstStride[4] = {pixels->stride(), 0, 0, 0};
    sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, dst, dstStride);
    pixels->markChanged();

    const std::int64_t ts = frame_->best_effort_timestamp;
    const std::int64_t start = format_->streams[stream_]->start_time;
    // Counted from the stream's start: with a start of 9000, a stamp of 12600 and a time base of
    // 1/90000, t is 0.04 s.
    double t = ts == AV_NOPTS_VALUE ? lastTime_ + frameDuration_
                                    : double(ts - (start == AV_NOPTS_VALUE ? 0 : start)) * timeBase_;
    // Frames are shown in order: a stamp that goes back is taken as the next frame.
    if (!std::isfinite(t) || t < 0 || t <= lastTime_) t = lastTime_ < 0 ? 0 : lastTime_ + frameDuration_;
    double duration = frame_->pkt_duration > 0 ? double(frame_->pkt_duration) * timeBase_ : frameDuration_;
    if (!std::isfinite(duration) || duration <= 0 || duration > 1) duration = frameDuration_;
    lastTime_ = t;
    out.pixels = std::move(pixels);
    out.time = t;
    out.duration = duration;
    return true;
}

}  // namespace rt::video
