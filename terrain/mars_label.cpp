#include "terrain/mars_label.h"

#include <cmath>
#include <optional>

#include "platform/file_read.h"
#include "terrain/label_text.h"

namespace vorn {

namespace {

// Each key is looked for in this many lines after the previous one.
constexpr int kSearchLines = 64;
constexpr int kKeys = 7;

// The product note names the kind of model after an "=", a blank and a quote.
constexpr std::size_t kNoteSkipped = 2;
constexpr std::string_view kDigitalTerrain = "DIGITAL TERRAIN";

// The label's lines, searched forward only.
class LabelSearch {
public:
    explicit LabelSearch(std::string_view text) : lines_(text) {}

    // The text after the first "=" of the next line that begins with the
    // key; nullopt when none of the next 64 lines does, or that line has no "=".
    std::optional<std::string_view> Value(std::string_view key) {
        for (int read = 0; read < kSearchLines; ++read) {
            const std::optional<std::string_view> line = lines_.Next();
            if (!line) return std::nullopt;
            if (!StartsWithKey(*line, key, KeyCase::Exact)) continue;
            const std::size_t equals = line->find('=');
            if (equals == std::string_view::npos) return std::nullopt;
            return line->substr(equals + 1);
        }
        return std::nullopt;
    }

private:
    LabelLines lines_;
};

bool NamesDigitalTerrain(std::string_view note) {
    return note.size() >= kNoteSkipped &&
           note.substr(kNoteSkipped, kDigitalTerrain.size()) == kDigitalTerrain;
}

// Whether the numbers describe an image of at least one sample inside the file.
bool DescribesImage(const MarsLabel& label, std::uint64_t fileSize) {
    if (label.Columns() < 1 || label.labelRecords < 0 || label.fileRecords <= label.labelRecords)
        return false;
    if (!std::isfinite(label.mapResolution) || !(label.mapResolution > 0.0f)) return false;
    // Each term is below 2^62, so the sum is exact.
    return label.ImageOffset() + label.ImageBytes() <= fileSize;
}

}  // namespace

std::string_view ErrorMessage(MarsError error) {
    switch (error) {
        case MarsError::CannotOpenFile:
            return "Cannot Open File";
        case MarsError::NotAMarsDtmFile:
            return "Not a Mars DTM File";
        case MarsError::NotEnoughMemory:
            return "Not Enough Memory";
        case MarsError::CannotOpenChart:
            return "Cannot Open Chart";
    }
    return {};
}

std::uint64_t MarsLabel::ImageOffset() const {
    return static_cast<std::uint64_t>(labelRecords) * static_cast<std::uint64_t>(recordBytes);
}

std::uint64_t MarsLabel::ImageBytes() const {
    return static_cast<std::uint64_t>(Rows()) * static_cast<std::uint64_t>(Columns()) * 2;
}

std::variant<MarsFileStart, MarsError> ReadMarsFileStart(const std::string& path) {
    const std::optional<platform::InputFile> file = platform::InputFile::Open(path);
    if (!file) return MarsError::CannotOpenFile;
    MarsFileStart start;
    start.size = file->Size();
    // The furthest the search can go: every key after 64 lines of the longest kind.
    start.text.resize(kKeys * kSearchLines * kLabelLineLength);
    const std::optional<std::size_t> read = file->ReadAt(0, start.text);
    if (!read) return MarsError::CannotOpenFile;
    start.text.resize(*read);
    return start;
}

std::variant<MarsLabel, MarsError> ReadMarsLabel(std::string_view text, std::uint64_t fileSize) {
    LabelSearch search(text);
    MarsLabel label;
    const auto integer = [&search](std::string_view key, std::int32_t& field) {
        const auto value = search.Value(key);
        if (value) field = LeadingInteger(*value);
        return value.has_value();
    };
    const auto decimal = [&search](std::string_view key, float& field) {
        const auto value = search.Value(key);
        if (value) field = static_cast<float>(LeadingDecimal(*value));
        return value.has_value();
    };
    // The label-records key is compared on its first twelve letters only.
    if (!integer("RECORD_BYTES", label.recordBytes) || !integer("FILE_RECORDS", label.fileRecords) ||
        !integer("LABEL_RECORD", label.labelRecords))
        return MarsError::NotAMarsDtmFile;
    const auto note = search.Value("NOTE");
    if (!note || !NamesDigitalTerrain(*note)) return MarsError::NotAMarsDtmFile;
    if (!decimal("  MAP_RESOLUTION", label.mapResolution) ||
        !decimal("  MAXIMUM_LATITUDE", label.maximumLatitude) ||
        !decimal("  CENTER_LONGITUDE", label.centreLongitude))
        return MarsError::NotAMarsDtmFile;
    if (!DescribesImage(label, fileSize)) return MarsError::NotAMarsDtmFile;
    return label;
}

bool AsksAboutResolution(const MarsLabel& label) {
    return label.mapResolution != 64.0f;
}

}  // namespace vorn
