#include "flyby/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

#include "flyby/gif_export.h"
#include "platform/memory.h"

namespace vorn {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           std::equal(end.begin(), end.end(), text.end() - end.size(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

constexpr int kIoBufferBytes = 1 << 16;

}  // namespace

std::optional<VideoFormat> VideoFormatOf(std::string_view path) {
    if (EndsWithNoCase(path, ".mp4")) return VideoFormat::Mp4;
    if (EndsWithNoCase(path, ".webm")) return VideoFormat::WebM;
    return std::nullopt;
}

struct VideoWriter::State {
    explicit State(platform::SafeFile file) : file(std::move(file)) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (format != nullptr) avformat_free_context(format);
        if (io != nullptr) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    // The muxer writes through here into the safe file; MP4 comes back to fill in sizes.
    static int WritePacket(void* opaque, std::uint8_t* bytes, int count) {
        auto& state = *static_cast<State*>(opaque);
        const auto length = static_cast<std::uint64_t>(count);
        const std::uint64_t overlap = std::min(length, state.size - std::min(state.size, state.position));
        bool written = overlap == 0 || state.file.WriteAt(state.position, {bytes, overlap});
        if (written && overlap < length) written = state.file.Write({bytes + overlap, length - overlap});
        if (!written) {
            state.failed = true;
            return AVERROR(EIO);
        }
        state.position += length;
        state.size = std::max(state.size, state.position);
        return count;
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto& state = *static_cast<State*>(opaque);
        const auto size = static_cast<std::int64_t>(state.size);
        if ((whence & AVSEEK_SIZE) != 0) return size;
        std::int64_t target = offset;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                break;
            case SEEK_CUR:
                target += static_cast<std::int64_t>(state.position);
                break;
            case SEEK_END:
                target += size;
                break;
            default:
                return AVERROR(EINVAL);
        }
        // Writes only ever overwrite or append; a gap would leave bytes unwritten.
        if (target < 0 || target > size) return AVERROR(EINVAL);
        state.position = static_cast<std::uint64_t>(target);
        return target;
    }

    // Hands every packet the encoder has ready to the muxer.
    bool Drain() {
        for (;;) {
            const int received = avcodec_receive_packet(codec, packet);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
            if (received < 0) return false;
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0) return false;
        }
    }

    platform::SafeFile file;
    std::uint64_t position = 0;
    std::uint64_t size = 0;
    bool failed = false;
    std::int32_t frames = 0;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    std::vector<std::uint8_t> rgb;  // the frame in colours, as the converter takes it
};

