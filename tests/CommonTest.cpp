// The shared value helpers: float to int conversion that is defined for every float.
#include "Common.hpp"
#include "AwkwardFloats.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(TruncateToInt, TruncatesLikeACastAndStopsAtTheEndsOfTheRange) {
    const struct {
        float value;
        std::int32_t expected;
    } cases[] = {
        {0.0f, 0},
        {79.9f, 79},
        {-0.9f, 0},
        {-23.5f, -23},
        {2147483520.0f, 2147483520}, // the largest float below 2^31
        {-2147483648.0f, INT32_MIN}, // -2^31 itself
        {2147483648.0f, INT32_MAX},  // 2^31, one past the largest int
        {-2147483904.0f, INT32_MIN},
        {1e30f, INT32_MAX},
        {-1e30f, INT32_MIN},
        {awkward::Infinity, INT32_MAX},
        {-awkward::Infinity, INT32_MIN},
        {awkward::NotANumber, 0},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(qm::truncateToInt(entry.value), entry.expected) << std::to_string(entry.value);
    }
}

} // namespace
