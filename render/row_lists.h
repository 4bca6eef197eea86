#pragma once

#include <cstdint>
#include <span>

#include "platform/memory.h"
#include "render/triangle_extents.h"

namespace vorn {

// The row list of every row, top to bottom: the visible triangles that straddle the row (some corner
// above it, some on or below it), in ascending number, at most `cap` of them, and never beyond the limit
// that the rows above left (the highest triangle the last row examined and did not find entirely above it).
// Only the listed triangles that lie in the picture are handed out: the others count toward the cap but
// can win no pixel.
//
// Instead of examining the triangles one by one for every row, each visible triangle joins a set on the
// row below its top corner and leaves it on the row below its bottom corner; the sets are bit sets in
// triangle order, so a row list is read off in the order the examination would have found it.
class RowLists {
public:
    struct Row {
        bool listed = false;                      // the row list has some triangle
        std::span<const std::int32_t> inPicture;  // its triangles in the picture
    };

    // Prepares rows firstRow..lastRow (each then asked for once, in order); false when the memory cannot
    // be had.
    bool Start(const TriangleExtents& extents, std::int32_t firstRow, std::int32_t lastRow, std::int32_t cap);

    // The row list of the next row, y.
    Row Next(std::int32_t y);

private:
    void Join(std::uint32_t triangle);
    void Leave(std::uint32_t triangle);
    std::int32_t HighestNotAboveBelowLimit() const;
    void Hand(std::size_t word, std::uint64_t listed);

    std::int32_t firstRow_ = 0;
    std::int32_t cap_ = 0;
    std::int32_t limit_ = 0;
    std::int32_t straddlingCount_ = 0;  // below the cap, no list can fill
    std::size_t words_ = 0;
    std::span<const std::uint32_t> joined_;
    std::span<const std::uint32_t> left_;
    const TriangleExtents* extents_ = nullptr;
    std::size_t handed_ = 0;
    platform::Block<std::uint64_t> straddling_;  // straddle the row
    platform::Block<std::uint64_t> occupied_;    // which words of straddling_ have a bit set
    platform::Block<std::uint64_t> notAbove_;    // some corner on or below the row
    // Per row: the triangles that join (top on the row above, or straddling the first row) or leave
    // (bottom on the row above).
    platform::Block<std::uint32_t> joinStart_;
    platform::Block<std::uint32_t> joining_;
    platform::Block<std::uint32_t> leaveStart_;
    platform::Block<std::uint32_t> leaving_;
    platform::Block<std::int32_t> list_;
};

}  // namespace vorn
