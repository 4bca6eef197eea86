#include "render/scene_sampling.h"

#include <algorithm>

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
        case SourceKind::DcwChart:  // a line is a row, from the south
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
    const std::int64_t half = samplesPerSide / 2;
    std::int32_t lowest = 2000000000;
    std::int32_t highest = -2000000000;
    bool overlooked = false;
    // Squares overlap from frame to frame; the lowest and highest of their union are those of the
    // squares taken one by one.
    for (const PointF& point : pathPoints) {
        const std::int64_t bx = std::int64_t{TruncateToInt32(point.x)} - mapOrigin.x + scroll.x;
        const std::int64_t by =
            std::int64_t{heights.Rows()} - TruncateToInt32(point.y) - scroll.y + mapOrigin.y;
        const std::int64_t x0 = std::max<std::int64_t>(0, bx - half);
        const std::int64_t x1 = std::min<std::int64_t>(heights.Columns(), bx + half);
        const std::int64_t y0 = std::max<std::int64_t>(0, by - half);
        const std::int64_t y1 = std::min<std::int64_t>(heights.Rows(), by + half);
        if (x0 >= x1 || y0 >= y1) continue;
        for (auto y = static_cast<std::int32_t>(y0); y < y1; ++y) {
            for (auto x = static_cast<std::int32_t>(x0); x < x1; ++x) {
                const std::int32_t height = heights.At(x, y);
                lowest = std::min(lowest, height);
                highest = std::max(highest, height);
                overlooked = true;
            }
        }
    }
    if (!overlooked) return std::nullopt;
    return HeightRange{lowest, highest};
}

}  // namespace vorn
