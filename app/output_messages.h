#pragma once

#include "flyby/flyby_file.h"
#include "flyby/flyby_writer.h"
#include "platform/safe_write.h"

namespace vorn {

// The program's message for each reason a file could not be read or written.
const char* MessageOf(FlybyError error);
const char* MessageOf(OutputError error);
const char* MessageOf(platform::WriteError error);

}  // namespace vorn
