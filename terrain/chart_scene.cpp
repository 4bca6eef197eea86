/*
 * Turns scroll bar requests into positions from 0 to 100, and positions into degrees and display
 * text. A dialog passes the position from SceneBarPosition to SceneLatitude or SceneLongitude, and
 * that result to SceneCoordinateText. The functions keep no state, so the caller holds each bar's
 * position.
 */
#include "terrain/chart_scene.h"

#include <algorithm>

#include "platform/message.h"
#include "terrain/text_format.h"

namespace vorn {

namespace {

constexpr int kLineStep = 1;
constexpr int kPageStep = 10;

// The edge plus the bar's share of the way to the other edge, worked in double as the program always has.
float Along(float from, float to, int position) {
    // From 20 to 60, position 25 gives 20 + 0.25 * 40 = 30; position 0 gives the first edge
    // exactly.
    return static_cast<float>(from + position * 0.01 * static_cast<double>(to - from));
}

}  // namespace

int SceneBarPosition(int current, int request, int thumbPosition) {
    int position = current;
    switch (request) {
        case platform::SB_LINEUP:
            position = current - kLineStep;
            break;
        case platform::SB_LINEDOWN:
            position = current + kLineStep;
            break;
        case platform::SB_PAGEUP:
            position = current - kPageStep;
            break;
        case platform::SB_PAGEDOWN:
            position = current + kPageStep;
            break;
        case platform::SB_THUMBPOSITION:
            position = thumbPosition;
            break;
        default:
            break;
    }
    // Clamping once here covers the thumb as well as the steps: a page down from 95 gives 105,
    // then 100.
    return std::clamp(position, kSceneBarFirst, kSceneBarLast);
}

float SceneLatitude(const ChartDescription& chart, int position) {
    return Along(chart.southEdge, chart.northEdge, position);
}

float SceneLongitude(const ChartDescription& chart, int position) {
    return Along(chart.westEdge, chart.eastEdge, position);
}

std::string SceneCoordinateText(float degrees) {
    return FixedText(degrees, 1, 6) + ' ';
}

}  // namespace vorn
