#pragma once

#include <string>

#include "terrain/chart_header.h"

// The values behind the "DCW Scene Coordinates" dialog: two scroll bars,
// one across the chart's latitudes and one across its longitudes, each in
// steps of one hundredth of the chart.
namespace vorn {

inline constexpr int kSceneBarFirst = 0;
inline constexpr int kSceneBarLast = 100;
// The dialog always opens on the middle of the chart.
inline constexpr int kSceneBarStart = 50;

// Where a bar stands after a request (an SB_ code): a line moves it by
// one, a page by ten, a thumb position puts it at `thumbPosition`; it
// stays within the bar. Every other request leaves it where it is.
int SceneBarPosition(int current, int request, int thumbPosition);

// The latitude and longitude a bar position stands for.
float SceneLatitude(const ChartDescription& chart, int position);
float SceneLongitude(const ChartDescription& chart, int position);

// A latitude or longitude as the dialog's read-only edits show it: one
// decimal, left-aligned in six characters, and a blank.
std::string SceneCoordinateText(float degrees);

}  // namespace vorn
