// The record of which window pixels may have been painted since the window was cleared: what a mark reaches, the
// box found inside a rectangle, clipping to the window, and clearing.
#include "PaintedPixels.hpp"
#include "AwkwardFloats.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using Box = qm::PaintedPixels::Box;

struct Bounds {
    float left, top, right, bottom;
};

std::optional<Box> markedWithin(const qm::PaintedPixels& painted, Bounds bounds) {
    return painted.markedWithin(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

void expectBox(const std::optional<Box>& found, Box expected) {
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->left, expected.left);
    EXPECT_EQ(found->top, expected.top);
    EXPECT_EQ(found->right, expected.right);
    EXPECT_EQ(found->bottom, expected.bottom);
}

TEST(PaintedPixels, AClearedWindowHasNothingPainted) {
    qm::PaintedPixels painted(1024, 768);
    EXPECT_FALSE(markedWithin(painted, {0.0f, 0.0f, 1024.0f, 768.0f}).has_value());
}

TEST(PaintedPixels, AMarkReachesEveryPixelItsBoundsTouchAndNoOther) {
    // Marked over pixels 100..113 x 50..81; rectangles asked for around it, and the box found in each.
    const struct {
        Bounds asked;
        std::optional<Box> found;
    } cases[] = {
        {{0.0f, 0.0f, 1024.0f, 768.0f}, Box{100, 50, 114, 82}},
        {{110.5f, 60.2f, 200.0f, 70.0f}, Box{110, 60, 114, 70}}, // rounded outwards: pixels 110 and 60 are touched
        {{113.9f, 81.1f, 120.0f, 90.0f}, Box{113, 81, 114, 82}}, // the last pixel on each side
        {{114.0f, 50.0f, 130.0f, 82.0f}, std::nullopt},          // just right of it
        {{90.0f, 30.0f, 100.0f, 50.0f}, std::nullopt},           // just above and left of it
        {{60.0f, 55.0f, 140.0f, 56.0f}, Box{100, 55, 114, 56}},  // a one-pixel row across it
    };
    qm::PaintedPixels painted(1024, 768);
    painted.mark(100.3f, 50.5f, 113.2f, 81.9f);
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message()
                     << row.asked.left << "," << row.asked.top << " to " << row.asked.right << "," << row.asked.bottom);
        const std::optional<Box> found = markedWithin(painted, row.asked);
        if (row.found) {
            expectBox(found, *row.found);
        } else {
            EXPECT_FALSE(found.has_value());
        }
    }
}

TEST(PaintedPixels, TheBoxHoldsEveryMarkInsideTheRectangleAcrossWords) {
    qm::PaintedPixels painted(1024, 768);
    painted.mark(60.0f, 10.0f, 62.0f, 12.0f);   // straddles no word: columns 60, 61
    painted.mark(127.5f, 20.0f, 129.0f, 21.0f); // columns 127, 128: two words
    painted.mark(300.0f, 5.0f, 301.0f, 6.0f);   // outside the rectangle below
    expectBox(markedWithin(painted, {0.0f, 0.0f, 200.0f, 100.0f}), {60, 10, 129, 21});
}

TEST(PaintedPixels, MarksAndQuestionsAreClippedToTheWindow) {
    qm::PaintedPixels painted(1024, 768);
    painted.mark(-20.0f, -5.0f, 3.0f, 2.0f);
    painted.mark(1020.5f, 760.0f, 1100.0f, 900.0f);
    expectBox(markedWithin(painted, {-100.0f, -100.0f, 100.0f, 100.0f}), {0, 0, 3, 2});
    expectBox(markedWithin(painted, {1000.0f, 700.0f, 2000.0f, 2000.0f}), {1020, 760, 1024, 768});
    EXPECT_FALSE(markedWithin(painted, {-50.0f, 100.0f, -1.0f, 200.0f}).has_value()) << "wholly left of the window";
}

TEST(PaintedPixels, MarkingAllPaintsEverywhereUntilCleared) {
    qm::PaintedPixels painted(1024, 768);
    painted.mark(10.0f, 10.0f, 11.0f, 11.0f);
    painted.markAll();
    expectBox(markedWithin(painted, {500.2f, 300.7f, 512.9f, 332.1f}), {500, 300, 513, 333});
    painted.clear();
    EXPECT_FALSE(markedWithin(painted, {0.0f, 0.0f, 1024.0f, 768.0f}).has_value());
    painted.mark(10.0f, 10.0f, 11.0f, 11.0f);
    expectBox(markedWithin(painted, {0.0f, 0.0f, 1024.0f, 768.0f}), {10, 10, 11, 11});
}

