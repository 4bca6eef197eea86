#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "base/work_team.h"
#include "terrain/elevation_grid.h"
#include "terrain/matrix_format.h"

// How raw matrix elements of each type become heights of a matrix store.
// One template serves every type: only the element, the start of the search
// for the lowest value and the difference from it differ.
namespace vorn::matrix {

// Rows of raw elements in native byte order, in the order the file holds
// them: row r is `columns` elements starting r x `stride` elements into `bytes`.
struct RawRows {
    std::span<const std::byte> bytes;
    std::size_t stride = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
};

// Every stored height lies within this distance of 0.
inline constexpr std::int16_t kHeightLimit = 32766;

inline std::int16_t Limited(std::int32_t difference) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(difference, -kHeightLimit, kHeightLimit));
}

// Each type searches its lowest value in Wide, a type whose comparisons the
// compiler turns into whole vectors, and stores Height: the element less the
// lowest as the type's own arithmetic gives it, limited.
struct Int16Rules {
    using Element = std::int16_t;
    using Wide = std::int32_t;
    static constexpr Wide kStart = 32767;
    // A range wider than 32767 wraps, as 16-bit arithmetic does.
    static std::int16_t Height(Element v, Element lowest) {
        const auto difference =
            static_cast<std::int16_t>(static_cast<std::uint16_t>(v) - static_cast<std::uint16_t>(lowest));
        return std::clamp<std::int16_t>(difference, -kHeightLimit, kHeightLimit);
    }
};

struct UInt16Rules {
    using Element = std::uint16_t;
    using Wide = std::int32_t;
    static constexpr Wide kStart = 65535;
    static std::int16_t Height(Element v, Element lowest) {
        const auto difference = static_cast<std::uint16_t>(v - lowest);
        return static_cast<std::int16_t>(std::min<std::uint16_t>(difference, kHeightLimit));
    }
};

struct Int32Rules {
    using Element = std::int32_t;
    using Wide = std::int32_t;
    static constexpr Wide kStart = 2'000'000'000;
    // 32-bit arithmetic: a range wider than the type wraps instead of overflowing.
    static std::int16_t Height(Element v, Element lowest) {
        return Limited(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(v) - static_cast<std::uint32_t>(lowest)));
    }
};

struct UInt32Rules {
    using Element = std::uint32_t;
    using Wide = std::uint32_t;
    static constexpr Wide kStart = 4'294'967'295u;
    static std::int16_t Height(Element v, Element lowest) {
        return Limited(static_cast<std::int32_t>(v - lowest));
    }
};

struct Float32Rules {
    using Element = float;
    using Wide = float;
    // The largest finite value the search starts from, to the bit.
    static constexpr Wide kStart = std::bit_cast<float>(0x7F7FC99Eu);
    // Garbage (NaN, infinities) truncates safely: NaN to 0, the rest saturating.
    static std::int16_t Height(Element v, Element lowest) { return Limited(TruncateToInt32(v - lowest)); }
};

// The element that equals the missing value: a 16-bit element extended to
// 32 bits, a 32-bit element by its bits, a float by the value converted to
// float (so that 0 also matches -0.0). nullopt when no element can.
template <class Rules>
std::optional<typename Rules::Element> MissingElement(std::int32_t missingValue) {
    using Element = typename Rules::Element;
    if constexpr (sizeof(Element) == 2) {
        if (!std::in_range<Element>(missingValue)) return std::nullopt;
    }
    return static_cast<Element>(missingValue);
}

// Whether every row lies inside the bytes; an empty matrix reads nothing.
template <class Rules>
bool RowsFit(const RawRows& raw) {
    if (raw.rows <= 0 || raw.columns <= 0) return true;
    if (raw.stride < static_cast<std::size_t>(raw.columns)) return false;
    const std::size_t elements =
        static_cast<std::size_t>(raw.rows - 1) * raw.stride + static_cast<std::size_t>(raw.columns);
    return elements <= raw.bytes.size() / sizeof(typename Rules::Element);
}

template <class Rules>
typename Rules::Element LoadElement(const std::byte* row, std::size_t column) {
    typename Rules::Element element;
    std::memcpy(&element, row + column * sizeof element, sizeof element);
    return element;
}

template <class Rules>
const std::byte* RowStart(const RawRows& raw, std::int32_t row) {
    return raw.bytes.data() + static_cast<std::size_t>(row) * raw.stride * sizeof(typename Rules::Element);
}

