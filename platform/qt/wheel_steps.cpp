#include "platform/qt/wheel_steps.h"

#include <cstdint>
#include <cstdlib>

namespace platform::qt {

namespace {

// `lines` line steps of the bar's message, positive towards the top or the left, then the end of scrolling.
void AddLines(std::vector<Message>& messages, std::uint32_t bar, int lines) {
    if (lines == 0) return;
    const int code = lines > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int step = 0; step < std::abs(lines); ++step) messages.push_back({bar, MAKEWPARAM(code, 0), 0});
    messages.push_back({bar, MAKEWPARAM(SB_ENDSCROLL, 0), 0});
}

}  // namespace

int WheelSteps::TakeLines(int& rest, std::int64_t angle) {
    // In 64 bits: two turns of the toolkit's whole range added cannot overflow.
    const std::int64_t total = rest + angle;
    const std::int64_t lines = total / kUnitsPerLine;
    rest = static_cast<int>(total % kUnitsPerLine);
    return static_cast<int>(lines);
}

std::vector<Message> WheelSteps::Turn(int angleX, int angleY, bool shift) {
    // Shift turns the wheel sideways, as desktops do; a sideways turn stays sideways.
    const int horizontal = TakeLines(restX_, shift ? std::int64_t{angleX} + angleY : angleX);
    const int vertical = shift ? 0 : TakeLines(restY_, angleY);
    std::vector<Message> messages;
    AddLines(messages, WM_HSCROLL, horizontal);
    AddLines(messages, WM_VSCROLL, vertical);
    return messages;
}

}  // namespace platform::qt