// A block cleared again, as a changed area is before it is drawn again: marks inside it go, marks beside it stay, also
// within the same words of a row; past the window's edges it stops there.
TEST(PaintedPixels, ClearingABlockKeepsTheMarksAroundIt) {
    qm::PaintedPixels painted(1024, 768);
    painted.mark(50.0f, 10.0f, 200.0f, 40.0f);
    painted.clearWithin({60, 12, 130, 38});
    expectBox(markedWithin(painted, {0.0f, 0.0f, 1024.0f, 768.0f}), {50, 10, 200, 40});
    EXPECT_FALSE(markedWithin(painted, {60.0f, 12.0f, 130.0f, 38.0f}).has_value());
    expectBox(markedWithin(painted, {55.0f, 20.0f, 140.0f, 30.0f}), {55, 20, 140, 30});
    expectBox(markedWithin(painted, {60.0f, 11.0f, 130.0f, 38.0f}), {60, 11, 130, 12});

    painted.clearWithin({-100, -100, 2000, 25});
    expectBox(markedWithin(painted, {0.0f, 0.0f, 1024.0f, 768.0f}), {50, 25, 200, 40});
    painted.clearWithin({-10, 0, 1100, 900});
    EXPECT_FALSE(markedWithin(painted, {0.0f, 0.0f, 1024.0f, 768.0f}).has_value());
}

TEST(PaintedPixels, AnEdgeThatIsNotANumberReachesTheWindowsEdgeOnItsSide) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    qm::PaintedPixels painted(1024, 768);
    painted.mark(nan, 100.0f, 5.0f, 101.0f);
    painted.mark(500.0f, 200.0f, 501.0f, nan);
    expectBox(markedWithin(painted, {0.0f, 0.0f, 1024.0f, 150.0f}), {0, 100, 5, 101});
    expectBox(markedWithin(painted, {400.0f, 150.0f, 1024.0f, 768.0f}), {500, 200, 501, 768});
}

// Marks reaching far past the window, to the ends of the float range and beyond the int range, stop at its edges;
// ones lying wholly beyond an edge mark nothing.
TEST(PaintedPixels, EdgesFarOutsideTheWindowStopAtItsEdges) {
    for (const float value : awkward::Floats) {
        if (std::isnan(value)) {
            continue; // the test above
        }
        SCOPED_TRACE(std::to_string(value));
        const bool beyondRight = value > 0.0f;
        qm::PaintedPixels painted(1024, 768);
        painted.mark(beyondRight ? 1000.0f : value, 100.0f, beyondRight ? value : 5.0f, 101.0f);
        painted.mark(500.0f, beyondRight ? 700.0f : value, 501.0f, beyondRight ? value : 3.0f);
        expectBox(markedWithin(painted, {0.0f, 90.0f, 1024.0f, 110.0f}),
                  beyondRight ? Box{1000, 100, 1024, 101} : Box{0, 100, 5, 101});
        expectBox(markedWithin(painted, {400.0f, 0.0f, 600.0f, 768.0f}),
                  beyondRight ? Box{500, 700, 501, 768} : Box{500, 0, 501, 3});
        painted.clear();
        painted.mark(beyondRight ? value : -1e9f, 100.0f, beyondRight ? 3e9f : value, 101.0f);
        EXPECT_FALSE(markedWithin(painted, {0.0f, 0.0f, 1024.0f, 768.0f}).has_value());
    }
}

} // namespace

namespace {

// Boxes marked whole, across a word's edge at column 64, and whether every pixel of a box asked about is marked.
TEST(PaintedPixels, ABoxIsAllMarkedOnlyWhenEveryPixelOfItIs) {
    qm::PaintedPixels painted(1024, 768);
    painted.mark(Box{60, 10, 70, 20});
    painted.mark(Box{70, 10, 80, 15});
    const struct {
        Box asked;
        bool allMarked;
    } cases[] = {
        {{60, 10, 70, 20}, true},  // the first box, across the word's edge
        {{62, 12, 80, 15}, true},  // the two together
        {{62, 12, 80, 16}, false}, // a row more where the second box ends
        {{59, 10, 70, 20}, false}, // a column more before the first
        {{60, 10, 70, 21}, false}, // a row more below
        {{65, 15, 65, 15}, true},  // nothing
        {{-1, 10, 70, 20}, false}, // past the window
    };
    for (const auto& asked : cases) {
        const Box& box = asked.asked;
        EXPECT_EQ(painted.allMarked(box), asked.allMarked)
            << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    }
}

} // namespace
