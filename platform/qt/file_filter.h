#pragma once

#include <QStringList>
#include <string>

namespace platform::qt {

// The name filters of a file dialog from the program's filter text: pairs of
// description and pattern list ("*.dem;*.DEM"), each ended by a NUL, the list
// by an empty description. Each becomes "description (patterns)"; "*.*" means
// every file. A text without its closing NULs still gives its whole pairs.
QStringList NameFilters(const std::string& filter);

}  // namespace platform::qt
