#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// The text label at the head of a Mars terrain model: the record layout of
// the file, the product note and the map numbers.
namespace vorn {

enum class MarsError { CannotOpenFile, NotAMarsDtmFile, NotEnoughMemory, CannotOpenChart };

std::string_view ErrorMessage(MarsError error);

// What the label says. The label takes the first labelRecords records of
// recordBytes bytes; each further record is one line of the image from
// west to east, the northernmost first.
struct MarsLabel {
    std::int32_t recordBytes = 0;
    std::int32_t fileRecords = 0;
    std::int32_t labelRecords = 0;
    float mapResolution = 0.0f;  // pixels per degree
    float maximumLatitude = 0.0f;
    float centreLongitude = 0.0f;

    std::int32_t Columns() const { return recordBytes / 2; }
    std::int32_t Rows() const { return static_cast<std::int32_t>(std::int64_t{fileRecords} - labelRecords); }
    // Where the image starts, and its size: one read takes every line.
    std::uint64_t ImageOffset() const;
    std::uint64_t ImageBytes() const;
};

// The start of a model file, as far as the label is ever searched, and the file's size.
struct MarsFileStart {
    std::string text;
    std::uint64_t size = 0;
};

// CannotOpenFile when the file cannot be read.
std::variant<MarsFileStart, MarsError> ReadMarsFileStart(const std::string& path);

// The label of a file of `fileSize` bytes that starts with `text`. Each key
// is looked for in the 64 lines after the line where the previous one was
// found, never going back; its value is the text after the line's first
// "=". NotAMarsDtmFile when a key is missing or has no "=", when the note
// does not name a digital terrain model, or when the numbers cannot
// describe an image of at least one sample that lies inside the file.
std::variant<MarsLabel, MarsError> ReadMarsLabel(std::string_view text, std::uint64_t fileSize);

// Whether the person is asked "Long Computation Required for Large Map"
// before the model is loaded: for every resolution but 64 pixels per degree.
bool AsksAboutResolution(const MarsLabel& label);

}  // namespace vorn
