#pragma once

#include <optional>

namespace vorn {

// How many threads the long commands work on: every core unless a tool (the
// script driver, a benchmark) chose a number. The desktop program never does.
int WorkerThreads();
void SetWorkerThreads(std::optional<int> threads);

}  // namespace vorn
