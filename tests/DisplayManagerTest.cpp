// The display manager on its real window: the window itself, where and in which colour glyphs land, the cell
// backgrounds, centred text, presenting a frame, and the window outliving shutdown.
#include "AwkwardFloats.hpp"
#include "DisplayFixture.hpp"
#include "ScratchDirectory.hpp"
#include "ScreenCapture.hpp"
#include "SfmlCompat.hpp"
#include "WorldManager.hpp"
#include "XWindowProperties.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using qm::Color;
using qm::Rgba;

// The viewport that covers the whole grid from the world's origin, so that a world position and
// its cell have the same numbers.
constexpr qm::BoundingBox Screen{{0.0f, 0.0f}, 80.0f, 24.0f};

// Cell sizes follow from the window: 1024 / 80 = 12.8 pixels wide and 768 / 24 = 32 high. So pixel
// 640 is column 640 / 12.8 = 50 and pixel 96 is row 96 / 32 = 3, and converting back returns the
// same pixels.
TEST(DisplayGeometry, CellSizesGlyphSizeAndConversions) {
    const qm::DisplayManager& display = qm::DisplayManager::instance();
    EXPECT_EQ(display.cellsWide(), 80);
    EXPECT_EQ(display.cellsHigh(), 24);
    EXPECT_EQ(display.pixelsWide(), 1024);
    EXPECT_EQ(display.pixelsHigh(), 768);
    EXPECT_FLOAT_EQ(display.cellWidth(), 12.8f);
    EXPECT_FLOAT_EQ(display.cellHeight(), 32.0f);
    EXPECT_EQ(display.glyphSize(), 25u);

    const qm::Vec2 cells = display.pixelsToCells({640.0f, 96.0f});
    EXPECT_FLOAT_EQ(cells.x, 50.0f);
    EXPECT_FLOAT_EQ(cells.y, 3.0f);
    const qm::Vec2 pixels = display.cellsToPixels({50.0f, 3.0f});
    EXPECT_FLOAT_EQ(pixels.x, 640.0f);
    EXPECT_FLOAT_EQ(pixels.y, 96.0f);
}

// The table ends with 8 and -1, which name no colour: both must come out as opaque white.
TEST(ColorTable, EveryColourIsOpaqueWithItsChannels) {
    const struct {
        Color color;
        Rgba rgba;
    } table[] = {
        {Color::Black, {0, 0, 0, 255}},
        {Color::Red, {255, 0, 0, 255}},
        {Color::Green, {0, 255, 0, 255}},
        {Color::Yellow, {255, 255, 0, 255}},
        {Color::Blue, {0, 0, 255, 255}},
        {Color::Magenta, {255, 0, 255, 255}},
        {Color::Cyan, {0, 255, 255, 255}},
        {Color::White, {255, 255, 255, 255}},
        {static_cast<Color>(8), {255, 255, 255, 255}},
        {static_cast<Color>(-1), {255, 255, 255, 255}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(static_cast<int>(row.color));
        const Rgba rgba = qm::rgbaOf(row.color);
        EXPECT_EQ(rgba.r, row.rgba.r);
        EXPECT_EQ(rgba.g, row.rgba.g);
        EXPECT_EQ(rgba.b, row.rgba.b);
        EXPECT_EQ(rgba.a, row.rgba.a);
    }
}

// Every test starts from a presented frame, so the back buffer is black and nothing is recorded.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        qm::WorldManager::instance().setViewport(Screen);
        display.presentFrame();
    }
    // The world manager is reached through one shared instance, so a viewport moved by one test
    // would shift the glyphs of the next if it were not set back.
    void TearDown() override { qm::WorldManager::instance().setViewport(Screen); }

    // Bound while the fixture is constructed, which comes before SetUp, so SetUp can already
    // present a frame.
    qm::DisplayManager& display = startTestDisplay();
};

