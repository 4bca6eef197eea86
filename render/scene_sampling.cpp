#include "render/scene_sampling.h"

#include <algorithm>
#include <vector>

#include "base/numbers.h"

namespace vorn {

std::optional<SouthHeights> SouthHeights::Of(const ElevationGrid& grid) {
    const GridStore* store = grid.LiveStore();
    if (store == nullptr || grid.columns <= 0 || grid.rows <= 0) return std::nullopt;
    const std::int16_t* heights = store->Heights().data();
    const std::ptrdiff_t columns = grid.columns;
    const std::ptrdiff_t rows = grid.rows;

    SouthHeights view;
    view.columns_ = grid.columns;
    view.rows_ = grid.rows;
    switch (grid.sourceKind) {
        case SourceKind::UsgsDem:  // a line is a column, from the south
            if (store->Lines() != grid.columns || store->LineLength() != grid.rows) return std::nullopt;
            view.origin_ = heights;
            view.columnStep_ = rows;
            view.rowStep_ = 1;
            break;
        case SourceKind::MarsDtm:  // a line is a row, from the north
            if (store->Lines() != grid.rows || store->LineLength() != grid.columns) return std::nullopt;
            view.origin_ = heights + (rows - 1) * columns;
            view.columnStep_ = 1;
            view.rowStep_ = -columns;
            break;
        case SourceKind::DataMatrix:
        case SourceKind::DcwChart:
        case SourceKind::Raster:  // a line is a row, from the south
            if (store->Lines() != grid.rows || store->LineLength() != grid.columns) return std::nullopt;
            view.origin_ = heights;
            view.columnStep_ = 1;
            view.rowStep_ = columns;
            break;
    }
    return view;
}

std::optional<HeightRange> SweptHeightRange(const SouthHeights& heights, std::span<const PointF> pathPoints,
                                            platform::Point mapOrigin, platform::Point scroll,
                                            std::int32_t samplesPerSide) {
    struct Square {
        std::int64_t x0, x1, y0, y1;  // columns [x0, x1), rows [y0, y1)
    };
    const std::int64_t half = samplesPerSide / 2;
    std::vector<Square> squares;
    squares.reserve(pathPoints.size());
    std::int64_t firstRow = heights.Rows();
    std::int64_t endRow = 0;
    for (const PointF& point : pathPoints) {
        const std::int64_t bx = std::int64_t{TruncateToInt32(point.x)} - mapOrigin.x + scroll.x;
        const std::int64_t by =
            std::int64_t{heights.Rows()} - TruncateToInt32(point.y) - scroll.y + mapOrigin.y;
        const Square square{
            std::max<std::int64_t>(0, bx - half), std::min<std::int64_t>(heights.Columns(), bx + half),
            std::max<std::int64_t>(0, by - half), std::min<std::int64_t>(heights.Rows(), by + half)};
        if (square.x0 >= square.x1 || square.y0 >= square.y1) continue;
        squares.push_back(square);
        firstRow = std::min(firstRow, square.y0);
        endRow = std::max(endRow, square.y1);
    }
    if (squares.empty()) return std::nullopt;

    // The squares overlap from frame to frame, and the lowest and highest of their union are those of the
    // squares taken one by one; so each grid point of the union is read once. Taken from west to east, the
    // squares that cover a row add only the columns beyond those already read.
    std::sort(squares.begin(), squares.end(), [](const Square& a, const Square& b) { return a.x0 < b.x0; });
    std::int32_t lowest = 2000000000;
    std::int32_t highest = -2000000000;
    for (std::int64_t y = firstRow; y < endRow; ++y) {
        std::int64_t read = 0;
        for (const Square& square : squares) {
            if (y < square.y0 || y >= square.y1) continue;
            for (std::int64_t x = std::max(square.x0, read); x < square.x1; ++x) {
                const std::int32_t height =
                    heights.At(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
                lowest = std::min(lowest, height);
                highest = std::max(highest, height);
            }
            read = std::max(read, square.x1);
        }
    }
    return HeightRange{lowest, highest};
}

}  // namespace vorn
