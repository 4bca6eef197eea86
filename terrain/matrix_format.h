#pragma once

#include <cstdint>

namespace vorn {

// Each choice of the "Matrix Data Format" dialog is kept as the id of the radio button that makes it.
enum MatrixElementType : int {
    kMatrixInt16 = 1010,
    kMatrixUInt16 = 1011,
    kMatrixInt32 = 1017,
    kMatrixUInt32 = 1019,
    kMatrixFloat32 = 1020,
};
enum MatrixByteOrder : int { kLittleEndian = 1031, kBigEndian = 1032 };
enum MatrixColumnOrder : int { kWestToEast = 1033, kEastToWest = 1034 };
enum MatrixRowOrder : int { kNorthToSouth = 1035, kSouthToNorth = 1036 };
enum HorizontalUnits : int { kHorizontalMetres = 1024, kHorizontalFeet = 1025 };
enum VerticalUnits : int { kVerticalMetres = 1027, kVerticalFeet = 1028 };

// How a raw binary matrix file is laid out. It lives for the whole run, so
// every use of the dialog starts from the last values.
struct MatrixFormat {
    std::int32_t elementType = kMatrixInt16;
    std::int32_t offset = 0;  // bytes before the matrix; the dialog edits it unsigned
    std::int32_t byteOrder = kLittleEndian;
    std::int32_t missingValue = 0;
    std::int32_t columns = 0;
    std::int32_t columnOrder = kWestToEast;
    std::int32_t rows = 0;
    std::int32_t rowOrder = kNorthToSouth;
    float gridSpacing = 0.0f;
    std::int32_t horizontalUnits = kHorizontalMetres;
    std::int32_t verticalUnits = kVerticalMetres;
    float heightUnit = 1.0f;
};

// Bytes per element: 4 for the 32-bit types, 2 for the 16-bit ones.
constexpr std::int32_t MatrixElementSize(std::int32_t elementType) {
    return elementType == kMatrixInt32 || elementType == kMatrixUInt32 || elementType == kMatrixFloat32 ? 4
                                                                                                        : 2;
}

}  // namespace vorn