TEST_F(DisplayTest, TheWindowHasTheTitleAFixedSizeAndNoCloseButton) {
    ASSERT_NE(display.renderWindow(), nullptr);
    EXPECT_EQ(display.renderWindow()->getSize().x, 1024u);
    EXPECT_EQ(display.renderWindow()->getSize().y, 768u);

    const XWindowProperties x = readXWindowProperties(qm::sfml::nativeHandle(*display.renderWindow()));
    ASSERT_TRUE(x.found);
    EXPECT_EQ(x.title, "Title - Quillmote");
    EXPECT_TRUE(x.fixedSize);
    EXPECT_EQ(x.minWidth, 1024);
    EXPECT_EQ(x.minHeight, 768);
    // The mask keeps just the three bits of interest: move must be set, resize and close must not,
    // and other bits are left unchecked.
    EXPECT_EQ(x.functions & (MoveFunction | ResizeFunction | CloseFunction), MoveFunction);
    EXPECT_EQ(x.decorations & (TitleDecoration | ResizeHandleDecoration), TitleDecoration);
}

TEST_F(DisplayTest, SecondStartKeepsTheWindowAndDoesNotReopenTheFont) {
    sf::RenderWindow* window = display.renderWindow();
    ASSERT_TRUE(display.isStarted());
    ScratchDirectory noFontHere;
    EXPECT_EQ(display.start(), 0);
    EXPECT_EQ(display.renderWindow(), window);
    EXPECT_TRUE(display.isStarted());
}

// The glyph's shades of its colour: channels the colour lacks stay dark, the ones it has rise together.
bool isShadeOf(Rgba pixel, Rgba color) {
    const std::uint8_t channels[] = {pixel.r, pixel.g, pixel.b};
    const std::uint8_t wanted[] = {color.r, color.g, color.b};
    int lit = -1;
    for (int i = 0; i < 3; ++i) {
        if (wanted[i] == 0 && channels[i] != 0) {
            return false;
        }
        if (wanted[i] != 0) {
            if (lit >= 0 && channels[i] != lit) {
                return false;
            }
            lit = channels[i];
        }
    }
    return true;
}

TEST_F(DisplayTest, AGlyphIsDrawnInsideItsCellInItsColour) {
    // Cells at the screen's corners and at columns whose pixel origin is fractional (12.8 px per column).
    const struct {
        int column, row;
        Color color;
        Rgba rgba;
    } cases[] = {
        {0, 0, Color::Red, {255, 0, 0, 255}},         {1, 0, Color::Green, {0, 255, 0, 255}},
        {2, 5, Color::Yellow, {255, 255, 0, 255}},    {3, 11, Color::Blue, {0, 0, 255, 255}},
        {44, 17, Color::Magenta, {255, 0, 255, 255}}, {78, 22, Color::Cyan, {0, 255, 255, 255}},
        {79, 23, Color::White, {255, 255, 255, 255}},
    };
    for (const auto& cell : cases) {
        SCOPED_TRACE(::testing::Message() << "cell " << cell.column << "," << cell.row);
        ASSERT_EQ(display.drawGlyph({static_cast<float>(cell.column), static_cast<float>(cell.row)}, '#', cell.color),
                  0);
        // Captured before presentFrame, which clears the back buffer to black.
        const ScreenCapture screen(display);
        const PixelRect inside = cellBackgroundPixels(display, cell.column, cell.row);
        const Rgba color = cell.rgba;
        EXPECT_EQ(screen.countNonBlackOutside(inside), 0);
        EXPECT_GE(screen.countExactly(inside, color), 20) << "too few fully coloured pixels";
        // Black background pixels count as a shade with every channel at 0, so what this finds is
        // a pixel of a foreign hue.
        EXPECT_EQ(screen.countWhere(inside, [color](Rgba pixel) { return !isShadeOf(pixel, color); }), 0);
        display.presentFrame();
    }
}

