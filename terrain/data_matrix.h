#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "terrain/elevation_grid.h"
#include "terrain/matrix_format.h"

// A raw binary matrix file, described by a MatrixFormat, turned into the
// matrix store of a terrain. Nothing here touches the window.
namespace vorn {

class WorkTeam;

// Why a description does not fit its file, in the order the checks run.
enum class MatrixFormatProblem { IncorrectHorizontalUnits, IncorrectRowColumn, NegativeMissingValue };

// What the person is told about the problem.
std::string_view ProblemMessage(MatrixFormatProblem problem);

// The first problem of the description for a file of `fileSize` bytes, if any.
std::optional<MatrixFormatProblem> CheckMatrixFormat(const MatrixFormat& format, std::uint64_t fileSize);

// Where the matrix starts in the file: the offset as the dialog edits it, unsigned.
std::uint64_t MatrixOffset(const MatrixFormat& format);

// The bytes the matrix takes behind the offset, computed exactly; 0 for a dimension that is not positive.
std::uint64_t MatrixDataBytes(const MatrixFormat& format);

// Above this many points the person is asked before a load.
inline constexpr std::int64_t kLargeMatrixPoints = 2'000'000;
bool IsLargeMatrix(const MatrixFormat& format);

// The size of the file, or nullopt when it is not a file that can be opened for reading.
std::optional<std::uint64_t> MatrixFileSize(const std::string& path);

// Fills `data` with the bytes from `offset` on; what the file no longer has
// stays as it was. False when the file cannot be opened.
bool ReadMatrixData(const std::string& path, std::uint64_t offset, std::span<std::byte> data);

// The matrix store of exactly rows x columns elements in file order (big-
// endian elements are turned into native order in place): the lowest valid
// element becomes 0, missing elements 0, every height limited to
// -32766 .. 32766, row 0 the south edge and element 0 the west edge.
// The rows are shared out over `team`'s threads, if there is one. nullopt
// when the store cannot be allocated.
std::optional<GridStore> BuildMatrixStore(std::span<std::byte> data, const MatrixFormat& format,
                                          WorkTeam* team = nullptr);

}  // namespace vorn
