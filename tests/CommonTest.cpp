// The shared value helpers: float to int conversion that is defined for every float.
#include "AwkwardFloats.hpp"
#include <quillmote/Common.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A plain cast of a float outside the int range, or of NaN, is undefined in C++, so the conversion
// has to settle those cases itself: values beyond either end give that end, and NaN gives 0.
// Inside the range the fraction is dropped toward zero, so -23.5 gives -23 and not -24.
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

// The eight named colours keep their fill colours exactly as 24-bit colours, and come back as the nearest of eight.
TEST(Rgb, EachNamedColourIsItsFillColourAndItsOwnNearest) {
    const struct {
        qm::Color named;
        qm::Rgb rgb;
    } cases[] = {
        {qm::Color::Black, {0, 0, 0}},      {qm::Color::Red, {255, 0, 0}},       {qm::Color::Green, {0, 255, 0}},
        {qm::Color::Yellow, {255, 255, 0}}, {qm::Color::Blue, {0, 0, 255}},      {qm::Color::Magenta, {255, 0, 255}},
        {qm::Color::Cyan, {0, 255, 255}},   {qm::Color::White, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        // Relies on the implicit conversion from a named colour; making it explicit would stop
        // this line compiling.
        const qm::Rgb converted = c.named;
        EXPECT_EQ(converted, c.rgb) << static_cast<int>(c.named);
        EXPECT_EQ(qm::nearestNamedColor(c.rgb), c.named) << static_cast<int>(c.named);
    }
    EXPECT_EQ(qm::Rgb(static_cast<qm::Color>(8)), qm::Rgb(255, 255, 255)) << "outside the eight: white";
    EXPECT_EQ(qm::Rgb(static_cast<qm::Color>(-1)), qm::Rgb(255, 255, 255));
    EXPECT_EQ(qm::Rgb(), qm::Rgb(qm::Color::White));
}

// Each channel counts as off up to 127 and on from 128, and the three results pick the name: 255,
// 140, 0 is on, on, off and so Yellow, while 200, 100, 0 is on, off, off and so Red.
TEST(Rgb, AnyColourIsNearestToTheNamedOneOfItsHalfOfEachChannel) {
    const struct {
        qm::Rgb rgb;
        qm::Color nearest;
    } cases[] = {
        {{127, 127, 127}, qm::Color::Black}, {{128, 128, 128}, qm::Color::White}, {{200, 100, 0}, qm::Color::Red},
        {{90, 60, 200}, qm::Color::Blue},    {{10, 180, 170}, qm::Color::Cyan},   {{255, 140, 0}, qm::Color::Yellow},
    };
    for (const auto& c : cases) {
        // Channels are widened to int for the message, as a byte-sized one would be printed as a
        // character.
        EXPECT_EQ(qm::nearestNamedColor(c.rgb), c.nearest)
            << int{c.rgb.r} << "," << int{c.rgb.g} << "," << int{c.rgb.b};
    }
}

} // namespace
