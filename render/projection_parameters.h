#pragma once

#include <cstdint>
#include <string>

#include "map/scene_palette.h"

namespace vorn {

enum TerrainView : int { kMountainAndPlain = 1015, kIslandAndOcean = 1016 };
enum Projection : int { kForeground = 114, kBackground = 115, kFlybyCamera = 103 };
enum ProjectionSize : int { kSize480x360 = 1041, kSize640x480 = 1042, kSize800x600 = 1045 };

// Which eye image a drawing produces and how the two images are shown.
enum class ViewMode : std::uint8_t { Anaglyph = 0, RightEye = 1, LeftEye = 2, Centre = 3 };

// The settings of every 3D picture of the loaded terrain. The values a record starts with are the
// defaults that a load and a new map go back to.
struct ProjectionParameters {
    std::string legend;  // at most 79 characters
    std::int32_t tiltDegrees = 26;
    std::int32_t vertMagPercent = 100;
    std::int32_t vertShiftLines = 0;
    std::int32_t illumAzimuthDegrees = 240;
    std::int32_t illumElevationDegrees = 60;
    float illumAzimuthRadians = 0.0f;
    float illumElevationRadians = 0.0f;
    int colourScale = kHeightScale;
    int terrainView = kMountainAndPlain;
    std::int32_t seaLevel = 0;
    int projection = kForeground;
    int projectionSize = kSize480x360;
};

inline constexpr std::size_t kLegendCapacity = 79;

// The values the scene images were last built with: a preview that finds them unchanged only presents the
// images again. Zeroed at start, so the first preview always builds.
struct PreviewSnapshot {
    std::int32_t tiltDegrees = 0;
    std::int32_t vertMagPercent = 0;
    std::int32_t vertShiftLines = 0;
    float illumAzimuthRadians = 0.0f;
    float illumElevationRadians = 0.0f;
    int terrainView = 0;
    int projection = 0;
    std::int32_t seaLevel = 0;
    int projectionSize = 0;
    ViewMode viewMode = ViewMode::Anaglyph;
    // A flyby preview's own three.
    std::int32_t altitude = 0;
    std::int32_t frameCount = 0;
    std::int32_t currentFrame = 0;
};

// What every terrain reader sets before it reads; the colour scale, the
// radians and the projection size stay as they were.
void ResetProjectionForLoad(ProjectionParameters& parameters);

}  // namespace vorn
