#include "app/live_worker.h"

#include <utility>

namespace vorn {

namespace {

std::atomic<int> threadsRunning{0};

}  // namespace

LiveWorker::LiveWorker(std::function<void()> wake, Gate gate)
    : wake_(std::move(wake)), gate_(std::move(gate)) {
    // Counted from here to the end of Run, so that a worker that exists is always counted.
    ++threadsRunning;
    thread_ = std::thread([this] { Run(); });
}

LiveWorker::~LiveWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_.store(true);
        waiting_.reset();
    }
    changed_.notify_all();
    thread_.join();
}

void LiveWorker::Submit(LiveRequest request) {
    {
        const std::lock_guard lock(mutex_);
        waiting_ = std::move(request);
    }
    changed_.notify_all();
}

std::optional<LivePicture> LiveWorker::TakePicture() {
    const std::lock_guard lock(mutex_);
    return std::exchange(finished_, std::nullopt);
}

void LiveWorker::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !waiting_ && !painting_; });
}

int LiveWorker::ThreadsRunning() {
    return threadsRunning.load();
}

void LiveWorker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return waiting_.has_value() || stopping_.load(); });
        if (stopping_.load()) break;
        LiveRequest request = std::move(*waiting_);
        waiting_.reset();
        painting_ = true;
        lock.unlock();

        if (gate_) gate_(request.sequence);
        std::optional<LivePicture> picture = RenderLivePicture(request, workspace_, stopping_);

        lock.lock();
        if (picture && !stopping_.load()) {
            finished_ = std::move(picture);
            // The window takes the picture when its loop comes round; it never waits for this thread.
            // Told before the worker counts as idle, so whoever waited for that finds the notice there.
            wake_();
        }
        painting_ = false;
        changed_.notify_all();
    }
    lock.unlock();
    --threadsRunning;
}

}  // namespace vorn
