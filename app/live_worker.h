#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "app/live_picture.h"

namespace vorn {

// One thread that paints live pictures, newest request first: a request handed in while another waits
// replaces it, so the pictures in between are never made. The program never waits for it; the request
// and the finished picture change hands under the one lock, and `wake` (called on the worker thread)
// tells the window a picture is ready to be taken.
class LiveWorker {
public:
    // Called on the worker thread before each request is painted, with its sequence number; tests use it
    // to hold the worker until they let it go.
    using Gate = std::function<void(std::uint64_t sequence)>;

    LiveWorker(std::function<void()> wake, Gate gate = {});
    LiveWorker(const LiveWorker&) = delete;
    LiveWorker& operator=(const LiveWorker&) = delete;
    // Stops a rendering under way at its next pixel and waits for the thread to end.
    ~LiveWorker();

    void Submit(LiveRequest request);
    // The newest finished picture, once.
    std::optional<LivePicture> TakePicture();
    // Blocks until nothing waits and nothing is being painted (for scripts and tests that must see the
    // picture of the last request).
    void WaitUntilIdle();

    // Worker threads alive in the process.
    static int ThreadsRunning();

private:
    void Run();

    const std::function<void()> wake_;
    const Gate gate_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<LiveRequest> waiting_;
    std::optional<LivePicture> finished_;
    bool painting_ = false;
    std::atomic<bool> stopping_{false};
    LiveWorkspace workspace_;  // the worker thread's alone
    std::thread thread_;
};

}  // namespace vorn
