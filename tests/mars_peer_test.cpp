// Real attached-label image files from other missions: neither is a Mars
// terrain model of this program's kind, and both are refused cleanly.
// Skipped when the files are absent.

#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "terrain/mars_label.h"

namespace vorn {
namespace {

TEST(MarsPeerTest, EightBitImagesAreNotMarsTerrainModels) {
    for (const char* name : {"mc02_truncated.img", "fl73n003_truncated.img"}) {
        const auto path = std::filesystem::path(VORN_SHARED_DATA) / "peer" / "pds" / name;
        if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
        const auto start = ReadMarsFileStart(path.string());
        ASSERT_TRUE(std::holds_alternative<MarsFileStart>(start)) << name;
        const auto& [text, size] = std::get<MarsFileStart>(start);
        const auto label = ReadMarsLabel(text, size);
        ASSERT_TRUE(std::holds_alternative<MarsError>(label)) << name;
        EXPECT_EQ(std::get<MarsError>(label), MarsError::NotAMarsDtmFile) << name;
    }
}

}  // namespace
}  // namespace vorn
