#pragma once

#include "app/program.h"
#include "platform/surface.h"

namespace vorn {

// Eye images composed onto the surface's top-left width x height by the view
// mode: an anaglyph is the left image with the right one ORed over it.
void ComposeEyes(const platform::Surface& left, const platform::Surface& right, ViewMode view,
                 platform::Surface& surface, int width, int height);

// Copies the program's scene images to the surface by its view mode, over the client area.
void CopySceneImages(const Program& program, platform::Surface& surface);

// The legend line, placed as on a client area of `client`: centred, at the top, or near the bottom
// of a flyby frame.
void DrawLegend(const Program& program, platform::Surface& surface, platform::Size client);

// Shows the scene on a surface (the window or a memory picture) with the legend line.
void PresentScene(Program& program, platform::Surface& surface);

}  // namespace vorn
