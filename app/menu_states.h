#pragma once

#include <cstdint>

#include "app/program.h"

namespace vorn {

// Each routine sets the menus for one moment of the work flow. An item a routine leaves out keeps the
// state an earlier routine gave it, so the order in which they run matters.

// Nothing loaded yet: only Open, Exit, Open Flyby, What Next? and About are usable; "&1X Area" is checked.
void SetStartUpMenus(Program& program);

// While the map or the wireframe is drawn: only Stop Operation, What Next? and About stay usable, and the
// window cannot be closed.
void SetBusyMenus(Program& program);

// The overhead map is shown, for choosing a scene or, in flyby selection, a flyby path.
void SetMapMenus(Program& program);

// The wireframe is shown: the ray traces that suit the flyby selection and the colour scale become usable.
void SetWireframeMenus(Program& program);

// While a scene or a flyby frame is ray traced; Play Flyby keeps its state.
void SetRayTraceBusyMenus(Program& program);

// A ray-traced picture is shown; tracing again needs a new preview first.
void SetRayTraceDoneMenus(Program& program);

// While a flyby file plays: only Exit and the close box keep their state.
void SetPlaybackMenus(Program& program);
// The file chosen for playback was no flyby file: Open and Open Flyby come back.
void SetPlaybackRefusedMenus(Program& program);
// The playback has ended: Open, Open Flyby and Play Flyby come back.
void SetPlaybackDoneMenus(Program& program);

// Checks "&1X Area" for area factor 1 and "&4X Area" for area factor 2, and unchecks the other.
void CheckAreaMenus(Program& program, std::int32_t areaFactor);

}  // namespace vorn
