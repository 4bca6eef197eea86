/*
 * Works out where the map point under the window's centre lies and lays it out as three pieces of
 * text. PositionReadout turns window pixels into a fractional map column and row, ReadPosition
 * picks the formula for the kind of terrain, and the result comes back as a Reading whose texts
 * are already formatted. A terrain with no readout travels as nullopt through the readers and ends
 * as an empty list. Rows count down from the north edge, so latitudes and Y values fall as the row
 * grows.
 */
#include "map/position_readout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "base/numbers.h"

namespace vorn {

namespace {

constexpr float kDegreesPerArcSecond = 0.00027777778f;
constexpr float kKilometresPerMetre = 0.001f;
constexpr std::int32_t kGroundUnitsMetres = 2;
constexpr std::int32_t kGroundUnitsArcSeconds = 3;

constexpr const char* kDegreesTitle = "Position (degrees)";
constexpr const char* kKilometresTitle = "Position (kmeters)";

// What the readout says, with the second value's column in character widths from the right edge.
struct Reading {
    const char* title;
    std::string first;
    std::string second;
    int secondColumn;
};

// A number left-aligned in six places, then its letter: the values keep their place as they change.
std::string Value(float value, int decimals, char letter) {
    char text[64];
    // The padding is a minimum width: 12.5 with N gives "12.50 N ", eight characters, while
    // 1234.56 takes seven places and pushes its letter one to the right.
    std::snprintf(text, sizeof text, "%-6.*f%c ", decimals, static_cast<double>(value), letter);
    return text;
}

std::string Latitude(float latitude) {
    // The sign moves into the letter, so -12.5 reads "12.50 S".
    return latitude < 0.0f ? Value(-latitude, 2, 'S') : Value(latitude, 2, 'N');
}

// West longitudes are shown positive and east ones as 360 minus their value.
float WestLongitude(float longitude) {
    // The input counts degrees west. One turn at most is added or taken off: 10 degrees east
    // arrives as -10 and becomes 350.
    if (longitude > 360.0f) longitude -= 360.0f;
    if (longitude < 0.0f) longitude += 360.0f;
    return longitude;
}

std::optional<Reading> ReadDem(const TerrainInfo& terrain, float column, float row) {
    if (terrain.groundUnitsCode == kGroundUnitsArcSeconds) {
        const float latitude = (terrain.northEdge - row * terrain.yResolution) * kDegreesPerArcSecond;
        // The edges are in arc seconds with east positive, and the minus sign turns that to west
        // positive. A west edge of -432000 with column 100 at 3 arc seconds gives 431700 / 3600,
        // or 119.92 W.
        const float longitude = -(terrain.westEdge + column * terrain.xResolution) * kDegreesPerArcSecond;
        return Reading{kDegreesTitle, Latitude(latitude), Value(WestLongitude(longitude), 2, 'W'), 12};
    }
    if (terrain.groundUnitsCode == kGroundUnitsMetres) {
        const float kilometres = terrain.horizontalUnitMetres * kKilometresPerMetre;
        const float x = column * terrain.xResolution * kilometres;
        // Y is measured upward from the bottom edge, hence the row is taken from the row count.
        const float y = (terrain.rowsExact - row) * terrain.yResolution * kilometres;
        return Reading{kKilometresTitle, Value(x, 2, 'X'), Value(y, 2, 'Y'), 11};
    }
    // Feet and radians have no readout.
    return std::nullopt;
}

Reading ReadMars(const ElevationGrid& grid, const TerrainInfo& terrain, float column, float row) {
    const float latitude = terrain.maximumLatitude - row / terrain.mapResolution;
    const float cosLatitude = std::cos(Radians(latitude));
    // Columns are counted from the middle one, and those left of it lie west. A degree of
    // longitude narrows with the cosine: at latitude 60 and 64 pixels per degree, 64 columns span
    // 2 degrees. The test avoids a division by a cosine of exactly zero.
    const float longitude = cosLatitude == 0.0f
                                ? 0.0f
                                : (grid.columns * 0.5f - column) / (cosLatitude * terrain.mapResolution) +
                                      terrain.centreLongitude;
    return Reading{kDegreesTitle, Latitude(latitude), Value(WestLongitude(longitude), 2, 'W'), 12};
}

Reading ReadMatrix(const ElevationGrid& grid, const TerrainInfo& terrain, float column, float row) {
    // One factor serves both axes: a spacing of 30 with a unit of 1 metre gives 0.03 km, so column
    // 100 reads 3.0 X.
    const float kilometres = terrain.gridSpacing * terrain.horizontalUnitMetres * kKilometresPerMetre;
    return Reading{kKilometresTitle, Value(column * kilometres, 1, 'X'),
                   Value((grid.rows - row) * kilometres, 1, 'Y'), 11};
}

Reading ReadChart(const ElevationGrid& grid, const TerrainInfo& terrain, float column, float row) {
    const float latitude = terrain.topLatitude - row * terrain.latitudeStep;
    const float cosLatitude = std::cos(Radians(latitude));
    float longitude = cosLatitude == 0.0f
                          ? 0.0f
                          : (grid.columns * 0.5f - column) / cosLatitude * terrain.longitudeStep -
                                terrain.referenceLongitude;
    // Only values above 360 are brought back a turn, since a negative longitude is printed as
    // east: -20 reads 20.00 E.
    if (longitude > 360.0f) longitude -= 360.0f;
    const std::string second = longitude >= 0.0f ? Value(longitude, 2, 'W') : Value(-longitude, 2, 'E');
    return Reading{kDegreesTitle, Latitude(latitude), second, 12};
}

std::optional<Reading> ReadPosition(const ElevationGrid& grid, const TerrainInfo& terrain, float column,
                                    float row) {
    switch (grid.sourceKind) {
        case SourceKind::UsgsDem:
            return ReadDem(terrain, column, row);
        case SourceKind::MarsDtm:
            return ReadMars(grid, terrain, column, row);
        case SourceKind::DataMatrix:
        case SourceKind::Raster:
            return ReadMatrix(grid, terrain, column, row);
        case SourceKind::DcwChart:
            return ReadChart(grid, terrain, column, row);
    }
    return std::nullopt;
}

}  // namespace

std::vector<ReadoutText> PositionReadout(const ElevationGrid& grid, const TerrainInfo& terrain,
                                         const MapView& view, platform::Size client, platform::Size character,
                                         platform::Point centre) {
    // The map point under the centre, with the map's origin kept unrounded.
    const float originX = std::max(0.0f, (client.width - grid.columns) * 0.5f);
    const float originY = std::max(0.0f, (client.height - grid.rows) * 0.5f);
    // A map narrower than the window is centred, a wider one starts at 0. With a client width of
    // 800 and 600 columns the origin is 100, so x 250 unscrolled is column 150.
    const float column = centre.x - originX + view.scrollX;
    const float row = centre.y - originY + view.scrollY;

    const std::optional<Reading> reading = ReadPosition(grid, terrain, column, row);
    if (!reading) return {};
    const int left = client.width - 20 * character.width;
    // The title goes below the values: at a character height of 16 they start 64 pixels above the
    // bottom edge and the title 40.
    const int top = client.height - 4 * character.height;
    return {{{left, top + (3 * character.height) / 2}, reading->title},
            {{left, top}, reading->first},
            {{client.width - reading->secondColumn * character.width, top}, reading->second}};
}

}  // namespace vorn