TEST_F(DisplayTest, AGlyphsBackgroundCoversExactlyItsCellsRectangle) {
    // On a white back buffer the black background shows: 12.8 x 32 px, 1.28 px left of and 6.4 px below the origin.
    const struct { int column, row; } cells[] = {{0, 0}, {1, 3}, {2, 4}, {41, 12}, {79, 23}};
    // By these figures cell 1,3 is covered from x = 12.8 - 1.28 = 11.52 and y = 96 + 6.4 = 102.4.
    // Cell 0,0 begins left of the window and cell 79,23 ends below it, at 736 + 6.4 + 32 = 774.4,
    // so the list covers clipped rectangles too.
    for (const auto& cell : cells) {
        SCOPED_TRACE(::testing::Message() << "cell " << cell.column << "," << cell.row);
        display.renderWindow()->clear(sf::Color::White);
        // A space has no visible pixels, so what is drawn is the background alone.
        display.drawGlyph({static_cast<float>(cell.column), static_cast<float>(cell.row)}, ' ', Color::White);
        const ScreenCapture screen(display);
        const PixelRect inside = cellBackgroundPixels(display, cell.column, cell.row);
        const auto isBlack = [](Rgba pixel) { return pixel.r == 0 && pixel.g == 0 && pixel.b == 0; };
        const PixelRect everywhere{0, 0, screen.width(), screen.height()};
        EXPECT_EQ(screen.countNonBlack(inside), 0);
        // Equal counts over the whole screen and inside the cell leave no room for a black pixel
        // elsewhere; together with the check before it, the rectangle is neither too small nor too
        // large.
        EXPECT_EQ(screen.countWhere(everywhere, isBlack), screen.countWhere(inside, isBlack)) << "black outside";
        display.presentFrame();
    }
}

TEST_F(DisplayTest, AGlyphsBackgroundHidesTheGlyphDrawnEarlierInItsCell) {
    const qm::Vec2 cell{10.0f, 10.0f};
    const PixelRect inside = cellBackgroundPixels(display, 10, 10);

    display.drawGlyph(cell, '#', Color::White);
    // Without this, the check after the black glyph would also pass if nothing had ever been
    // drawn.
    ASSERT_GT(ScreenCapture(display).countNonBlack(inside), 0);
    display.drawGlyph(cell, '#', Color::Black);
    EXPECT_EQ(ScreenCapture(display).countNonBlack(inside), 0) << "a black glyph shows only its background";

    display.drawGlyph(cell, 'M', Color::White);
    // Red has no green channel and white does, so any green left in the cell must come from the M.
    // A dot covers little of the cell, which leaves the hiding to the background.
    display.drawGlyph(cell, '.', Color::Red);
    const ScreenCapture screen(display);
    EXPECT_GT(screen.countExactly(inside, qm::rgbaOf(Color::Red)), 0);
    EXPECT_EQ(screen.countWhere(inside, [](Rgba pixel) { return pixel.g != 0; }), 0) << "the white M shows through";
}

TEST_F(DisplayTest, TextIsCentredOnItsPosition) {
    // The first column is 10 minus half the length, rounded down: 10 - 4 / 2 = 8, 10 - 3 / 2 = 9,
    // and 10 for the empty text, which leaves the row blank.
    const struct {
        std::string text;
        int firstColumn;
    } cases[] = {{"ABCD", 8}, {"ABC", 9}, {"", 10}};
    for (const auto& text : cases) {
        SCOPED_TRACE("\"" + text.text + "\"");
        EXPECT_EQ(display.drawText({10.0f, 4.0f}, text.text, Color::Green), 0);
        std::string expected(80, ' ');
        expected.replace(static_cast<std::size_t>(text.firstColumn), text.text.size(), text.text);
        EXPECT_EQ(display.currentFrame().row(4), expected);
        int drawn = 0;
        for (int column = 0; column < 80; ++column) {
            // Counts drawn cells because the row's text shows a blank both for a drawn space and
            // for a cell never drawn.
            drawn += display.currentFrame().at(column, 4).drawn ? 1 : 0;
        }
        EXPECT_EQ(drawn, static_cast<int>(text.text.size()));
        display.presentFrame();
    }
}

