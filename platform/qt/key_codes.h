#pragma once

#include <optional>

namespace platform::qt {

// The virtual-key code a window message carries for a key of the toolkit;
// nullopt for keys the program cannot receive.
std::optional<int> VirtualKey(int qtKey);

// The request code a slider or scroll-bar action of the toolkit becomes (slider
// and scroll-bar requests share their codes); nullopt for drags, which are told apart.
std::optional<int> ScrollRequestCode(int action);

}  // namespace platform::qt
