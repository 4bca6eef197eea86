#pragma once

#include "app/program.h"
#include "platform/dialog.h"
#include "platform/geometry.h"

namespace vorn {

// Where a dialog of the template's size stands when centred on the screen
// (each coordinate 0 when it would be negative). Dialog units are a quarter
// of the average character width and an eighth of its height.
platform::Point DialogCentredOnScreen(const platform::DialogTemplate& source, const WindowMetrics& main);

}  // namespace vorn
