/*
 * Turns a flyby file into a looping animated GIF with giflib. The frames are expanded one after
 * the other by a FlybyPlayback, and each expanded picture is written whole, with its own delay,
 * using one global colour table. The encoder's output goes through a callback into a SafeFile,
 * which is committed only once the encoder has closed without an error. Buffers are obtained
 * before the file is created, so running short of memory there creates no file.
 */
#include "flyby/gif_export.h"

#include <gif_lib.h>

#include <array>
#include <cstring>
#include <memory>
#include <variant>

#include "platform/safe_write.h"

namespace vorn {

namespace {

constexpr int kFrameDelay = 10;  // centiseconds: the player's 10 frames a second

// The encoder compares the returned count with the one it asked for, so 0 reports a failed write.
int WriteToFile(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* file = static_cast<platform::SafeFile*>(gif->UserData);
    return file->Write({bytes, static_cast<std::size_t>(count)}) ? count : 0;
}

struct MapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

std::unique_ptr<ColorMapObject, MapFree> ColourMapOf(const ColourTable& table) {
    std::array<GifColorType, 256> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // The table holds blue, green, red, 0, while giflib wants red first. Index 5 takes its red
        // from byte 22, green from 21 and blue from 20.
        colours[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i]};
    }
    return std::unique_ptr<ColorMapObject, MapFree>(GifMakeMapObject(256, colours.data()));
}

// Tells viewers to play the frames again and again.
bool PutLooping(GifFileType* gif) {
    static const char application[] = "NETSCAPE2.0";
    // The 1 marks the loop block, and the two bytes after it are the repeat count, low byte first;
    // 0 means without end.
    const GifByteType forever[] = {1, 0, 0};
    // The length of 11 leaves out the string's terminating null, which is not part of the block.
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, application) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof forever, forever) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutFrameDelay(GifFileType* gif) {
    // Each picture covers the whole screen, so nothing has to be cleared between frames. No index
    // is given up for transparency, as all 256 may be real colours.
    const GraphicsControlBlock control{DISPOSE_DO_NOT, false, kFrameDelay, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, length, extension) == GIF_OK;
}

// The player's picture holds the bottom row first; a GIF the top row first.
bool PutPicture(GifFileType* gif, const FlybyPlayback& playback, int width, int height,
                std::span<GifPixelType> row) {
    // The null colour map makes the picture use the global one.
    if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_OK) return false;
    const std::span<const std::uint8_t> picture = playback.Picture();
    // Runs from height - 1 down to 0, which turns the bottom-up picture into top-down lines.
    for (int y = height; y-- > 0;) {
        // The encoder may rewrite the line it is given, so it gets a copy.
        std::memcpy(row.data(), picture.data() + static_cast<std::size_t>(y) * row.size(), row.size());
        if (EGifPutLine(gif, row.data(), width) != GIF_OK) return false;
    }
    return true;
}

}  // namespace

std::int32_t LastRenderedFrame(const FlybyFile& flyby) {
    // Searches from the end, so a frame of size 0 between rendered ones still counts. 50 frames of
    // which the first 20 have data give 20; a file with no data gives 0.
    std::int32_t last = flyby.Header().frameCount;
    while (last > 0 && flyby.FrameSize(last) == 0) --last;
    return last;
}

std::optional<OutputError> ExportFlybyGif(const FlybyFile& flyby, const std::filesystem::path& path) {
    const FlybyHeader& header = flyby.Header();
    auto playback = FlybyPlayback::Start(flyby);
    auto row = platform::Block<GifPixelType>::Allocate(static_cast<std::size_t>(header.width));
    const auto colourMap = ColourMapOf(header.Colours());
    if (!playback || !row || !colourMap) return OutputError::NotEnoughMemory;

    auto created = platform::SafeFile::Create(path);
    if (const auto* error = std::get_if<platform::WriteError>(&created)) return OutputErrorOf(*error);
    platform::SafeFile& file = std::get<platform::SafeFile>(created);

    int error = 0;
    GifFileType* gif = EGifOpen(&file, WriteToFile, &error);
    if (gif == nullptr)
        return error == E_GIF_ERR_NOT_ENOUGH_MEM ? OutputError::NotEnoughMemory
                                                 : OutputError::CannotWriteFile;
    // Selects GIF89a, the version that has the looping and delay extensions used below.
    EGifSetGifVersion(gif, true);
    bool written = EGifPutScreenDesc(gif, header.width, header.height, 8, 0, colourMap.get()) == GIF_OK &&
                   PutLooping(gif);
    const std::int32_t lastFrame = LastRenderedFrame(flyby);
    // The frame number is checked before NextFrame is called, so the empty frames at the end are
    // never expanded.
    while (written && playback->Frame() < lastFrame && playback->NextFrame()) {
        written = PutFrameDelay(gif) && PutPicture(gif, *playback, header.width, header.height, row->Span());
    }
    // Saved now because closing frees the encoder, and its error field with it.
    const int lastError = gif->Error;
    // Closing writes the trailer and frees the encoder either way.
    written = EGifCloseFile(gif, &error) == GIF_OK && written;
    if (!written) {
        return lastError == E_GIF_ERR_NOT_ENOUGH_MEM || error == E_GIF_ERR_NOT_ENOUGH_MEM
                   ? OutputError::NotEnoughMemory
                   : OutputError::CannotWriteFile;
    }
    // Comes after the close, since the file is complete only once the trailer has been written to
    // it.
    if (const auto commitError = file.Commit()) return OutputErrorOf(*commitError);
    return std::nullopt;
}

}  // namespace vorn
