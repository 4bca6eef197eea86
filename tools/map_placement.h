#pragma once

#include <optional>
#include <string>

#include "app/program.h"

namespace vorn {

// A grid point of the map: column from the west, row from the north.
struct MapPoint {
    int column = 0;
    int row = 0;
};

// The middle of the loaded terrain's grid.
MapPoint GridMiddle(const Program& program);

// Scrolls the map as a person drags the two thumbs, so that `point` comes as near the middle of the
// window as the scroll ranges allow. Nothing happens along an axis the map fits in.
void ScrollMapTo(Program& program, MapPoint point);

enum class MapTarget { Rectangle, Marker };

// Presses the left button on `point` as a person would: the scene rectangle's centre moves there, or
// the flyby marker is dragged from where it is drawn to there. An error text when the point is not on
// the map in the window (scroll to it first), or the marker is not there to be taken.
std::optional<std::string> PlaceOnMap(Program& program, MapTarget target, MapPoint point);

}  // namespace vorn
