#include "app/worker_threads.h"

#include <algorithm>
#include <thread>

namespace vorn {

namespace {

std::optional<int> chosen;

}  // namespace

int WorkerThreads() {
    if (chosen) return *chosen;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void SetWorkerThreads(std::optional<int> threads) {
    chosen = threads ? std::optional<int>(std::max(1, *threads)) : std::nullopt;
}

}  // namespace vorn
