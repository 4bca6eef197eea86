#include "render/triangle_extents.h"

#include <algorithm>

#include "render/work_memory.h"

namespace vorn {

bool TriangleExtents::Measure(std::span<const MeshTriangle> triangles,
                              std::span<const ProjectedVertex> projected, std::int32_t width, bool leftEye,
                              bool rightEye) {
    count_ = triangles.size();
    const std::size_t words = (count_ + 63) / 64;
    const bool eyes[2] = {leftEye, rightEye};
    if (!ReserveWork(top_, count_) || !ReserveWork(bottom_, count_)) return false;
    for (int side = 0; side < 2; ++side) {
        if (eyes[side] && (!ReserveWork(inPicture_[side], words) || !ReserveWork(onScreen_[side], count_))) {
            return false;
        }
    }

    const std::int64_t lastColumn = std::int64_t{width} - 1;
    // Bit `side` of the answer: the triangle straddles a column of that eye's picture.
    const auto measure = [&](std::size_t t) {
        const MeshTriangle& triangle = triangles[t];
        if (triangle.colour == -1) {
            top_[t] = std::numeric_limits<std::int32_t>::max();
            bottom_[t] = std::numeric_limits<std::int32_t>::min();
            return 0u;
        }
        const ProjectedVertex& a = projected[triangle.vertex[0]];
        const ProjectedVertex& b = projected[triangle.vertex[1]];
        const ProjectedVertex& c = projected[triangle.vertex[2]];
        top_[t] = std::min({a.y, b.y, c.y});
        bottom_[t] = std::max({a.y, b.y, c.y});
        unsigned sides = 0;
        for (int side = 0; side < 2; ++side) {
            if (!eyes[side]) continue;
            const bool left = side == 0;
            const std::int32_t xa = left ? a.xLeft : a.xRight;
            const std::int32_t xb = left ? b.xLeft : b.xRight;
            const std::int32_t xc = left ? c.xLeft : c.xRight;
            const std::int64_t first = std::max(std::int64_t{std::min({xa, xb, xc})} + 1, std::int64_t{0});
            const std::int64_t last = std::min(std::int64_t{std::max({xa, xb, xc})}, lastColumn);
            if (first > last) continue;
            sides |= 1u << side;
            onScreen_[side][t] = {{static_cast<std::int32_t>(first), static_cast<std::int32_t>(last)},
                                  {{xa, xb, xc}, {a.y, b.y, c.y}, {a.colour, b.colour, c.colour}},
                                  triangle.number,
                                  triangle.band,
                                  triangle.sea};
        }
        return sides;
    };
    // The picture bits are gathered a word at a time: a store per triangle would make each wait for the last.
    for (std::size_t word = 0; word < words; ++word) {
        std::uint64_t inPicture[2] = {0, 0};
        const std::size_t end = std::min(count_, word * 64 + 64);
        for (std::size_t t = word * 64; t < end; ++t) {
            const unsigned sides = measure(t);
            inPicture[0] |= std::uint64_t{sides & 1u} << (t & 63);
            inPicture[1] |= std::uint64_t{sides >> 1} << (t & 63);
        }
        for (int side = 0; side < 2; ++side) {
            if (eyes[side]) inPicture_[side][word] = inPicture[side];
        }
    }
    return true;
}

}  // namespace vorn
