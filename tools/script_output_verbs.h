#pragma once

// The verbs by which a script looks at the program: the state it prints, and
// the pictures, heights, meshes and animations it saves.

#include "tools/script_verbs.h"

namespace vorn::script {

// The objects of print.
void PrintMenus(ScriptContext& context, const ScriptLine& line);
void PrintStage(ScriptContext& context, const ScriptLine& line);
void PrintTitle(ScriptContext& context, const ScriptLine& line);
void PrintClient(ScriptContext& context, const ScriptLine& line);
void PrintSelection(ScriptContext& context, const ScriptLine& line);
void PrintFlyby(ScriptContext& context, const ScriptLine& line);
void PrintScene(ScriptContext& context, const ScriptLine& line);
void PrintPalette(ScriptContext& context, const ScriptLine& line);

void SaveWindow(ScriptContext& context, const ScriptLine& line);
void SaveGrid(ScriptContext& context, const ScriptLine& line);
void SaveMesh(ScriptContext& context, const ScriptLine& line);
void ExportGif(ScriptContext& context, const ScriptLine& line);

}  // namespace vorn::script
