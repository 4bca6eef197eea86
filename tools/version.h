#pragma once

#include <string>

namespace vorn {

// "PROGRAM (Vorn) VERSION", the first line every program prints for --version; the number is the
// project's own, declared once in the build.
inline std::string VersionLine(const std::string& program) { return program + " (Vorn) " VORN_VERSION; }

}  // namespace vorn
