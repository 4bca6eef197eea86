/*
 * Checks the description of a raw matrix file, reads its bytes and turns them into a grid store.
 * CheckMatrixFormat comes first, with the size from MatrixFileSize, because the later steps rely
 * on positive dimensions and on the file being long enough. ReadMatrixData then fills a buffer the
 * caller owns, MatrixDataBytes long, from MatrixOffset on. BuildMatrixStore puts that buffer into
 * native byte order in place and converts it by the rules of its element type, sharing the work
 * among the team's threads.
 */
#include "terrain/data_matrix.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/numbers.h"
#include "platform/file_read.h"
#include "terrain/matrix_conversion.h"

namespace vorn {

namespace {

// Files say which byte order they use; the elements are read in the machine's own.
static_assert(std::endian::native == std::endian::little);

// Big-endian elements into the machine's order, in place.
template <class Element>
void ReverseBytes(std::span<std::byte> data) {
    // Stops before an incomplete element at the end, so no copy runs past the span. memcpy is used
    // because the bytes need not be aligned for Element.
    for (std::size_t at = 0; at + sizeof(Element) <= data.size(); at += sizeof(Element)) {
        Element element;
        std::memcpy(&element, data.data() + at, sizeof element);
        if constexpr (sizeof(Element) == 2) {
            element = static_cast<Element>(element << 8 | element >> 8);
        } else {
            // 0x11223344 becomes 0x44332211: the outer bytes swap by 24 bits, the inner ones by 8
            // under their masks.
            element = (element << 24) | (element << 8 & 0x00FF0000u) | (element >> 8 & 0x0000FF00u) |
                      (element >> 24);
        }
        std::memcpy(data.data() + at, &element, sizeof element);
    }
}

// Big-endian rows into the machine's order, a part of rows on each of the team's threads.
void ReverseRows(std::span<std::byte> data, const MatrixFormat& format, WorkTeam* team) {
    const std::size_t elementSize = static_cast<std::size_t>(MatrixElementSize(format.elementType));
    const std::size_t partBytes =
        std::size_t{matrix::kRowsPerPart} * static_cast<std::size_t>(format.columns) * elementSize;
    // Parts cover separate byte ranges, so threads need no lock. The last part may be shorter and
    // is cut to the data that is left.
    RunParts(team, matrix::RowParts(format.rows), [&](std::int32_t part, int) {
        const std::size_t first = static_cast<std::size_t>(part) * partBytes;
        if (first >= data.size()) return;
        const std::span<std::byte> rows = data.subspan(first, std::min(partBytes, data.size() - first));
        if (elementSize == 2) {
            ReverseBytes<std::uint16_t>(rows);
        } else {
            // Floats are swapped as 32-bit integers too, so a half-swapped pattern is never
            // handled as a float.
            ReverseBytes<std::uint32_t>(rows);
        }
    });
}

// The data must already be in native order. Rules fixes the element type at compile time, so
// BuildMatrixStore needs one instantiation for each.
template <class Rules>
std::optional<GridStore> Convert(std::span<const std::byte> data, const MatrixFormat& format,
                                 WorkTeam* team) {
    const matrix::RawRows raw{data, static_cast<std::size_t>(format.columns), format.columns, format.rows};
    return matrix::ConvertRows<Rules>(raw, format.missingValue, format.columnOrder, format.rowOrder, team);
}

// The numbers the load derives from the spacing divide the scene's
// geometry later, so they must come out finite, and positive where they
// are divisors: a spacing of 1e-40 or 3e38 passes the sign check but not this.
bool DerivedNumbersUsable(const MatrixFormat& format) {
    const float verticalUnitMetres = format.verticalUnits == kVerticalMetres ? 1.0f : kFeetInMetres;
    const float metresPerUnit = format.horizontalUnits == kHorizontalMetres ? 1.0f : kFeetInMetres;
    const float spacingMetres = format.gridSpacing * metresPerUnit;
    const float heightPerSpacing =
        HeightPerSpacing(format.heightUnit, verticalUnitMetres, format.gridSpacing, metresPerUnit);
    const float referenceDistance = ReferenceDistance(format.gridSpacing, metresPerUnit);
    // The height ratio need only be finite, as it is no divisor; the two distances must also be
    // above zero. isfinite turns away NaN as well as infinity.
    return std::isfinite(spacingMetres) && spacingMetres > 0.0f && std::isfinite(heightPerSpacing) &&
           std::isfinite(referenceDistance) && referenceDistance > 0.0f;
}

}  // namespace

std::string_view ProblemMessage(MatrixFormatProblem problem) {
    switch (problem) {
        case MatrixFormatProblem::IncorrectHorizontalUnits:
            return "Incorrect Horizontal Units";
        case MatrixFormatProblem::IncorrectRowColumn:
            return "Incorrect Row & Column";
        case MatrixFormatProblem::NegativeMissingValue:
            return "Missing Data Point Cannot Be Negative";
    }
    return {};
}

// Returns the first problem found. The dimensions are tested first because MatrixDataBytes gives 0
// for a bad count, which would fit almost any file. A longer file is accepted: 100 x 200 INT (16)
// at offset 128 needs 40128 bytes or more.
std::optional<MatrixFormatProblem> CheckMatrixFormat(const MatrixFormat& format, std::uint64_t fileSize) {
    if (format.rows <= 0 || format.columns <= 0) return MatrixFormatProblem::IncorrectRowColumn;
    // Written so that a spacing that is not a number fails too.
    if (!(format.gridSpacing > 0.0f)) return MatrixFormatProblem::IncorrectHorizontalUnits;
    if (!DerivedNumbersUsable(format)) return MatrixFormatProblem::IncorrectHorizontalUnits;
    // At most (2^31 - 1)^2 x 4 + 2^32 - 1: exact in 64 bits.
    if (MatrixDataBytes(format) + MatrixOffset(format) > fileSize)
        return MatrixFormatProblem::IncorrectRowColumn;
    // No unsigned element can equal a negative marker; signed and float matrices may use one, such
    // as -9999.
    const bool isUnsigned = format.elementType == kMatrixUInt16 || format.elementType == kMatrixUInt32;
    if (isUnsigned && format.missingValue < 0) return MatrixFormatProblem::NegativeMissingValue;
    return std::nullopt;
}

std::uint64_t MatrixOffset(const MatrixFormat& format) {
    // The offset counts as unsigned: a stored -1 means 4294967295, which then fails the size check
    // unless the file is that long.
    return static_cast<std::uint32_t>(format.offset);
}

std::uint64_t MatrixDataBytes(const MatrixFormat& format) {
    if (format.rows <= 0 || format.columns <= 0) return 0;
    return static_cast<std::uint64_t>(format.rows) * static_cast<std::uint64_t>(format.columns) *
           static_cast<std::uint64_t>(MatrixElementSize(format.elementType));
}

bool IsLargeMatrix(const MatrixFormat& format) {
    // Multiplied in 64 bits, since 65536 x 65536 would not fit in 32. A matrix of exactly
    // kLargeMatrixPoints is not large.
    return static_cast<std::int64_t>(format.rows) * static_cast<std::int64_t>(format.columns) >
           kLargeMatrixPoints;
}

// An empty file gives 0, and one that cannot be opened gives nullopt.
std::optional<std::uint64_t> MatrixFileSize(const std::string& path) {
    const std::optional<platform::InputFile> file = platform::InputFile::Open(path);
    if (!file) return std::nullopt;
    return file->Size();
}

// The result tells only whether the file opened; the caller sizes the span beforehand.
bool ReadMatrixData(const std::string& path, std::uint64_t offset, std::span<std::byte> data) {
    const std::optional<platform::InputFile> file = platform::InputFile::Open(path);
    if (!file) return false;
    file->ReadAt(offset, {reinterpret_cast<char*>(data.data()), data.size()});
    return true;
}

std::optional<GridStore> BuildMatrixStore(std::span<std::byte> data, const MatrixFormat& format,
                                          WorkTeam* team) {
    // This overwrites the caller's buffer, so building twice from the same big-endian data would
    // swap it back.
    if (format.byteOrder == kBigEndian) ReverseRows(data, format, team);
    switch (format.elementType) {
        case kMatrixUInt16:
            return Convert<matrix::UInt16Rules>(data, format, team);
        case kMatrixInt32:
            return Convert<matrix::Int32Rules>(data, format, team);
        case kMatrixUInt32:
            return Convert<matrix::UInt32Rules>(data, format, team);
        case kMatrixFloat32:
            return Convert<matrix::Float32Rules>(data, format, team);
        // INT (16) is handled here, along with any value not listed above.
        default:
            return Convert<matrix::Int16Rules>(data, format, team);
    }
}

}  // namespace vorn
