/*
 * Decodes a whole video into RGB pictures held in memory, and scores how close two such pictures
 * are. DecodeVideo opens the container, picks its best video stream, feeds that stream's packets
 * to the decoder and converts each decoded frame with swscale. Its frames are flat pixel arrays,
 * top row first, in the form that Psnr compares. A caller checks opened first, since a file that
 * cannot be opened gives an empty result, not an exception.
 */
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/palette.h"

namespace vorn::testing {

// A video as FFmpeg's own demuxer and decoder read it, every frame turned back into RGB by the matrix
// its stream names.
struct DecodedVideo {
    bool opened = false;
    int width = 0;
    int height = 0;
    AVRational frameRate{0, 1};
    std::vector<std::vector<platform::Rgb>> frames;
};

inline DecodedVideo DecodeVideo(const std::filesystem::path& path) {
    DecodedVideo video;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return video;
    // A failed probe is folded into a negative index, so it shares the cleanup below with a file
    // that has no video stream.
    const int index = avformat_find_stream_info(format, nullptr) >= 0
                          ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
                          : -1;
    if (index < 0) {
        avformat_close_input(&format);
        return video;
    }
    const AVStream* stream = format->streams[index];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, stream->codecpar);
    if (avcodec_open2(codec, decoder, nullptr) < 0) {
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        return video;
    }
    video.opened = true;
    video.width = codec->width;
    video.height = codec->height;
    video.frameRate = stream->avg_frame_rate;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    const auto takeFrames = [&] {
        // One packet may give no frame or several. A negative result covers both "needs more
        // input" and "drained", so the loop just stops there.
        while (avcodec_receive_frame(codec, frame) >= 0) {
            scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                          static_cast<AVPixelFormat>(frame->format), frame->width,
                                          frame->height, AV_PIX_FMT_RGB24, SWS_BICUBIC | SWS_ACCURATE_RND |
                                          SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
            const int space = frame->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
            const int* coefficients = sws_getCoefficients(space);
            // The source counts as full range only when its frame is tagged so, while the RGB side
            // is full range. The last three values are neutral brightness, contrast and saturation
            // in 16.16 fixed point.
            sws_setColorspaceDetails(scaler, coefficients, frame->color_range == AVCOL_RANGE_JPEG, coefficients,
                                     1, 0, 1 << 16, 1 << 16);
            std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frame->width) * frame->height * 3);
            std::uint8_t* target[4] = {rgb.data(), nullptr, nullptr, nullptr};
            const int strides[4] = {frame->width * 3, 0, 0, 0};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, target, strides);
            std::vector<platform::Rgb> pixels(rgb.size() / 3);
            for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
            video.frames.push_back(std::move(pixels));
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index) avcodec_send_packet(codec, packet);
        av_packet_unref(packet);
        takeFrames();
    }
    // A null packet starts draining: frames the decoder still holds back come out now, and without
    // it the end of the video could be missing.
    avcodec_send_packet(codec, nullptr);
    takeFrames();
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return video;
}

// Peak signal-to-noise ratio over the three channels, in dB; infinite for equal pictures.
inline double Psnr(const std::vector<platform::Rgb>& a, const std::vector<platform::Rgb>& b) {
    // Pictures that cannot be compared score 0, which fails any positive threshold.
    if (a.size() != b.size() || a.empty()) return 0.0;
    double squared = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double red = a[i].red - b[i].red;
        const double green = a[i].green - b[i].green;
        const double blue = a[i].blue - b[i].blue;
        squared += red * red + green * green + blue * blue;
    }
    // If every channel is off by 4, the mean is 16 and the result about 36.1 dB; off by 5 it is 25
    // and about 34.2 dB.
    const double mean = squared / (3.0 * static_cast<double>(a.size()));
    if (mean == 0.0) return std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(255.0 * 255.0 / mean);
}

}  // namespace vorn::testing
