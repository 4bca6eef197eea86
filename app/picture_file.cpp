/*
 * Chooses a picture format from the file name, builds the whole file in memory and then hands the
 * bytes to the safe writer. An empty optional means success.
 */
#include "app/picture_file.h"

#include <algorithm>
#include <cctype>

#include "app/output_messages.h"
#include "app/worker_threads.h"
#include "flyby/png_file.h"
#include "platform/safe_write.h"

namespace vorn {

PictureFormat PictureFormatOf(std::string_view path) {
    constexpr std::string_view extension = ".png";
    // The length is tested first, since a name shorter than four characters would put the start of
    // the comparison before its beginning. "A.PNG" is folded to lower case and gives Png.
    const bool png = path.size() >= extension.size() &&
                     std::equal(extension.begin(), extension.end(), path.end() - extension.size(),
                                [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    return png ? PictureFormat::Png : PictureFormat::Bitmap;
}

std::optional<std::string_view> WritePictureFile(const std::string& path, PictureFormat format,
                                                 platform::Size size, std::span<const std::uint8_t> indices,
                                                 const ColourTable& colours) {
    std::optional<platform::WriteError> error;
    if (format == PictureFormat::Png) {
        // The temporary work team lives to the end of this statement, so it outlasts the call that
        // uses its pointer.
        const auto png = PngFileBytes(size.width, size.height, indices, colours, MakeWorkTeam().get());
        if (!png) return "Not Enough Memory";
        error = platform::WriteFileSafely(path, *png);
    } else {
        const auto bitmap = BitmapFileBytes(size.width, size.height, indices, colours);
        if (!bitmap) return "Not Enough Memory";
        error = platform::WriteFileSafely(path, bitmap->Span());
    }
    if (error) return MessageOf(*error);
    return std::nullopt;
}

}  // namespace vorn
