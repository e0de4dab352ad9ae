// The frame as data: where glyphs land, what the text shows, and positions that reach no cell.
#include <quillmote/Canvas.hpp>
#include <quillmote/DisplayManager.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using qm::Canvas;
using qm::Color;

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(Canvas, AGlyphLandsInTheNearestCellAndTheLastOneDrawnThereWins) {
    Canvas canvas;
    canvas.record({3.0f, 2.0f}, 'a', Color::Red);
    canvas.record({3.4f, 1.6f}, 'b', Color::Green);
    canvas.record({3.5f, 2.0f}, 'c', Color::Blue);
    EXPECT_EQ(canvas.at(3, 2).character, 'b');
    EXPECT_EQ(canvas.at(3, 2).color, Color::Green);
    EXPECT_EQ(canvas.at(4, 2).character, 'c');
    EXPECT_TRUE(canvas.at(4, 2).drawn);
    EXPECT_FALSE(canvas.at(5, 2).drawn);
    ASSERT_EQ(canvas.glyphs().size(), 3u);
    EXPECT_EQ(canvas.glyphs()[1].character, 'b');
    EXPECT_EQ(canvas.glyphs()[1].position, (qm::Vec2{3.4f, 1.6f}));
}

TEST(Canvas, TextShowsEveryRowWithBlanksWhereNothingWasDrawn) {
    Canvas canvas;
    canvas.record({0.0f, 0.0f}, 'x', Color::White);
    canvas.record({79.0f, 23.0f}, 'y', Color::White);
    const std::string text = canvas.text();
    ASSERT_EQ(text.size(), 24u * 81u);
    EXPECT_EQ(canvas.row(0), "x" + std::string(79, ' '));
    EXPECT_EQ(canvas.row(23), std::string(79, ' ') + "y");
    canvas.clear();
    std::string blank;
    for (int row = 0; row < 24; ++row) {
        blank += std::string(80, ' ') + "\n";
    }
    EXPECT_EQ(canvas.text(), blank);
    EXPECT_TRUE(canvas.glyphs().empty());
}

// Every such glyph is kept in the order of glyphs, but none reaches a cell (or memory outside the grid).
TEST(Canvas, PositionsOffTheGridNonFiniteOrHugeReachNoCell) {
    const float cases[][2] = {
        {NaN, 5.0f},   {5.0f, NaN},    {Infinity, 5.0f}, {-Infinity, 5.0f},     {5.0f, Infinity},
        {1e30f, 5.0f}, {-1e30f, 5.0f}, {5.0f, 3e9f},     {3e9f, 3e9f},          {-0.51f, 5.0f},
        {79.5f, 5.0f}, {5.0f, 23.5f},  {5.0f, -0.6f},    {2147483648.0f, 0.0f},
    };
    for (const auto& position : cases) {
        Canvas canvas;
        canvas.record({position[0], position[1]}, '#', Color::Red);
        EXPECT_EQ(canvas.text().find('#'), std::string::npos) << position[0] << "," << position[1];
        EXPECT_EQ(canvas.glyphs().size(), 1u);
    }
    Canvas canvas;
    EXPECT_FALSE(canvas.at(-1, 0).drawn);
    EXPECT_FALSE(canvas.at(80, 0).drawn);
    EXPECT_FALSE(canvas.at(0, 24).drawn);
}

TEST(Canvas, TheEdgesOfTheGridStillLandInTheirCells) {
    const struct {
        float x, y;
        int column, row;
    } cases[] = {{-0.5f, 0.0f, 0, 0}, {79.49f, 0.0f, 79, 0}, {0.0f, 23.49f, 0, 23}, {-0.49f, -0.49f, 0, 0}};
    for (const auto& entry : cases) {
        Canvas canvas;
        canvas.record({entry.x, entry.y}, '#', Color::Red);
        EXPECT_EQ(canvas.at(entry.column, entry.row).character, '#') << entry.x << "," << entry.y;
    }
}

// The display keeps its frame whether or not there is a window; without one a glyph reports -1 all the same.
TEST(DisplayCanvas, DrawingWithoutAWindowLandsInTheFrameAndPresentingStartsAnEmptyOne) {
    qm::DisplayManager& display = qm::DisplayManager::instance();
    ASSERT_FALSE(display.hasWindow());
    EXPECT_EQ(display.drawGlyph({1.0f, 1.0f}, 'q', Color::Cyan), -1);
    EXPECT_EQ(display.drawText({10.0f, 2.0f}, "ab", Color::Yellow), 0);
    EXPECT_EQ(display.canvas().row(1).substr(0, 3), " q ");
    EXPECT_EQ(display.canvas().row(2).substr(8, 4), " ab ");
    display.presentFrame();
    EXPECT_TRUE(display.canvas().glyphs().empty());
    EXPECT_EQ(display.presentedCanvas().row(1).substr(0, 3), " q ");
}

} // namespace