// A glyph at a position that is not a finite number has no cell: nothing is drawn or recorded, and drawGlyph says -1.
// A finite one far out is drawn outside the window as any off-screen glyph: 0, and kept in the drawing order.
TEST_F(DisplayTest, AGlyphOrTextWithoutACellDrawsNothing) {
    const std::string blankScreen = qm::FrameRecord().text();
    const PixelRect everywhere{0, 0, 1024, 768};
    for (const float value : awkward::Floats) {
        for (const qm::Vec2 position : {qm::Vec2{value, 3.0f}, qm::Vec2{3.0f, value}}) {
            SCOPED_TRACE(std::to_string(position.x) + ", " + std::to_string(position.y));
            const bool finite = std::isfinite(value);
            EXPECT_EQ(display.drawGlyph(position, '#', Color::White), finite ? 0 : -1);
            EXPECT_EQ(display.drawText(position, "text", Color::White), 0);
            EXPECT_EQ(display.currentFrame().text(), blankScreen);
            // Five glyphs are one from drawGlyph and four from the letters of the text; drawText
            // still returns 0 when none of them has a cell.
            EXPECT_EQ(display.currentFrame().glyphs().size(), finite ? 5u : 0u);
            EXPECT_EQ(ScreenCapture(display).countNonBlack(everywhere), 0);
            display.presentFrame();
        }
    }
    ASSERT_EQ(display.drawGlyph({3.0f, 3.0f}, '#', Color::White), 0);
    EXPECT_GT(ScreenCapture(display).countNonBlack(cellBackgroundPixels(display, 3, 3)), 0);
}

TEST_F(DisplayTest, GlyphsAreDrawnRelativeToTheViewport) {
    qm::WorldManager::instance().setViewport({{10.0f, 5.0f}, 80.0f, 24.0f});
    // The viewport's corner is taken off the position: 12 - 10 = 2 and 6 - 5 = 1, so the glyph
    // lands in cell 2,1.
    ASSERT_EQ(display.drawGlyph({12.0f, 6.0f}, 'V', Color::Yellow), 0);
    EXPECT_TRUE(display.currentFrame().at(2, 1).drawn);
    EXPECT_EQ(display.currentFrame().at(2, 1).character, 'V');
    const ScreenCapture screen(display);
    EXPECT_GT(screen.countNonBlack(cellBackgroundPixels(display, 2, 1)), 0);
    EXPECT_EQ(screen.countNonBlackOutside(cellBackgroundPixels(display, 2, 1)), 0);
}

TEST_F(DisplayTest, PresentingAFrameClearsTheBackBufferAndTheRecord) {
    display.drawText({40.0f, 12.0f}, "frame", Color::White);
    ASSERT_GT(ScreenCapture(display).countNonBlack({0, 0, 1024, 768}), 0);
    display.presentFrame();
    EXPECT_EQ(ScreenCapture(display).countNonBlack({0, 0, 1024, 768}), 0);
    // Five letters centred on column 40 cover 38 to 42, so this cell did hold a letter before the
    // frame was presented.
    EXPECT_FALSE(display.currentFrame().at(40, 12).drawn);
}

// Last in the file: after it the manager stays stopped for the rest of the process.
TEST_F(DisplayTest, AfterShutdownTheWindowStaysDrawable) {
    // Stops the manager but must leave the window open: glyphs can still be drawn, captured and
    // presented afterwards.
    display.shutdown();
    EXPECT_FALSE(display.isStarted());
    ASSERT_NE(display.renderWindow(), nullptr);
    EXPECT_TRUE(display.renderWindow()->isOpen());
    display.renderWindow()->setKeyRepeatEnabled(true);
    EXPECT_EQ(display.drawGlyph({5.0f, 5.0f}, '@', Color::Cyan), 0);
    EXPECT_GT(ScreenCapture(display).countNonBlack(cellBackgroundPixels(display, 5, 5)), 0);
    display.presentFrame();
    EXPECT_EQ(ScreenCapture(display).countNonBlack({0, 0, 1024, 768}), 0);
}

} // namespace