// The lowest element of one row that is not missing, or the start value; a
// missing value of 0 does not hide the zeros. NaN never compares lower, so
// it never becomes the lowest.
template <class Rules>
typename Rules::Wide LowestInRow(const std::byte* row, std::size_t columns, typename Rules::Wide missing) {
    using Wide = typename Rules::Wide;
    Wide lowest = Rules::kStart;
    for (std::size_t c = 0; c < columns; ++c) {
        const Wide v = LoadElement<Rules>(row, c);
        const bool skipped = v == missing && v != 0;
        // The start value is never below the running lowest, so it stands in for a skipped element.
        lowest = std::min(lowest, skipped ? Rules::kStart : v);
    }
    return lowest;
}

// One row of heights, west to east; missing elements become 0.
template <class Rules, class IsMissing>
void ConvertRow(const std::byte* in, std::int16_t* out, std::size_t columns, typename Rules::Element lowest,
                std::int32_t columnOrder, IsMissing isMissing) {
    const auto height = [&](std::size_t c) {
        const auto v = LoadElement<Rules>(in, c);
        return isMissing(v) ? std::int16_t{0} : Rules::Height(v, lowest);
    };
    if (columnOrder == kEastToWest) {
        for (std::size_t c = 0; c < columns; ++c) out[columns - 1 - c] = height(c);
    } else {
        for (std::size_t c = 0; c < columns; ++c) out[c] = height(c);
    }
}

// Rows taken together as one part of the work on a team's threads.
inline constexpr std::int32_t kRowsPerPart = 64;

inline std::int32_t RowParts(std::int32_t rows) {
    return rows <= 0 ? 0 : (rows - 1) / kRowsPerPart + 1;
}

// The matrix store of the rows: the lowest valid element becomes 0, missing
// elements 0; row 0 of the store is the south edge and every row runs west
// to east. The rows are shared out in parts over `team`'s threads, if there
// is one. nullopt when the store cannot be allocated.
template <class Rules>
std::optional<GridStore> ConvertRows(const RawRows& raw, std::int32_t missingValue, std::int32_t columnOrder,
                                     std::int32_t rowOrder, WorkTeam* team = nullptr) {
    using Element = typename Rules::Element;
    using Wide = typename Rules::Wide;
    assert(RowsFit<Rules>(raw));
    const auto columns = static_cast<std::size_t>(raw.columns);
    const auto wideMissing = static_cast<Wide>(missingValue);
    const std::int32_t parts = RowParts(raw.rows);
    // In 64 bits: the end of the last part of 2^31 - 1 rows would overflow.
    const auto rowsOf = [&raw](std::int32_t part) {
        const std::int64_t first = std::int64_t{part} * kRowsPerPart;
        return std::pair{static_cast<std::int32_t>(first),
                         static_cast<std::int32_t>(std::min<std::int64_t>(raw.rows, first + kRowsPerPart))};
    };

    // The lowest of each part, then of the parts in order: a running minimum keeps the first of equal
    // values (0 before -0), in any grouping the same one as a single pass over the rows.
    std::vector<Wide> lowestOfPart(static_cast<std::size_t>(parts), Rules::kStart);
    RunParts(team, parts, [&](std::int32_t part, int) {
        Wide lowest = Rules::kStart;
        for (auto [r, end] = rowsOf(part); r < end; ++r) {
            lowest = std::min(lowest, LowestInRow<Rules>(RowStart<Rules>(raw, r), columns, wideMissing));
        }
        lowestOfPart[static_cast<std::size_t>(part)] = lowest;
    });
    Wide lowestWide = Rules::kStart;
    for (const Wide lowest : lowestOfPart) lowestWide = std::min(lowestWide, lowest);
    const auto lowest = static_cast<Element>(lowestWide);

    auto store = GridStore::Allocate(raw.rows, raw.columns);
    if (!store) return std::nullopt;
    const std::optional<Element> missing = MissingElement<Rules>(missingValue);
    RunParts(team, parts, [&](std::int32_t part, int) {
        for (auto [r, end] = rowsOf(part); r < end; ++r) {
            const std::byte* in = RowStart<Rules>(raw, r);
            std::int16_t* out = store->Line(rowOrder == kSouthToNorth ? r : raw.rows - 1 - r).data();
            // Two loops rather than one test per element that can never succeed.
            if (missing) {
                ConvertRow<Rules>(in, out, columns, lowest, columnOrder,
                                  [m = *missing](Element v) { return v == m; });
            } else {
                ConvertRow<Rules>(in, out, columns, lowest, columnOrder, [](Element) { return false; });
            }
        }
    });
    return store;
}

}  // namespace vorn::matrix