namespace {

// Sharp enough that a still frame shows no blocks, fast enough that encoding keeps up with rendering.
void ChooseQuality(AVCodecContext* codec, VideoFormat format) {
    if (format == VideoFormat::Mp4) {
        av_opt_set(codec->priv_data, "preset", "veryfast", 0);
        av_opt_set(codec->priv_data, "crf", "18", 0);
    } else {
        // Constant quality: VP9 takes its crf only with no bit rate.
        codec->bit_rate = 0;
        av_opt_set(codec->priv_data, "crf", "24", 0);
        av_opt_set(codec->priv_data, "deadline", "realtime", 0);
        av_opt_set(codec->priv_data, "cpu-used", "8", 0);
        av_opt_set(codec->priv_data, "row-mt", "1", 0);
    }
}

bool OpenEncoder(VideoWriter::State& state, const VideoSettings& settings) {
    const bool mp4 = settings.format == VideoFormat::Mp4;
    const AVCodec* encoder = avcodec_find_encoder_by_name(mp4 ? "libx264" : "libvpx-vp9");
    if (encoder == nullptr) return false;
    state.codec = avcodec_alloc_context3(encoder);
    if (state.codec == nullptr) return false;
    AVCodecContext* codec = state.codec;
    codec->width = settings.width;
    codec->height = settings.height;
    codec->time_base = {1, settings.framesPerSecond};
    codec->framerate = {settings.framesPerSecond, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->gop_size = 2 * settings.framesPerSecond;
    codec->thread_count = settings.encoderThreads;
    codec->color_range = AVCOL_RANGE_MPEG;
    codec->colorspace = AVCOL_SPC_BT709;
    codec->color_primaries = AVCOL_PRI_BT709;
    codec->color_trc = AVCOL_TRC_BT709;
    if ((state.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ChooseQuality(codec, settings.format);
    if (avcodec_open2(codec, encoder, nullptr) < 0) return false;

    state.stream = avformat_new_stream(state.format, nullptr);
    if (state.stream == nullptr || avcodec_parameters_from_context(state.stream->codecpar, codec) < 0)
        return false;
    state.stream->time_base = codec->time_base;
    state.stream->avg_frame_rate = codec->framerate;
    return true;
}

bool OpenConverter(VideoWriter::State& state, const VideoSettings& settings) {
    state.frame = av_frame_alloc();
    state.packet = av_packet_alloc();
    if (state.frame == nullptr || state.packet == nullptr) return false;
    state.frame->format = AV_PIX_FMT_YUV420P;
    state.frame->width = settings.width;
    state.frame->height = settings.height;
    if (av_frame_get_buffer(state.frame, 0) < 0) return false;
    state.rgb.assign(static_cast<std::size_t>(settings.width) * static_cast<std::size_t>(settings.height) * 3, 0);
    state.scaler = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGB24, settings.width,
                                  settings.height, AV_PIX_FMT_YUV420P,
                                  SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
    if (state.scaler == nullptr) return false;
    // BT.709 coefficients in limited range, as the stream says.
    const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
    return sws_setColorspaceDetails(state.scaler, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16) >= 0;
}

bool OpenMuxer(VideoWriter::State& state) {
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
    if (buffer == nullptr) return false;
    state.io = avio_alloc_context(buffer, kIoBufferBytes, 1, &state, nullptr, VideoWriter::State::WritePacket,
                                  VideoWriter::State::Seek);
    if (state.io == nullptr) {
        av_free(buffer);
        return false;
    }
    state.format->pb = state.io;
    state.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    return avformat_write_header(state.format, nullptr) >= 0;
}

}  // namespace

std::variant<VideoWriter, OutputError> VideoWriter::Create(const std::filesystem::path& path,
                                                           const VideoSettings& settings) {
    if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 != 0 || settings.height % 2 != 0 ||
        settings.framesPerSecond <= 0)
        return OutputError::CannotWriteFile;
    // The encoders' statistics are not the program's to print.
    av_log_set_level(AV_LOG_ERROR);
    auto created = platform::SafeFile::Create(path);
    if (const auto* error = std::get_if<platform::WriteError>(&created)) return OutputErrorOf(*error);
    auto state = std::make_unique<State>(std::move(std::get<platform::SafeFile>(created)));

    const char* muxer = settings.format == VideoFormat::Mp4 ? "mp4" : "webm";
    if (avformat_alloc_output_context2(&state->format, nullptr, muxer, nullptr) < 0 || state->format == nullptr)
        return OutputError::NotEnoughMemory;
    if (!OpenEncoder(*state, settings) || !OpenConverter(*state, settings)) return OutputError::NotEnoughMemory;
    if (!OpenMuxer(*state)) return OutputError::CannotWriteFile;
    return VideoWriter(std::move(state));
}

VideoWriter::VideoWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}
VideoWriter::VideoWriter(VideoWriter&& other) noexcept = default;
VideoWriter& VideoWriter::operator=(VideoWriter&& other) noexcept = default;
VideoWriter::~VideoWriter() = default;

std::int32_t VideoWriter::FramesWritten() const {
    return state_->frames;
}

bool VideoWriter::AddFrame(std::span<const std::uint8_t> picture, const ColourTable& colours) {
    State& state = *state_;
    const int width = state.codec->width;
    const int height = state.codec->height;
    if (state.failed || picture.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    std::uint8_t* rgb = state.rgb.data();
    for (const std::uint8_t index : picture) {
        *rgb++ = colours[4 * index + 2];
        *rgb++ = colours[4 * index + 1];
        *rgb++ = colours[4 * index];
    }
    const std::uint8_t* source[4] = {state.rgb.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {3 * width, 0, 0, 0};
    state.failed = av_frame_make_writable(state.frame) < 0 ||
                   sws_scale(state.scaler, source, strides, 0, height, state.frame->data, state.frame->linesize) !=
                       height;
    if (state.failed) return false;
    state.frame->pts = state.frames;
    state.failed = avcodec_send_frame(state.codec, state.frame) < 0 || !state.Drain();
    if (state.failed) return false;
    ++state.frames;
    return true;
}

std::optional<OutputError> VideoWriter::Finish() {
    State& state = *state_;
    const bool ended = !state.failed && avcodec_send_frame(state.codec, nullptr) >= 0 && state.Drain() &&
                       av_write_trailer(state.format) >= 0;
    if (state.io != nullptr) avio_flush(state.io);
    if (!ended || state.failed) return OutputError::CannotWriteFile;
    if (const auto error = state.file.Commit()) return OutputErrorOf(*error);
    return std::nullopt;
}

std::optional<OutputError> ExportFlybyVideoFile(const FlybyFile& flyby, const std::filesystem::path& path,
                                                VideoFormat format, std::int32_t framesPerSecond) {
    const FlybyHeader& header = flyby.Header();
    const std::int32_t width = header.width - header.width % 2;
    const std::int32_t height = header.height - header.height % 2;
    auto playback = FlybyPlayback::Start(flyby);
    auto picture = platform::Block<std::uint8_t>::Allocate(static_cast<std::size_t>(width) *
                                                           static_cast<std::size_t>(height));
    if (!playback || !picture) return OutputError::NotEnoughMemory;
    auto created = VideoWriter::Create(path, {format, width, height, framesPerSecond});
    if (const auto* error = std::get_if<OutputError>(&created)) return *error;
    VideoWriter& writer = std::get<VideoWriter>(created);

    const std::int32_t lastFrame = LastRenderedFrame(flyby);
    const ColourTable colours = header.Colours();
    while (playback->Frame() < lastFrame && playback->NextFrame()) {
        // The player's picture holds the bottom row first; a video the top row first.
        const std::span<const std::uint8_t> rows = playback->Picture();
        for (std::int32_t y = 0; y < height; ++y) {
            const std::size_t from = static_cast<std::size_t>(header.height - 1 - y) *
                                     static_cast<std::size_t>(header.width);
            std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(from), width,
                        picture->Span().begin() + static_cast<std::ptrdiff_t>(y) * width);
        }
        if (!writer.AddFrame(picture->Span(), colours)) return OutputError::CannotWriteFile;
    }
    // A file without a rendered frame makes no video.
    if (writer.FramesWritten() == 0) return OutputError::CannotWriteFile;
    return writer.Finish();
}

}  // namespace vorn
