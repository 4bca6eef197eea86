#pragma once

#include <optional>

namespace platform::qt {

// The virtual-key code a window message carries for a key of the toolkit;
// nullopt for keys the program cannot receive.
std::optional<int> VirtualKey(int qtKey);

}  // namespace platform::qt
