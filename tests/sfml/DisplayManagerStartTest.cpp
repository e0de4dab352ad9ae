// The display manager before and at a start that finds no font. Both need a process whose display has never been
// started, so they live apart from the window tests; within this file they run in the order written.
#include "DisplayFixture.hpp"
#include "ScratchDirectory.hpp"
#include "ScreenCapture.hpp"
#include "SfmlTestCompat.hpp"
#include "XWindowProperties.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/LogManager.hpp>
#include <quillmote/WindowSystems.hpp>

#include <SFML/Graphics/RenderWindow.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

using qm::Color;

class FreshDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(displayWindow(), nullptr) << "needs a process whose display has never been started";
        qm::useWindowSystems();
        ASSERT_EQ(log.start(), 0);
    }
    void TearDown() override { log.shutdown(); }

    std::string logText() const { return scratch.readFile(qm::LogFileName); }

    ScratchDirectory scratch; // no font in it
    qm::LogManager& log = qm::LogManager::instance();
    qm::DisplayManager& display = qm::DisplayManager::instance();
};

// A game's settings reach the display as a title and a font path; the scratch folder has no font of its own.
TEST_F(FreshDisplayTest, TheTitleAndTheFontFileAreTheOnesNamedBeforeStart) {
    display.setWindowTitle("Letters - a test");
    display.setFontFile(std::string(QM_RUNTIME_DIR) + "/qm-font.ttf");
    EXPECT_EQ(display.start(), 0);
    EXPECT_TRUE(display.isStarted());
    ASSERT_NE(displayWindow(), nullptr);
    EXPECT_EQ(readXWindowProperties(qm::sfml::nativeHandle(*displayWindow())).title, "Letters - a test");
    EXPECT_EQ(logText(), "");
}

// The frame is kept as data all the same, so a game can be run and read without a window.
TEST_F(FreshDisplayTest, BeforeStartGlyphsFailAndOnlyLandInTheFrame) {
    EXPECT_EQ(display.drawGlyph({1.0f, 1.0f}, 'x', Color::White), -1);
    EXPECT_EQ(display.drawText({10.0f, 1.0f}, "text", Color::White), 0);
    EXPECT_EQ(display.canvas().row(1).substr(0, 12), " x      text");
    display.presentFrame();
    EXPECT_EQ(displayWindow(), nullptr);
    EXPECT_EQ(logText(), "") << "nothing is logged";
}

TEST_F(FreshDisplayTest, WithoutTheFontTheWindowOpensButTheManagerDoesNotStart) {
    EXPECT_EQ(display.start(), -1);
    EXPECT_NE(logText().find("]: Failed to open font file\n"), std::string::npos) << logText();
    ASSERT_NE(displayWindow(), nullptr);
    EXPECT_TRUE(displayWindow()->isOpen());
    EXPECT_FALSE(display.isStarted());

    const std::string logged = logText();
    EXPECT_EQ(display.start(), 0) << "the window exists, so start returns at once";
    EXPECT_FALSE(display.isStarted());
    EXPECT_EQ(logText(), logged);

    // The game runs on; its glyphs show only their black backgrounds.
    EXPECT_EQ(display.drawGlyph({3.0f, 3.0f}, '#', Color::White), 0);
    EXPECT_EQ(ScreenCapture(display).countNonBlack({0, 0, 1024, 768}), 0);
    display.presentFrame();

    // Over white the background shows: exactly the cell's rectangle turns black.
    displayWindow()->clear(sf::Color::White);
    EXPECT_EQ(display.drawGlyph({3.0f, 3.0f}, '#', Color::White), 0);
    const ScreenCapture screen(display);
    const PixelRect cell = cellBackgroundPixels(display, 3, 3);
    const auto isWhite = [](qm::Rgba pixel) { return pixel.r == 255 && pixel.g == 255 && pixel.b == 255; };
    EXPECT_EQ(screen.countNonBlack(cell), 0);
    EXPECT_EQ(screen.countWhere({0, 0, 1024, 768}, isWhite),
              1024 * 768 - (cell.right - cell.left) * (cell.bottom - cell.top));
    display.presentFrame();
}

} // namespace
