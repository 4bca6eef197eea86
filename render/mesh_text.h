#pragma once

#include <ostream>

#include "render/scene_mesh.h"

namespace vorn {

// The mesh as text, for tests and outside tools: a head line
//   mesh N STEP A E F HEIGHTSCALE LOWEST HIGHEST
// then N*N lines "v X Y Z S" (the vertex floats), 2*(N-1)^2 lines "t V0 V1 V2 COLOUR NUMBER BAND SEA",
// N*N lines "p XR XL Y COLOUR" (both eyes) and N*N lines "c XR XL Y COLOUR" (the centre view).
// Reals are written with %.9g, enough to read every float back exactly. False, with nothing written,
// when the blocks do not hold a whole mesh.
bool WriteMeshText(std::ostream& out, const SceneMesh& mesh);

}  // namespace vorn
