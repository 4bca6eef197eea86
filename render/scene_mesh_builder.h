#pragma once

#include <variant>

#include "base/work_team.h"
#include "render/scene_mesh.h"
#include "render/scene_mesh_inputs.h"

namespace vorn {

enum class SceneMeshError {
    NoTerrain,        // no live store to sample: nothing is built
    NotEnoughMemory,  // one of the five blocks could not be had; none is kept
};

// Samples the grid under the scene (or around the flyby camera), joins the samples into triangles,
// gives each a height band, scales, tilts and projects every vertex for both eyes and the centre,
// marks sea, lights the triangles, hides those facing away, and averages their colours into the
// vertices.
//
// Every picture is painted from this mesh, so its numbers must come out the same on every machine.
// The arithmetic is therefore fixed: every real quantity is a 32-bit float and the formulas are
// evaluated in the order they are written, each step between floats rounded to float. Decimal
// constants a float cannot hold (0.005, 0.01, 0.8, 1.2, the 0.2 of the facing test, pi/2 as
// 1.57079632675) are doubles: a step with one of them is done in double and rounded to float where
// its result is kept. Sines and cosines are taken in double from float angles and kept as floats.
// Degrees become radians through the float 57.29578. Reals become integers by truncation toward zero,
// saturating at the ends of the 32-bit range (a vertex at the eye's depth projects to huge values;
// the drawing rules then leave it out).
//
// A scene in which no sample falls inside the grid (for the flyby camera: no grid point under the
// swept squares) has no heights to measure; it is built flat at the base level, with lowest and
// highest 0, instead of from the start values of the search.
//
// `storage` is the previous preview's mesh, handed back so that its blocks are built over when they
// were made for the same N (fresh pages cost more than the build); otherwise they are freed before
// new ones are taken. The result is the same either way, and so it is with a team of threads, which share
// out the rows of each stage.
std::variant<SceneMesh, SceneMeshError> BuildSceneMesh(const SceneMeshInputs& inputs, SceneMesh storage = {},
                                                       WorkTeam* team = nullptr);

}  // namespace vorn
