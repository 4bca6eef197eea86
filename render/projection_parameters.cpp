#include "render/projection_parameters.h"

namespace vorn {

void ResetProjectionForLoad(ProjectionParameters& parameters) {
    parameters.vertMagPercent = 100;
    parameters.tiltDegrees = 26;
    parameters.illumAzimuthDegrees = 240;
    parameters.illumElevationDegrees = 60;
    parameters.vertShiftLines = 0;
    parameters.projection = kForeground;
    parameters.terrainView = kMountainAndPlain;
    parameters.seaLevel = 2;
}

}  // namespace vorn
