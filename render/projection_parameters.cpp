/*
 * Copies chosen settings from a freshly built record, so their defaults are kept in one place, the
 * member initialisers.
 */
#include "render/projection_parameters.h"

namespace vorn {

void ResetProjectionForLoad(ProjectionParameters& parameters) {
    const ProjectionParameters defaults;
    parameters.vertMagPercent = defaults.vertMagPercent;
    parameters.tiltDegrees = defaults.tiltDegrees;
    parameters.illumAzimuthDegrees = defaults.illumAzimuthDegrees;
    parameters.illumElevationDegrees = defaults.illumElevationDegrees;
    parameters.vertShiftLines = defaults.vertShiftLines;
    parameters.projection = defaults.projection;
    parameters.terrainView = defaults.terrainView;
    // A load starts at 2, not at the record's own default of 0.
    parameters.seaLevel = 2;
}

}  // namespace vorn
