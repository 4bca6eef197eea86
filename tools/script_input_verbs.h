#pragma once

// The verbs by which a script does what a person does: menu items, keys, the
// mouse, scroll bars, the window's size, and the answers to the program's
// questions.

#include "tools/script_verbs.h"

namespace vorn::script {

void Command(ScriptContext& context, const ScriptLine& line);
void Key(ScriptContext& context, const ScriptLine& line);
void Mouse(ScriptContext& context, const ScriptLine& line);
void Scroll(ScriptContext& context, const ScriptLine& line);
void ScrollTo(ScriptContext& context, const ScriptLine& line);
void Place(ScriptContext& context, const ScriptLine& line);
void Resize(ScriptContext& context, const ScriptLine& line);
void Minimize(ScriptContext& context, const ScriptLine& line);
void Restore(ScriptContext& context, const ScriptLine& line);
void File(ScriptContext& context, const ScriptLine& line);
void Dialog(ScriptContext& context, const ScriptLine& line);
void Box(ScriptContext& context, const ScriptLine& line);
void Quit(ScriptContext& context, const ScriptLine& line);

}  // namespace vorn::script
