#pragma once

#include <algorithm>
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
// The hand-over is the only shared state: the job, published with a new generation number the helpers
// wait on; one word with the job's number, its count of parts and the next part, from which a thread
// takes a part of the job under way only; and the count of parts done, which the caller waits on. A
// helper that wakes late finds nothing left to take, and the job does not wait for it.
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
        for (std::int32_t first = 0; first < parts; first += kMostParts) {
            firstPart_ = first;
            const std::int32_t count = std::min(parts - first, kMostParts);
            done_.store(0);
            claims_.store(Claims(++jobNumber_, count, 0), std::memory_order_release);
            generation_.fetch_add(1, std::memory_order_release);
            generation_.notify_all();
            TakeParts(0);
            for (std::int32_t done = done_.load(); done != count; done = done_.load()) done_.wait(done);
        }
    }

private:
    static constexpr std::int32_t kMostParts = 0xFFFF;

    static std::uint64_t Claims(std::uint32_t job, std::int32_t parts, std::int32_t next) {
        return std::uint64_t{job} << 32 | static_cast<std::uint64_t>(parts) << 16 |
               static_cast<std::uint64_t>(next);
    }

    void Help(int thread) {
        std::uint32_t seen = 0;
        while (true) {
            generation_.wait(seen, std::memory_order_acquire);
            seen = generation_.load(std::memory_order_acquire);
            if (stopping_.load()) return;
            TakeParts(thread);
        }
    }

    // The job's fields are read only with a part of it taken: the caller changes them only once every
    // part is done.
    void TakeParts(int thread) {
        std::uint64_t claims = claims_.load(std::memory_order_acquire);
        while (true) {
            const auto next = static_cast<std::int32_t>(claims & 0xFFFF);
            const auto parts = static_cast<std::int32_t>(claims >> 16 & 0xFFFF);
            if (next >= parts) return;
            if (!claims_.compare_exchange_weak(claims, claims + 1, std::memory_order_acq_rel,
                                               std::memory_order_acquire)) {
                continue;
            }
            call_(job_, firstPart_ + next, thread);
            if (done_.fetch_add(1) + 1 == parts) done_.notify_all();
            claims = claims_.load(std::memory_order_acquire);
        }
    }

    // Written by Run before the job's claims are published.
    const void* job_ = nullptr;
    void (*call_)(const void* job, std::int32_t part, int thread) = nullptr;
    std::int32_t firstPart_ = 0;
    std::uint32_t jobNumber_ = 0;  // the caller's alone

    std::atomic<std::uint32_t> generation_{0};
    std::atomic<std::uint64_t> claims_{0};
    std::atomic<std::int32_t> done_{0};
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
