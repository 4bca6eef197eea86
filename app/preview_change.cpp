/*
 * Decides whether the images on hand still fit the wanted preview. SnapshotOf gathers the wanted
 * values, PreviewUnchanged compares them with the recorded ones, and RecordPreview stores them
 * once a rebuild goes ahead.
 */
#include "app/preview_change.h"

namespace vorn {

// The comparison is exact, so the smallest change of an angle counts as a change.
bool SameSceneValues(const PreviewSnapshot& a, const PreviewSnapshot& b) {
    return a.tiltDegrees == b.tiltDegrees && a.vertMagPercent == b.vertMagPercent &&
           a.vertShiftLines == b.vertShiftLines && a.illumAzimuthRadians == b.illumAzimuthRadians &&
           a.illumElevationRadians == b.illumElevationRadians && a.terrainView == b.terrainView &&
           a.projection == b.projection && a.seaLevel == b.seaLevel && a.projectionSize == b.projectionSize &&
           a.altitude == b.altitude && a.frameCount == b.frameCount && a.currentFrame == b.currentFrame;
}

PreviewSnapshot SnapshotOf(const ProjectionParameters& parameters) {
    // The fields not set below keep their defaults, so a caller that wants a flyby frame has to
    // fill them in.
    PreviewSnapshot snapshot;
    snapshot.tiltDegrees = parameters.tiltDegrees;
    snapshot.vertMagPercent = parameters.vertMagPercent;
    snapshot.vertShiftLines = parameters.vertShiftLines;
    snapshot.illumAzimuthRadians = parameters.illumAzimuthRadians;
    snapshot.illumElevationRadians = parameters.illumElevationRadians;
    snapshot.terrainView = parameters.terrainView;
    snapshot.projection = parameters.projection;
    snapshot.seaLevel = parameters.seaLevel;
    snapshot.projectionSize = parameters.projectionSize;
    return snapshot;
}

// The view mode comes as its own argument; the one inside `wanted` is not looked at.
bool PreviewUnchanged(const Program& program, const PreviewSnapshot& wanted, ViewMode viewMode) {
    return !program.clientResized && program.stage != ProgramStage::OverheadMap &&
           SameSceneValues(wanted, program.previewSnapshot) && !program.sceneIncomplete &&
           viewMode == program.previewSnapshot.viewMode;
}

void RecordPreview(Program& program, const PreviewSnapshot& wanted) {
    // The view mode of the images drawn last is carried over, because `wanted` need not hold a
    // valid one yet.
    const ViewMode drawn = program.previewSnapshot.viewMode;
    program.previewSnapshot = wanted;
    program.previewSnapshot.viewMode = drawn;
    program.clientResized = false;
    // This reads the program's projection, not `wanted`, so the projection must already hold the
    // new values.
    program.frontFaceColour = FrontFaceColour(program.projection);
}

std::int32_t FrontFaceColour(const ProjectionParameters& parameters) {
    if (parameters.colourScale == kHeightScale || parameters.colourScale == kIllumScale) return 1;
    return parameters.terrainView == kIslandAndOcean ? 60 : 120;
}

}  // namespace vorn
