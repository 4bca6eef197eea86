// Raw matrices of every element type, byte order and orientation: the first
// bytes describe the layout as the dialog would, the rest is the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/memory.h"
#include "terrain/data_matrix.h"
#include "terrain/matrix_store.h"

// Carries one input from layout bytes through the format check, a copied block and the matrix
// store to the finished terrain. A refused layout, a failed allocation or a store that isn't built
// ends the run quietly; only a height range outside the limits aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn;
    constexpr std::size_t kDescription = 10;
    constexpr std::int32_t kTypes[] = {kMatrixInt16, kMatrixUInt16, kMatrixInt32, kMatrixUInt32,
                                       kMatrixFloat32};
    // Keeps the reads of data[0] to data[9] in bounds; exactly 10 bytes leave an empty file.
    if (size < kDescription) return 0;
    MatrixFormat format;
    format.elementType = kTypes[data[0] % 5];
    // A byte of 5 sets bits 0 and 2: big-endian, west to east, south to north.
    format.byteOrder = (data[1] & 1) != 0 ? kBigEndian : kLittleEndian;
    format.columnOrder = (data[1] & 2) != 0 ? kEastToWest : kWestToEast;
    format.rowOrder = (data[1] & 4) != 0 ? kSouthToNorth : kNorthToSouth;
    format.offset = data[2];
    format.columns = data[3];
    format.rows = data[4];
    // data + 5 may be unaligned for the field, so its bytes are copied.
    std::memcpy(&format.missingValue, data + 5, sizeof format.missingValue);
    format.gridSpacing = data[9];
    const std::span file(reinterpret_cast<const std::byte*>(data) + kDescription, size - kDescription);
    // Must come before the copy below, which doesn't compare offset and length with the file
    // itself.
    if (CheckMatrixFormat(format, file.size())) return 0;

    auto block = platform::Block<std::byte>::Allocate(MatrixDataBytes(format));
    if (!block) return 0;
    std::memcpy(block->data(), file.data() + MatrixOffset(format), block->size());
    auto store = BuildMatrixStore(block->Span(), format);
    if (!store) return 0;
    TerrainInfo terrain;
    FinishMatrixStore(*store, format, terrain);
    // Both limits themselves pass.
    if (terrain.lowest < -32766 || terrain.highest > 32766) std::abort();
    return 0;
}
