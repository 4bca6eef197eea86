// The allocation helper: its limit, and the blocks it hands out.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "platform/memory.h"

namespace platform {
namespace {

class MemoryTest : public ::testing::Test {
protected:
    // The limit is shared by the whole process, so one left behind would make allocations in later
    // tests fail.
    void TearDown() override { memory::SetLimit(std::nullopt); }
};

TEST_F(MemoryTest, LimitRefuses) {
    const std::size_t before = memory::LiveBytes();
    // The limit is set relative to what is already live, leaving room for 1000 bytes. The first
    // block takes 100 x 4 = 400; 200 more integers would need 800 and reach 1200, while 150 need
    // 600 and land exactly on the limit, which is allowed.
    memory::SetLimit(before + 1000);
    EXPECT_EQ(memory::Allocate(2000, 1), nullptr);
    auto block = Block<std::int32_t>::Allocate(100);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(memory::LiveBytes(), before + 400);
    EXPECT_FALSE(Block<std::int32_t>::Allocate(200).has_value());
    EXPECT_TRUE(Block<std::int32_t>::Allocate(150).has_value());
    // The block of 150 was a temporary and gave its 600 bytes back at the end of its statement.
    EXPECT_EQ(memory::LiveBytes(), before + 400);
}

TEST_F(MemoryTest, OverflowingSizeRefuses) {
    const std::size_t huge = std::numeric_limits<std::size_t>::max();
    EXPECT_EQ(memory::Allocate(huge, 2), nullptr);
    // The smallest count whose doubling overflows: the product wraps round to 0 and would pass for
    // an empty request if only the product were checked.
    EXPECT_EQ(memory::Allocate(huge / 2 + 1, 2), nullptr);
    EXPECT_FALSE(Block<std::uint64_t>::Allocate(huge / 4).has_value());
    // Larger than the machine: refused before anything is asked of the system.
    EXPECT_FALSE(Block<std::uint8_t>::Allocate(huge / 2).has_value());
}

TEST_F(MemoryTest, BlocksAreZeroFilledAndGiveTheirBytesBack) {
    const std::size_t before = memory::LiveBytes();
    // Small blocks, and blocks of several megabytes that come in huge pages; sizes off the page too.
    for (const std::size_t count : {std::size_t{1000}, std::size_t{3} << 20, (std::size_t{5} << 20) + 4097}) {
        {
            auto block = Block<std::uint16_t>::Allocate(count);
            ASSERT_TRUE(block.has_value()) << count;
            EXPECT_EQ(block->size(), count);
            for (const std::uint16_t value : block->Span()) ASSERT_EQ(value, 0);
            (*block)[0] = 3;
            (*block)[count - 1] = 7;
            // The count is of bytes asked for, not of whole pages: 1000 elements add exactly 2000.
            EXPECT_EQ(memory::LiveBytes(), before + 2 * count);
        }
        EXPECT_EQ(memory::LiveBytes(), before) << count;
    }
}

TEST_F(MemoryTest, MovingABlockMovesItsBytes) {
    const std::size_t before = memory::LiveBytes();
    auto first = Block<std::int32_t>::Allocate(10);
    ASSERT_TRUE(first.has_value());
    (*first)[3] = 42;
    const std::int32_t* data = first->data();

    Block<std::int32_t> moved(std::move(*first));
    // The source must be left empty; if it still held the pointer, the same 40 bytes would be
    // given back twice.
    EXPECT_EQ(first->data(), nullptr);
    EXPECT_EQ(first->size(), 0u);
    EXPECT_EQ(moved.data(), data);
    EXPECT_EQ(moved[3], 42);
    EXPECT_EQ(memory::LiveBytes(), before + 40);

    auto other = Block<std::int32_t>::Allocate(5);
    ASSERT_TRUE(other.has_value());
    // 40 bytes in moved and 5 x 4 = 20 in other.
    EXPECT_EQ(memory::LiveBytes(), before + 60);
    *other = std::move(moved);  // the five are given back
    EXPECT_EQ(memory::LiveBytes(), before + 40);
    EXPECT_EQ((*other)[3], 42);
    // An emptied block gives nothing back; the 40 bytes return with other, which owns them now.
    first.reset();
    other.reset();
    EXPECT_EQ(memory::LiveBytes(), before);
}

}  // namespace
}  // namespace platform
