#pragma once

#include <cstdint>
#include <span>

#include "platform/memory.h"
#include "render/triangle_extents.h"

namespace vorn {

// The row list of every row, top to bottom: the visible triangles that straddle the row (some corner
// above it, some on or below it), in ascending number, at most `cap` of them, examined only below the
// limit that the row above left (one past the highest triangle it examined and did not find entirely
// above it, or past its last listed one when its list filled). A row list is therefore the row's
// straddling triangles numbered below one number, `listedBelow`, which never grows from one row to the
// next.
//
// Until a list fills, the limit leaves out only triangles entirely above the row, so when no row has the
// cap's worth of straddling triangles every list is simply all of them. Otherwise, instead of examining
// the triangles one by one for every row, each visible triangle joins a set on the row below its top
// corner and leaves it on the row below its bottom corner; the sets are bit sets in triangle order, and a
// row's straddling triangles are counted only when there are the cap's worth of them.
class RowLists {
public:
    struct Row {
        bool listed = false;           // the row list has some triangle
        std::int32_t listedBelow = 0;  // it holds the row's straddling triangles numbered below this
    };

    // Works out the lists of the rows rendered; false when the memory cannot be had.
    bool Start(const TriangleExtents& extents, RowSpan rows, std::int32_t cap);

    Row Of(std::int32_t y) const { return rows_[static_cast<std::size_t>(y - firstRow_)]; }
    std::int32_t ListedBelow(std::int32_t y) const { return Of(y).listedBelow; }

private:
    // Examines every row in turn, for when some list can fill.
    bool Examine(const TriangleExtents& extents, RowSpan rows, std::int32_t cap);
    Row Next(std::int32_t y);
    void Join(std::uint32_t triangle);
    void Leave(std::uint32_t triangle);
    std::int32_t HighestNoted() const;

    std::int32_t firstRow_ = 0;
    std::int32_t cap_ = 0;
    // The limit: the row being examined looks at triangles numbered below this only.
    std::int32_t examinedBelow_ = 0;
    std::int32_t straddlingCount_ = 0;  // below the cap, no list can fill
    std::size_t words_ = 0;
    platform::Block<std::uint64_t> straddling_;  // straddle the row
    platform::Block<std::uint64_t> occupied_;    // which words of straddling_ have a bit set
    platform::Block<std::uint64_t> notAbove_;    // face the viewer, some corner on or below the row
    // Per row: the triangles that join (top on the row above, or straddling the first row) or leave
    // (bottom on the row above).
    platform::Block<std::uint32_t> joinStart_;
    platform::Block<std::uint32_t> joining_;
    platform::Block<std::uint32_t> leaveStart_;
    platform::Block<std::uint32_t> leaving_;
    platform::Block<Row> rows_;
};

}  // namespace vorn
