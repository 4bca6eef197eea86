#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "base/work_team.h"
#include "platform/memory.h"
#include "render/pixel_shader.h"
#include "render/scene_mesh.h"

namespace vorn {

// The columns a triangle straddles (left corner < px <= right corner), within the picture.
struct ColumnSpan {
    std::int32_t first = 0;
    std::int32_t last = -1;
};

// Rows first..last, none when last < first: the rows rendered, or those of them that a triangle
// straddles (top corner < y <= bottom corner).
struct RowSpan {
    std::int32_t first = 0;
    std::int32_t last = -1;

    bool Empty() const { return first > last; }
    std::size_t Count() const {
        return static_cast<std::size_t>(std::max(std::int64_t{last} - first + 1, std::int64_t{0}));
    }
};

// The eyes a view draws: the left (in Centre view the centre) image, the right one, or both.
struct EyesDrawn {
    bool left = false;
    bool right = false;

    bool Draws(Eye eye) const { return eye == Eye::Left ? left : right; }
};

// A triangle as one eye sees it: the columns it straddles, its corners, and what its shading needs of
// it, side by side so that the renderer reads one record per triangle it tests.
struct ScreenTriangle {
    ColumnSpan columns;
    TriangleCorners corners;
    std::int32_t number = 0;
    std::int16_t band = 0;
    std::int16_t sea = 0;
};

// A triangle that can win pixels of an eye's picture: it straddles some of its columns and rows.
struct PictureTriangle {
    std::uint32_t triangle = 0;
    RowSpan rows;
};

// Where each triangle lies on the screen, measured once per rendering in one pass over the mesh: the rows
// from its top to its bottom corner (none for a triangle that faces away), how many triangles straddle
// each row rendered, and for each eye drawn the triangles that straddle a column and a row of its picture,
// with the columns and rows. The others can win no pixel.
class TriangleExtents {
public:
    // Measures against the rows rendered of a picture `width` columns wide, for the eyes drawn, the
    // triangles shared out over the team's threads if there is one. False when a triangle has a vertex
    // number outside `projected` or the memory cannot be had.
    bool Measure(std::span<const MeshTriangle> triangles, std::span<const ProjectedVertex> projected,
                 std::int32_t width, RowSpan rows, EyesDrawn eyes, WorkTeam* team = nullptr);

    std::size_t Count() const { return count_; }
    // A triangle that faces away has its top below its bottom.
    std::int32_t Top(std::size_t t) const { return top_[t]; }
    std::int32_t Bottom(std::size_t t) const { return bottom_[t]; }
    // How many triangles straddle row y, one of the rows rendered.
    std::int32_t Straddling(std::int32_t y) const {
        return straddling_[static_cast<std::size_t>(y - rows_.first)];
    }
    // In ascending number.
    std::span<const PictureTriangle> InPicture(Eye eye) const {
        return {inPicture_[Side(eye)].data(), inPictureCount_[Side(eye)]};
    }
    // Only for a triangle in the picture for that eye.
    const ScreenTriangle& OnScreen(Eye eye, std::size_t t) const { return onScreen_[Side(eye)][t]; }

private:
    static int Side(Eye eye) { return eye == Eye::Left ? 0 : 1; }
    // Triangles first..end - 1, whose changes in the straddling count go to `straddling` and whose entries
    // in the lists of the triangles in the picture start at `first`; how many each eye listed.
    struct Run {
        std::size_t first = 0;
        std::size_t end = 0;
        std::int32_t* straddling = nullptr;
        std::size_t listed[2] = {0, 0};
    };
    template <bool Left, bool Right>
    bool MeasureEyes(std::span<const MeshTriangle> triangles, std::span<const ProjectedVertex> projected,
                     std::int32_t width, RowSpan rows, Run& run);
    bool MeasureRun(std::span<const MeshTriangle> triangles, std::span<const ProjectedVertex> projected,
                    std::int32_t width, RowSpan rows, EyesDrawn eyes, Run& run);

    std::size_t count_ = 0;
    RowSpan rows_;
    platform::Block<std::int32_t> top_;
    platform::Block<std::int32_t> bottom_;
    platform::Block<std::int32_t> straddling_;
    platform::Block<PictureTriangle> inPicture_[2];
    std::size_t inPictureCount_[2] = {0, 0};
    platform::Block<ScreenTriangle> onScreen_[2];
};

}  // namespace vorn
