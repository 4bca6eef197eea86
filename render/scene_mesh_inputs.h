#pragma once

#include <cstdint>
#include <span>

#include "map/scene_selection.h"
#include "platform/geometry.h"
#include "render/projection_parameters.h"
#include "terrain/elevation_grid.h"

namespace vorn {

// Where the scene is looked at from: the scene rectangle's centre (window pixels) and azimuth (degrees),
// or the camera of a flyby frame, whose truncated path point and heading take their place.
struct MeshCamera {
    platform::Point centre;
    float azimuth = 0.0f;
    friend bool operator==(const MeshCamera&, const MeshCamera&) = default;
};

// What only the flyby camera reads.
struct FlybyCameraInputs {
    std::int32_t altitude = 0;           // metres above the lowest height the flight overlooks
    std::span<const PointF> pathPoints;  // every frame's position, window coordinates
    platform::Point mapOrigin;           // where the map lay in the window when the path was placed
};

// Everything one mesh build reads; the view mode plays no part until drawing.
struct SceneMeshInputs {
    const ElevationGrid& grid;
    const TerrainInfo& terrain;
    const ProjectionParameters& parameters;  // the projection field chooses the camera
    std::int32_t frontFaceColour = 1;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::int32_t areaFactor = 1;  // 1 or 2
    platform::Point scroll{};     // the map's scroll position
    MeshCamera camera{};
    FlybyCameraInputs flyby{};  // read only by the flyby camera
};

}  // namespace vorn
