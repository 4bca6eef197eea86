#pragma once

#include <string>
#include <vector>

#include "platform/geometry.h"

namespace vorn {

struct Program;

// One piece of the readout and where its top-left corner goes in the window.
struct ReadoutText {
    platform::Point at;
    std::string text;
    friend bool operator==(const ReadoutText&, const ReadoutText&) = default;
};

// Where the map point under `centre` lies on the ground, in degrees or kilometres by the kind of terrain:
// the title, then the two values. Empty for a terrain whose ground units have no readout.
std::vector<ReadoutText> PositionReadout(const Program& program, platform::Point centre);

// Writes the readout white on black in the bottom-right corner of the window.
void DrawPositionReadout(Program& program, platform::Point centre);

}  // namespace vorn
