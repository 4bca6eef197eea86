#pragma once

#include <cstdint>
#include <vector>

#include "platform/message.h"

namespace platform::qt {

// Turns wheel and touchpad turns into the scroll requests of the window's own
// bars: one line step for every 120 units of angle, the rest kept for the
// next turn so that the small steps of a touchpad add up. Shift, or a
// sideways turn, scrolls horizontally.
class WheelSteps {
public:
    // The messages for one turn; `angleX` and `angleY` as the toolkit gives
    // them (positive: left, or away from the person).
    std::vector<Message> Turn(int angleX, int angleY, bool shift);

private:
    static constexpr int kUnitsPerLine = 120;

    // Whole lines in `rest` plus `angle`; the remainder stays in `rest`.
    static int TakeLines(int& rest, std::int64_t angle);

    int restX_ = 0;
    int restY_ = 0;
};

}  // namespace platform::qt
