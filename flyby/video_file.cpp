/*
 * Turns pictures of palette indices into compressed MP4 or WebM video, either as packets in memory
 * or as a finished file. A picture goes through a colour look-up into a 4:2:0 frame, through the
 * encoder into packets, and from there through the muxer, whose bytes come back by callback into a
 * safe file. The writer owns an encoder and drives it, and the export at the end plays a flyby
 * into such a writer. Frames must come in order, then one flush, the trailer and the commit. Both
 * the encoder and the writer keep a failure flag that makes later frames fail at once.
 */
#include "flyby/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "flyby/gif_export.h"
#include "platform/memory.h"

namespace vorn {

namespace {

// Lower-cases only the characters of `text`, so `end` must be given in lower case: ".MP4" matches
// ".mp4", but an `end` of ".MP4" would match nothing. The size test comes first because text.end()
// - end.size() would otherwise point before the text.
bool EndsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           std::equal(end.begin(), end.end(), text.end() - end.size(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

constexpr int kIoBufferBytes = 1 << 16;

}  // namespace

// Goes by the ending alone and does not look at the file; nullopt means that neither format fits
// the name.
std::optional<VideoFormat> VideoFormatOf(std::string_view path) {
    if (EndsWithNoCase(path, ".mp4")) return VideoFormat::Mp4;
    if (EndsWithNoCase(path, ".webm")) return VideoFormat::WebM;
    return std::nullopt;
}

VideoPackets::VideoPackets() = default;
VideoPackets::VideoPackets(VideoPackets&& other) noexcept = default;
// The packets held until now go to `other` and are freed with it, so nothing leaks and no packet
// has two owners.
VideoPackets& VideoPackets::operator=(VideoPackets&& other) noexcept {
    std::swap(packets_, other.packets_);
    return *this;
}
VideoPackets::~VideoPackets() {
    for (AVPacket*& packet : packets_) av_packet_free(&packet);
}

namespace {

// BT.709 in limited range, as the stream says: luma 16..235, chroma 16..240 around 128.
constexpr double kRed = 0.2126;
constexpr double kBlue = 0.0722;
// Derived so that the three weights sum to 1: white then has y = 255 and a luma of 16 + 219 = 235,
// the top of the range.
constexpr double kGreen = 1.0 - kRed - kBlue;
// Chroma is kept in 256ths, so that four pixels average before they round; both chroma values of a
// colour share one word (blue high, red low), so that a pixel's are looked up and added at once.
constexpr int kChromaShift = 8;
constexpr std::uint64_t kRedMask = 0xFFFF'FFFFu;

// Each palette colour once in the video's terms; a picture is then a look-up per pixel.
struct YuvPalette {
    std::array<std::uint8_t, 256> luma{};
    std::array<std::uint64_t, 256> chroma{};

    // A table entry is four bytes: blue, green, red and one that is not read. For pure blue y is
    // 0.0722 * 255 = 18.4, so the blue chroma is 128 + (255 - 18.4) / 1.8556 * 224 / 255 = 240,
    // kept as 240 * 256 = 61440.
    explicit YuvPalette(const ColourTable& colours) {
        for (std::size_t i = 0; i < 256; ++i) {
            const double b = colours[4 * i];
            const double g = colours[4 * i + 1];
            const double r = colours[4 * i + 2];
            const double y = kRed * r + kGreen * g + kBlue * b;
            // The chroma values lie within 16 ... 240, so the rounded number is not negative and
            // converts to unsigned unchanged.
            const auto inUnits = [](double value) {
                return static_cast<std::uint64_t>(std::lround(value * (1 << kChromaShift)));
            };
            luma[i] = static_cast<std::uint8_t>(std::lround(16.0 + y * 219.0 / 255.0));
            chroma[i] = inUnits(128.0 + (b - y) / (2.0 * (1.0 - kBlue)) * 224.0 / 255.0) << 32 |
                        inUnits(128.0 + (r - y) / (2.0 * (1.0 - kRed)) * 224.0 / 255.0);
        }
    }

    // Two picture rows into a luma row pair and one row of each half-size chroma plane.
    void ConvertRows(const std::uint8_t* top, const std::uint8_t* bottom, int width, std::uint8_t* lumaTop,
                     std::uint8_t* lumaBottom, std::uint8_t* cb, std::uint8_t* cr) const {
        // The shift is 10 in all: 8 for the 256ths and 2 for the division by four. Four grey
        // pixels sum to 4 * 32768 = 131072; adding kHalf, 512, and shifting gives 128.
        constexpr int kShift = kChromaShift + 2;  // the units and the average of four
        constexpr std::uint64_t kHalf = 1u << (kShift - 1);
        // Takes two pixels at a time and reads x + 1, so `width` must be even; ValidSettings sees
        // to that before an encoder exists.
        for (int x = 0; x < width; x += 2) {
            const std::uint8_t a = top[x], b = top[x + 1], c = bottom[x], d = bottom[x + 1];
            lumaTop[x] = luma[a];
            lumaTop[x + 1] = luma[b];
            lumaBottom[x] = luma[c];
            lumaBottom[x + 1] = luma[d];
            // Adds both chroma sums at once. A half is at most 61440, so four make at most 245760,
            // far below 32 bits, and the red sum cannot carry into the blue one.
            const std::uint64_t sum = chroma[a] + chroma[b] + chroma[c] + chroma[d];
            cb[x / 2] = static_cast<std::uint8_t>(((sum >> 32) + kHalf) >> kShift);
            cr[x / 2] = static_cast<std::uint8_t>(((sum & kRedMask) + kHalf) >> kShift);
        }
    }
};

// Sharp enough that a still frame shows no blocks, fast enough that encoding on one core keeps up with
// rendering on one core. False when the encoder does not take a setting.
bool ChooseQuality(AVCodecContext* codec, VideoFormat format) {
    // The settings below belong to the particular encoder rather than to the common codec fields,
    // so they are set on its private data. This has to happen before avcodec_open2, which reads
    // them.
    void* options = codec->priv_data;
    if (format == VideoFormat::Mp4) {
        // The fastest analysis with the deblocking filter kept on, at a quality that leaves no visible
        // blocks. It looks at no frame ahead and makes no B-frames: with the look-ahead's analysis the
        // same pictures were seen to give other bytes from one run to the next, and an export must not.
        return av_opt_set(options, "preset", "ultrafast", 0) >= 0 &&
               av_opt_set(options, "x264-params", "deblock=1", 0) >= 0 && av_opt_set(options, "crf", "20", 0) >= 0;
    }
    // Constant quality: VP9 takes its crf only with no bit rate.
    codec->bit_rate = 0;
    // av_opt_set returns a negative number for an option or value it does not know, and the chain
    // stops at the first of these.
    return av_opt_set(options, "crf", "24", 0) >= 0 && av_opt_set(options, "deadline", "realtime", 0) >= 0 &&
           av_opt_set(options, "cpu-used", "8", 0) >= 0 && av_opt_set(options, "row-mt", "1", 0) >= 0;
}

const char* MuxerOf(VideoFormat format) {
    return format == VideoFormat::Mp4 ? "mp4" : "webm";
}

// Sizes must be even because a chroma sample covers two by two pixels and the conversion walks in
// such blocks. The frame rate becomes the denominator of the time base, so it cannot be 0.
bool ValidSettings(const VideoSettings& settings) {
    return settings.width > 0 && settings.height > 0 && settings.width % 2 == 0 && settings.height % 2 == 0 &&
           settings.framesPerSecond > 0;
}

}  // namespace

// Owns the codec context and the one frame that is refilled for picture after picture. Copying is
// off because two copies would free the same pointers.
struct VideoEncoder::State {
    explicit State(const VideoSettings& settings) : settings(settings) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    // Both calls accept a null pointer, so this also cleans up after an Open that stopped halfway.
    ~State() {
        av_frame_free(&frame);
        avcodec_free_context(&codec);
    }

    // Fills in the codec context, opens it and then allocates the frame. On false some of it may
    // exist already; the destructor releases that.
    bool Open() {
        const bool mp4 = settings.format == VideoFormat::Mp4;
        const AVCodec* encoder = avcodec_find_encoder_by_name(mp4 ? "libx264" : "libvpx-vp9");
        const AVOutputFormat* muxer = av_guess_format(MuxerOf(settings.format), nullptr, nullptr);
        if (encoder == nullptr || muxer == nullptr) return false;
        codec = avcodec_alloc_context3(encoder);
        frame = av_frame_alloc();
        if (codec == nullptr || frame == nullptr) return false;
        codec->width = settings.width;
        codec->height = settings.height;
        // One tick is one frame, so a frame's time stamp is simply its number.
        codec->time_base = {1, settings.framesPerSecond};
        codec->framerate = {settings.framesPerSecond, 1};
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        // At most two seconds between key frames, 60 frames at 30 a second, which bounds how far a
        // player must decode when it seeks.
        codec->gop_size = 2 * settings.framesPerSecond;
        codec->thread_count = settings.encoderThreads;
        // These four tags tell the player how to turn the samples back into colours. They must
        // agree with the weights and ranges in YuvPalette, or the video shows shifted colours.
        codec->color_range = AVCOL_RANGE_MPEG;
        codec->colorspace = AVCOL_SPC_BT709;
        codec->color_primaries = AVCOL_PRI_BT709;
        codec->color_trc = AVCOL_TRC_BT709;
        // Such a container keeps the codec's headers once in its own header instead of in the
        // stream. The encoder must know before it is opened, since it then puts them where
        // avcodec_parameters_from_context finds them.
        if ((muxer->flags & AVFMT_GLOBALHEADER) != 0) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (!ChooseQuality(codec, settings.format) || avcodec_open2(codec, encoder, nullptr) < 0) return false;
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = settings.width;
        frame->height = settings.height;
        // The comma expression clears the new buffers only when they were allocated, and then
        // yields true.
        return av_frame_get_buffer(frame, 0) >= 0 && (ClearFrame(), true);
    }

    // The encoder's fast copies read the frame past its last row too: that memory holds zeros, not
    // what it held before, so the same pictures always make the same bytes.
    void ClearFrame() {
        // Clears whole allocations, padding included, not just the visible rows; unused entries of
        // `buf` are null.
        for (AVBufferRef* buffer : frame->buf) {
            if (buffer != nullptr) std::fill_n(buffer->data, buffer->size, std::uint8_t{0});
        }
    }

    // The frame to fill, once the encoder holds none of it.
    bool MakeWritable() {
        // The encoder may still hold a reference to the last picture's buffers, and writing into
        // them would change a frame not yet encoded. In that case the frame gets new buffers,
        // whose padding must be cleared again. Losing the copied picture does no harm, as Convert
        // then writes every pixel.
        if (av_frame_is_writable(frame)) return true;
        if (av_frame_make_writable(frame) < 0) return false;
        ClearFrame();
        return true;
    }

    // Every packet the encoder has ready.
    std::optional<VideoPackets> Receive(VideoPackets packets) {
        // Ends normally in two ways: EAGAIN when the encoder wants another frame first, and EOF
        // when a flush has drained it. Other errors give nullopt, and the packets gathered so far
        // are freed with `packets`.
        for (;;) {
            AVPacket* packet = av_packet_alloc();
            if (packet == nullptr) return std::nullopt;
            const int received = avcodec_receive_packet(codec, packet);
            if (received < 0) av_packet_free(&packet);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return packets;
            if (received < 0) return std::nullopt;
            packets.packets_.push_back(packet);
        }
    }

    // Expects width * height indices, top row first. The palette is converted again only when the
    // colours differ from the last call's, so a film with one colour table pays for it once.
    void Convert(std::span<const std::uint8_t> picture, const ColourTable& colours) {
        if (!yuv || colours != yuvColours) {
            yuv.emplace(colours);
            yuvColours = colours;
        }
        const auto width = static_cast<std::size_t>(settings.width);
        // Rows lie linesize bytes apart, which may be more than the plane's width, so a row's
        // address must come from here and not from the width.
        const auto row = [this](int plane, int y) { return frame->data[plane] + y * frame->linesize[plane]; };
        for (int y = 0; y < settings.height; y += 2) {
            const std::uint8_t* top = picture.data() + static_cast<std::size_t>(y) * width;
            yuv->ConvertRows(top, top + width, settings.width, row(0, y), row(0, y + 1), row(1, y / 2),
                             row(2, y / 2));
        }
        // Likewise a row past its end, into the padding: it gets the row's last pixel.
        for (int plane = 0; plane < 3; ++plane) {
            // The two chroma planes are half as large both ways: a 640 by 360 picture has chroma
            // planes of 320 by 180.
            const int shift = plane == 0 ? 0 : 1;
            const int planeWidth = settings.width >> shift;
            for (int y = 0; y < settings.height >> shift; ++y) {
                std::uint8_t* pixels = row(plane, y);
                std::fill(pixels + planeWidth, pixels + frame->linesize[plane], pixels[planeWidth - 1]);
            }
        }
    }

    VideoSettings settings;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    // Number of frames converted so far, which is also the next frame's time stamp.
    std::int64_t frames = 0;
    bool failed = false;
    std::optional<YuvPalette> yuv;
    // The colours `yuv` was built from; meaningful only once `yuv` holds a value.
    ColourTable yuvColours{};
};

// Gives nullopt for bad settings as well as for an encoder that is absent or does not open. The
// log level set here holds for the whole process.
std::optional<VideoEncoder> VideoEncoder::Create(const VideoSettings& settings) {
    if (!ValidSettings(settings)) return std::nullopt;
    // The encoders' statistics are not the program's to print.
    av_log_set_level(AV_LOG_ERROR);
    auto state = std::make_unique<State>(settings);
    if (!state->Open()) return std::nullopt;
    return VideoEncoder(std::move(state));
}

VideoEncoder::VideoEncoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
// The special members are defined here, where State is a complete type that unique_ptr can delete.
// A moved-from encoder has no state, so its other methods must not be called.
VideoEncoder::VideoEncoder(VideoEncoder&& other) noexcept = default;
VideoEncoder& VideoEncoder::operator=(VideoEncoder&& other) noexcept = default;
VideoEncoder::~VideoEncoder() = default;

const VideoSettings& VideoEncoder::Settings() const {
    return state_->settings;
}

// The reference is good for as long as the encoder's state lives.
const AVCodecContext& VideoEncoder::Codec() const {
    return *state_->codec;
}

// Success may bring no packets, since an encoder can hold frames back; they come with later calls
// or with Flush. After a failure, further calls return nullopt without touching the codec.
std::optional<VideoPackets> VideoEncoder::Encode(std::span<const std::uint8_t> picture,
                                                 const ColourTable& colours) {
    State& state = *state_;
    const auto pixels = static_cast<std::size_t>(state.settings.width) *
                        static_cast<std::size_t>(state.settings.height);
    // The order matters: the frame is made writable only if nothing failed before and the picture
    // has exactly the right size.
    state.failed = state.failed || picture.size() != pixels || !state.MakeWritable();
    if (state.failed) return std::nullopt;
    state.Convert(picture, colours);
    state.frame->pts = state.frames++;
    state.failed = avcodec_send_frame(state.codec, state.frame) < 0;
    if (state.failed) return std::nullopt;
    // Draining after each frame leaves the encoder ready to take the next one, so the send above
    // need not handle EAGAIN.
    auto packets = state.Receive({});
    state.failed = !packets;
    return packets;
}

// A null frame tells the encoder that the input is over and makes it give up what it held back. It
// takes no frames after that, so this is the last call.
std::optional<VideoPackets> VideoEncoder::Flush() {
    State& state = *state_;
    if (state.failed || avcodec_send_frame(state.codec, nullptr) < 0) return std::nullopt;
    return state.Receive({});
}

// The muxer's output callbacks keep this object's address, so it must not move; it lives behind a
// unique_ptr and cannot be copied.
struct VideoWriter::State {
    explicit State(platform::SafeFile file) : file(std::move(file)) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    // The buffer is freed through io->buffer, not through the pointer Open allocated, because the
    // library may have replaced it. Freeing the context does not free the buffer.
    ~State() {
        if (format != nullptr) avformat_free_context(format);
        if (io != nullptr) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    // The muxer writes through here into the safe file; MP4 comes back to fill in sizes.
    static int WritePacket(void* opaque, std::uint8_t* bytes, int count) {
        auto& state = *static_cast<State*>(opaque);
        const auto length = static_cast<std::uint64_t>(count);
        // The part of the bytes that falls on what is already written. With size 1000, position
        // 900 and 300 bytes, 100 go to WriteAt at 900 and 200 to Write, and position and size both
        // become 1200. The inner min keeps the subtraction from wrapping.
        const std::uint64_t overlap = std::min(length, state.size - std::min(state.size, state.position));
        bool written = overlap == 0 || state.file.WriteAt(state.position, {bytes, overlap});
        if (written && overlap < length) written = state.file.Write({bytes + overlap, length - overlap});
        if (!written) {
            // Noted here as well as returned, so that Finish can see a write that fails in its
            // last flush.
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
        // A question for the size, not a move: the position stays as it is.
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

    // Sets up the muxer for one video stream and writes the file's header, so bytes may reach the
    // file before the first frame does.
    bool Open(VideoFormat videoFormat, const AVCodecContext& codec) {
        if (avformat_alloc_output_context2(&format, nullptr, MuxerOf(videoFormat), nullptr) < 0 ||
            format == nullptr)
            return false;
        stream = avformat_new_stream(format, nullptr);
        if (stream == nullptr || avcodec_parameters_from_context(stream->codecpar, &codec) < 0) return false;
        // Kept apart because writing the header may change the stream's time base, while the
        // packets still come in the codec's.
        codecTimeBase = codec.time_base;
        stream->time_base = codec.time_base;
        stream->avg_frame_rate = codec.framerate;
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
        if (buffer == nullptr) return false;
        // The context is for writing only, so it has no read callback; `this` comes back as
        // `opaque`. Until this succeeds the buffer is still ours, hence the av_free below.
        io = avio_alloc_context(buffer, kIoBufferBytes, 1, this, nullptr, WritePacket, Seek);
        if (io == nullptr) {
            av_free(buffer);
            return false;
        }
        format->pb = io;
        // Bit-exact: no random segment identifier, so the same packets make the same file.
        format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;
        return avformat_write_header(format, nullptr) >= 0;
    }

    bool Write(VideoPackets& packets) {
        for (AVPacket* packet : packets.packets_) {
            // WebM counts in milliseconds, so at 30 frames a second the time stamp 2 becomes 67.
            av_packet_rescale_ts(packet, codecTimeBase, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves it blank; the empty packet is
            // freed by VideoPackets. After a failure the remaining packets are not written.
            failed = failed || av_interleaved_write_frame(format, packet) < 0;
        }
        return !failed;
    }

    platform::SafeFile file;
    // Where the muxer's next byte goes; it stays within 0 ... size, because Seek refuses anything
    // beyond.
    std::uint64_t position = 0;
    std::uint64_t size = 0;
    bool failed = false;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    // Belongs to `format` and is freed with it.
    AVStream* stream = nullptr;
    AVRational codecTimeBase{1, 1};
    // Empty until VideoWriter::Create moves it in, after the file was opened with its codec.
    std::optional<VideoEncoder> encoder;
    std::int32_t frames = 0;
};

namespace {

std::variant<std::unique_ptr<VideoWriter::State>, OutputError> OpenFile(const std::filesystem::path& path,
                                                                        const VideoEncoder& encoder) {
    auto created = platform::SafeFile::Create(path);
    if (const auto* error = std::get_if<platform::WriteError>(&created)) return OutputErrorOf(*error);
    auto state = std::make_unique<VideoWriter::State>(std::move(std::get<platform::SafeFile>(created)));
    if (!state->Open(encoder.Settings().format, encoder.Codec())) return OutputError::CannotWriteFile;
    return state;
}

}  // namespace

std::variant<VideoWriter, OutputError> VideoWriter::Create(const std::filesystem::path& path,
                                                           const VideoSettings& settings) {
    // Tested here too, so that bad settings are told apart from an encoder that fails to open,
    // which is reported as short memory.
    if (!ValidSettings(settings)) return OutputError::CannotWriteFile;
    std::optional<VideoEncoder> encoder = VideoEncoder::Create(settings);
    if (!encoder) return OutputError::NotEnoughMemory;
    // The encoder comes first because the muxer needs the parameters of an opened codec; it also
    // means that no file is created when the encoder fails.
    auto opened = OpenFile(path, *encoder);
    if (const auto* error = std::get_if<OutputError>(&opened)) return *error;
    auto& state = std::get<std::unique_ptr<State>>(opened);
    state->encoder = std::move(encoder);
    return VideoWriter(std::move(state));
}

VideoWriter::VideoWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}
VideoWriter::VideoWriter(VideoWriter&& other) noexcept = default;
VideoWriter& VideoWriter::operator=(VideoWriter&& other) noexcept = default;
VideoWriter::~VideoWriter() = default;

std::int32_t VideoWriter::FramesWritten() const {
    return state_->frames;
}

// A frame counts once it was encoded and its packets, if there were any, were taken by the muxer.
// After one failure further frames are refused.
bool VideoWriter::AddFrame(std::span<const std::uint8_t> picture, const ColourTable& colours) {
    State& state = *state_;
    if (state.failed) return false;
    std::optional<VideoPackets> packets = state.encoder->Encode(picture, colours);
    state.failed = !packets || !state.Write(*packets);
    if (state.failed) return false;
    ++state.frames;
    return true;
}

// To be called once, after the last frame. The encoder's held-back packets must be written before
// the trailer, which completes the file's index and sizes.
std::optional<OutputError> VideoWriter::Finish() {
    State& state = *state_;
    if (!state.failed) {
        std::optional<VideoPackets> rest = state.encoder->Flush();
        state.failed = !rest || !state.Write(*rest);
    }
    const bool ended = !state.failed && av_write_trailer(state.format) >= 0;
    // Pushes out what is still in the buffer. This can fail inside WritePacket, which is why
    // `failed` is tested again before the commit.
    if (state.io != nullptr) avio_flush(state.io);
    if (!ended || state.failed) return OutputError::CannotWriteFile;
    if (const auto error = state.file.Commit()) return OutputErrorOf(*error);
    return std::nullopt;
}

std::optional<OutputError> ExportFlybyVideoFile(const FlybyFile& flyby, const std::filesystem::path& path,
                                                VideoFormat format, std::int32_t framesPerSecond) {
    const FlybyHeader& header = flyby.Header();
    // An odd size loses its last column or bottom row, as the video needs even ones: 641 by 361
    // becomes 640 by 360.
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
    // The frame number is tested first, so the playback is not moved past the last rendered frame.
    // If NextFrame returns false earlier, the frames added so far still make the video.
    while (playback->Frame() < lastFrame && playback->NextFrame()) {
        // The player's picture holds the bottom row first; a video the top row first.
        const std::span<const std::uint8_t> rows = playback->Picture();
        for (std::int32_t y = 0; y < height; ++y) {
            // Steps through the source by its full width, not the trimmed one. With a height of
            // 361, y = 0 reads row 360 and y = 359 reads row 1, so row 0, the bottom one, is left
            // out.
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
