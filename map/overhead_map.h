#pragma once

namespace vorn {

struct Program;

// Command 21, sent by every reader after a load: builds the map bitmap, draws the whole terrain into it
// column by column, places the scene rectangle and opens the Scale window.
void ShowOverheadMap(Program& program);

// Draws the map bitmap while the window watches the map grow from west to east; Stop Operation ends it
// early, leaving the rest in the background colour.
void RenderOverheadMap(Program& program);

}  // namespace vorn
