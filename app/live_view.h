#pragma once

#include "app/program.h"

namespace vorn {

// Operation - Live View: opens the window, or closes it when it is open.
void ToggleLiveView(Program& program);

// Closes the Live View window and ends its worker; nothing when it is not open. A new load, flyby
// playback and shut-down close it.
void CloseLiveView(Program& program);

bool LiveViewShown(const Program& program);

// Asks the worker for the picture of the rectangle as it is now, unless nothing it depends on changed.
// Called after every drawing of the map overlay; does nothing unless the window is open on the map.
void RequestLivePicture(Program& program);

// The worker's notice: shows the newest finished picture.
void ShowLivePicture(Program& program);

// Waits for the worker to finish what was asked, then shows it (scripts and tests, which must see the
// picture of the last move).
void SettleLiveView(Program& program);

// The parameters the live picture uses from now on: the Projection Parameters dialog's confirmed values,
// or a new terrain's defaults with their radians.
void SetLiveParameters(Program& program, const ProjectionParameters& parameters);

}  // namespace vorn
