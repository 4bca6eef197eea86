#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <semaphore>
#include <stop_token>
#include <thread>
#include <variant>
#include <vector>

namespace vorn {

// Items 1..count worked out on worker threads, a few ahead of the one the
// caller takes next, and handed to the caller in order. The work is a pure
// function of the item number: it reads only what it was given, writes only
// its result and the scratch of the thread that runs it (memory kept from one
// item to the next), and gives up early once its stop token asks it to.
//
// The hand-over is the only shared state: one promise per item, a counter of
// the next item to start, a count of the results that may wait untaken, and
// the memory of taken results the caller hands back (`Spare`) for later items
// to build over instead of asking the system for fresh memory every time.
template <class Result, class Scratch, class Spare = std::monostate>
class InOrderWork {
public:
    using Work = std::function<Result(std::int32_t item, std::stop_token stop, Scratch& scratch)>;

    // `threads` workers (at least one); at most `ahead` results wait untaken.
    InOrderWork(std::int32_t count, int threads, int ahead, Work work)
        : work_(std::move(work)), promises_(static_cast<std::size_t>(std::max(count, 0))), room_(ahead) {
        futures_.reserve(promises_.size());
        for (auto& promise : promises_) futures_.push_back(promise.get_future());
        for (int t = 0; t < std::max(threads, 1); ++t) {
            workers_.emplace_back([this](std::stop_token stop) { Run(stop); });
        }
    }

    InOrderWork(const InOrderWork&) = delete;
    InOrderWork& operator=(const InOrderWork&) = delete;

    // Items not yet taken are abandoned: their work is asked to stop and the
    // workers are joined.
    ~InOrderWork() {
        for (auto& worker : workers_) worker.request_stop();
        room_.release(static_cast<std::ptrdiff_t>(workers_.size()));
        workers_.clear();
    }

    // Waits for the result of `item` (1-based; each item taken once, in order).
    Result Take(std::int32_t item) {
        Result result = futures_[static_cast<std::size_t>(item - 1)].get();
        room_.release();
        return result;
    }

    // Memory the caller is done with, for a later item to build over.
    void HandBack(Spare spare) {
        const std::lock_guard lock(sparesMutex_);
        spares_.push_back(std::move(spare));
    }

    // For the work: memory handed back, or an empty Spare when there is none.
    Spare TakeSpare() {
        const std::lock_guard lock(sparesMutex_);
        if (spares_.empty()) return Spare{};
        Spare spare = std::move(spares_.back());
        spares_.pop_back();
        return spare;
    }

private:
    void Run(std::stop_token stop) {
        Scratch scratch;
        while (!stop.stop_requested()) {
            room_.acquire();
            if (stop.stop_requested()) return;
            const std::size_t index = next_.fetch_add(1);
            if (index >= promises_.size()) return;
            try {
                promises_[index].set_value(work_(static_cast<std::int32_t>(index + 1), stop, scratch));
            } catch (...) {
                promises_[index].set_exception(std::current_exception());
            }
        }
    }

    Work work_;
    std::vector<std::promise<Result>> promises_;
    std::vector<std::future<Result>> futures_;
    std::atomic<std::size_t> next_{0};
    std::counting_semaphore<> room_;
    std::mutex sparesMutex_;
    std::vector<Spare> spares_;
    std::vector<std::jthread> workers_;  // last: joined before the rest goes
};

}  // namespace vorn
