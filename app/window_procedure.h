#pragma once

#include "app/program.h"
#include "platform/message.h"

namespace vorn {

// Every message of the main window arrives here.
platform::LRESULT MainWindowProcedure(Program& program, const platform::Message& message);

}  // namespace vorn
