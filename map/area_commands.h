#pragma once

#include <cstdint>

namespace vorn {

struct Program;

// "&Overhead Map": back to the map drawn last, out of flyby selection, without drawing it again.
void ReturnToOverheadMap(Program& program);

// "&1X Area" (area factor 1) and "&4X Area" (2, each side doubled): the map with a scene rectangle of
// that size, and the Scale window showing its width.
void ChooseSceneArea(Program& program, std::int32_t areaFactor);

}  // namespace vorn
