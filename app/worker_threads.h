#pragma once

#include <memory>
#include <optional>

#include "base/work_team.h"

namespace vorn {

// How many threads the long commands work on: every core unless a tool (the
// script driver, a benchmark) chose a number. The desktop program never does.
int WorkerThreads();
void SetWorkerThreads(std::optional<int> threads);

// A team of WorkerThreads() threads, the caller's among them; none when that is the caller alone.
std::unique_ptr<WorkTeam> MakeWorkTeam();

}  // namespace vorn
