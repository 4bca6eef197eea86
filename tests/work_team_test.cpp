// A team of threads runs every part of every job exactly once, on a thread of its own numbering, and the
// caller sees all of a job's results when Run returns: many small jobs one after another, so that helpers
// waking late meet the next job.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/work_team.h"

namespace vorn {
namespace {

TEST(WorkTeam, EveryPartOfEveryJobRunsOnceBeforeRunReturns) {
    for (const int threads : {1, 2, 3, 8, 33}) {
        WorkTeam team(threads);
        EXPECT_EQ(team.Threads(), threads);
        for (std::int32_t job = 0; job < 400; ++job) {
            const std::int32_t parts = job % 37;
            std::vector<int> runs(static_cast<std::size_t>(parts), 0);
            std::vector<int> by(static_cast<std::size_t>(parts), -1);
            team.Run(parts, [&](std::int32_t part, int thread) {
                ++runs[static_cast<std::size_t>(part)];
                by[static_cast<std::size_t>(part)] = thread;
            });
            for (std::int32_t part = 0; part < parts; ++part) {
                ASSERT_EQ(runs[static_cast<std::size_t>(part)], 1) << threads << " " << job << " " << part;
                ASSERT_GE(by[static_cast<std::size_t>(part)], 0);
                ASSERT_LT(by[static_cast<std::size_t>(part)], threads);
            }
        }
    }
}

// More parts than one word of claims holds are run in turns.
TEST(WorkTeam, JobsOfManyParts) {
    WorkTeam team(4);
    const std::int32_t parts = 3 * 0xFFFF + 5;
    std::vector<std::uint8_t> runs(static_cast<std::size_t>(parts), 0);
    team.Run(parts, [&](std::int32_t part, int) { ++runs[static_cast<std::size_t>(part)]; });
    EXPECT_EQ(std::count(runs.begin(), runs.end(), std::uint8_t{1}), parts);
}

TEST(WorkTeam, WithoutATeamThePartsRunInOrderOnTheCaller) {
    std::vector<std::int32_t> order;
    RunParts(nullptr, 5, [&](std::int32_t part, int thread) {
        EXPECT_EQ(thread, 0);
        order.push_back(part);
    });
    EXPECT_EQ(order, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace vorn
