#include "app/worker_threads.h"

#include <algorithm>
#include <thread>

#include <sched.h>

namespace vorn {

namespace {

std::optional<int> chosen;

// The cores this process may run on: a container or `taskset` can allow fewer than the machine has,
// and more threads than those only take turns.
int CoresAllowed() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) return CPU_COUNT(&allowed);
    return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

int WorkerThreads() {
    if (chosen) return *chosen;
    return std::max(1, CoresAllowed());
}

void SetWorkerThreads(std::optional<int> threads) {
    chosen = threads ? std::optional<int>(std::max(1, *threads)) : std::nullopt;
}

std::unique_ptr<WorkTeam> MakeWorkTeam() {
    const int threads = WorkerThreads();
    return threads > 1 ? std::make_unique<WorkTeam>(threads) : nullptr;
}

}  // namespace vorn
