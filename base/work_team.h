#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace vorn {

// Threads kept for jobs shared out in parts: Run hands a job's parts to whichever of the team's threads
// (the caller's among them) is free and returns once all are done; between jobs the helpers sleep. A job
// is a pure function of its part: `work(part, thread)` writes only its part's output and the scratch of
// `thread` (0..Threads() - 1).
//
// The hand-over is the only shared state: the job and its number of parts, published with a new
// generation number the helpers wait on, the counter of the next part, and the count of helpers still
// in the job, which the caller waits on.
class WorkTeam {
public:
    explicit WorkTeam(int threads) {
        for (int thread = 1; thread < threads; ++thread)
            helpers_.emplace_back([this, thread] { Help(thread); });
    }
    WorkTeam(const WorkTeam&) = delete;
    WorkTeam& operator=(const WorkTeam&) = delete;
    ~WorkTeam() {
        stopping_.store(true);
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        for (std::thread& helper : helpers_) helper.join();
    }

    int Threads() const { return static_cast<int>(helpers_.size()) + 1; }

    template <class Work>
    void Run(std::int32_t parts, const Work& work) {
        job_ = &work;
        call_ = [](const void* job, std::int32_t part, int thread) {
            (*static_cast<const Work*>(job))(part, thread);
        };
        parts_ = parts;
        next_.store(0);
        inJob_.store(static_cast<std::int32_t>(helpers_.size()));
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        TakeParts(0);
        for (std::int32_t left = inJob_.load(); left != 0; left = inJob_.load()) inJob_.wait(left);
    }

private:
    void Help(int thread) {
        std::uint32_t seen = 0;
        while (true) {
            generation_.wait(seen, std::memory_order_acquire);
            seen = generation_.load(std::memory_order_acquire);
            if (stopping_.load()) return;
            TakeParts(thread);
            if (inJob_.fetch_sub(1) == 1) inJob_.notify_one();
        }
    }

    void TakeParts(int thread) {
        for (std::int32_t part = next_++; part < parts_; part = next_++) call_(job_, part, thread);
    }

    // Written by Run before the generation changes, read by the helpers after they see it change.
    const void* job_ = nullptr;
    void (*call_)(const void* job, std::int32_t part, int thread) = nullptr;
    std::int32_t parts_ = 0;

    std::atomic<std::uint32_t> generation_{0};
    std::atomic<std::int32_t> next_{0};
    std::atomic<std::int32_t> inJob_{0};
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> helpers_;
};

// A job's parts on the team, or one after another on the caller's thread without one.
template <class Work>
void RunParts(WorkTeam* team, std::int32_t parts, const Work& work) {
    if (team != nullptr) {
        team->Run(parts, work);
        return;
    }
    for (std::int32_t part = 0; part < parts; ++part) work(part, 0);
}

inline int TeamThreads(const WorkTeam* team) {
    return team != nullptr ? team->Threads() : 1;
}

}  // namespace vorn
