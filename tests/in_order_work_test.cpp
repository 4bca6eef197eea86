// The hand-over of work done on several threads: results come to the caller in
// order whatever thread made them, untaken work is abandoned without waiting
// for it, and memory handed back reaches the work once and only once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <stop_token>
#include <thread>
#include <vector>

#include "base/in_order_work.h"

namespace vorn {
namespace {

struct Made {
    std::int32_t item = 0;
    std::uint64_t value = 0;
    std::vector<std::int32_t> spare;  // what the work was handed back, if anything
};

struct Count {
    std::int32_t items = 0;
};

// Some work that takes a while and depends on the item alone.
std::uint64_t Value(std::int32_t item) {
    auto value = static_cast<std::uint64_t>(item);
    for (int i = 0; i < 1000; ++i) value = value * 6364136223846793005u + 1442695040888963407u;
    return value;
}

TEST(InOrderWork, ResultsComeInOrderOnAnyNumberOfThreads) {
    const int all = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    for (const int threads : {1, 2, all}) {
        for (const int ahead : {1, threads + 1}) {
            InOrderWork<Made, Count> work(200, threads, ahead,
                                          [](std::int32_t item, std::stop_token, Count& count) {
                                              ++count.items;
                                              return Made{item, Value(item), {}};
                                          });
            for (std::int32_t item = 1; item <= 200; ++item) {
                const Made made = work.Take(item);
                ASSERT_EQ(made.item, item) << threads << " threads, " << ahead << " ahead";
                ASSERT_EQ(made.value, Value(item));
            }
        }
    }
}

TEST(InOrderWork, WorkNotTakenIsAskedToStop) {
    // Every item but the first waits for its stop token: leaving them untaken must not hang.
    InOrderWork<Made, Count> work(50, 4, 8, [](std::int32_t item, std::stop_token stop, Count&) {
        while (item > 1 && !stop.stop_requested()) std::this_thread::yield();
        return Made{item, 0, {}};
    });
    EXPECT_EQ(work.Take(1).item, 1);
}

// Work that takes what was handed back, as a frame takes a mesh to build over.
struct Recycling {
    using Work = InOrderWork<Made, Count, std::vector<std::int32_t>>;
    Recycling(std::int32_t items, int threads)
        : work(items, threads, threads + 1, [this](std::int32_t item, std::stop_token, Count&) {
              return Made{item, 0, work.TakeSpare()};
          }) {}
    Work work;
};

TEST(InOrderWork, MemoryHandedBackReachesTheWorkOnce) {
    constexpr std::int32_t kItems = 300;
    for (const int threads : {1, 3, 8}) {
        Recycling recycling(kItems, threads);
        Recycling::Work& work = recycling.work;
        std::vector<std::int32_t> received;
        for (std::int32_t item = 1; item <= kItems; ++item) {
            Made made = work.Take(item);
            received.insert(received.end(), made.spare.begin(), made.spare.end());
            work.HandBack({item});
        }
        std::ranges::sort(received);
        EXPECT_TRUE(std::ranges::adjacent_find(received) == received.end()) << threads << " threads";
        EXPECT_TRUE(std::ranges::all_of(received, [](std::int32_t v) { return v >= 1 && v < kItems; }));
        // Whatever the work did not get is still there to take.
        std::vector<std::int32_t> left;
        for (std::vector<std::int32_t> spare = work.TakeSpare(); !spare.empty(); spare = work.TakeSpare()) {
            left.insert(left.end(), spare.begin(), spare.end());
        }
        EXPECT_EQ(received.size() + left.size(), static_cast<std::size_t>(kItems)) << threads << " threads";
    }
}

}  // namespace
}  // namespace vorn
