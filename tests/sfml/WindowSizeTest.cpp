// The window at another size than the game asked for, as window managers and players make it: the picture scaled
// into it with black bars, pointer positions in the game's pixels, fullscreen on F11; and the close request and the
// focus lost reaching the engine. The window is resized, clicked, keyed and closed through the X server.
#include "DisplayFixture.hpp"
#include "Letterbox.hpp"
#include "ScreenCapture.hpp"
#include "SfmlTestCompat.hpp"
#include "SfmlWindow.hpp"
#include "XWindowProperties.hpp"
#include <quillmote/InputManager.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using qm::Color;
using qm::Rgba;
using Kind = qm::InputEvent::Kind;

std::string describe(const qm::InputEvent& input) {
    const auto number = [](auto value) { return std::to_string(static_cast<int>(value)); };
    const std::string at = number(input.position.x) + "," + number(input.position.y);
    switch (input.kind) {
    case Kind::KeyPressed:
        return "key " + number(input.key);
    case Kind::KeyReleased:
        return "released key " + number(input.key);
    case Kind::PointerMoved:
        return "moved to " + at;
    case Kind::ButtonPressed:
        return "button " + number(input.button) + " at " + at;
    case Kind::CloseRequested:
        return "close requested";
    case Kind::FocusLost:
        return "focus lost";
    }
    return "unknown";
}

class WindowSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        display.presentFrame();
        waitForEvents(); // the window's own, since it opened
    }
    void TearDown() override {
        if (sfmlWindow().getSize() != sf::Vector2u(1024, 768)) {
            resizeTo(1024, 768);
        }
    }

    static sf::RenderWindow& sfmlWindow() { return *displayWindow(); }
    static unsigned long handle() { return qm::sfml::nativeHandle(sfmlWindow()); }

    // What the window reported in the time the X server takes to deliver, as text.
    // Tests running beside this one share the X server, and a window they open may take the focus at any time: a
    // focus lost is reported only where a test asks for it.
    std::vector<std::string> waitForEvents(bool withFocusLost = false) {
        std::vector<std::string> reported;
        for (int poll = 0; poll < 4; ++poll) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            while (const std::optional<qm::InputEvent> input = qm::openSfmlWindow()->nextInputEvent()) {
                if (withFocusLost || input->kind != qm::InputEvent::Kind::FocusLost) {
                    reported.push_back(describe(*input));
                }
            }
        }
        return reported;
    }

    void resizeTo(int width, int height) {
        resizeXWindow(handle(), width, height);
        for (int tries = 0; tries < 20 && sfmlWindow().getSize() != sf::Vector2u(width, height); ++tries) {
            waitForEvents();
        }
        ASSERT_EQ(sfmlWindow().getSize(), sf::Vector2u(width, height));
    }

    // A block of cells filled with the glyph, and the window pixels it may paint, scaled from the game's pixels
    // and one pixel wider on every side for the blending of a scaled picture.
    PixelRect fillCells(int left, int top, int right, int bottom, Color color, float scale, int offsetX, int offsetY) {
        for (int row = top; row < bottom; ++row) {
            for (int column = left; column < right; ++column) {
                display.drawGlyph({static_cast<float>(column), static_cast<float>(row)}, '#', color);
            }
        }
        const PixelRect first = cellBackgroundPixels(display, left, top);
        const PixelRect last = cellBackgroundPixels(display, right - 1, bottom - 1);
        const auto scaled = [scale](int pixels, int offset) { return static_cast<int>(pixels * scale) + offset; };
        return {scaled(first.left, offsetX) - 2, scaled(first.top, offsetY) - 2, scaled(last.right, offsetX) + 2,
                scaled(last.bottom, offsetY) + 2};
    }

    qm::DisplayManager& display = startTestDisplay();
};

// The keys among what the window reported.
std::vector<std::string> keysIn(const std::vector<std::string>& reported) {
    std::vector<std::string> keys;
    std::copy_if(reported.begin(), reported.end(), std::back_inserter(keys),
                 [](const std::string& report) { return report.find("key") != std::string::npos; });
    return keys;
}

bool isShadeOfRed(Rgba pixel) {
    return pixel.r > 0 && pixel.g == 0 && pixel.b == 0;
}
bool isShadeOfGreen(Rgba pixel) {
    return pixel.g > 0 && pixel.r == 0 && pixel.b == 0;
}

// 1200 x 600 takes the picture at 0.78125 of its size, 800 x 600 from x 200: bars 200 px wide on either side.
TEST_F(WindowSizeTest, ThePictureIsScaledIntoTheWindowWithBlackBarsAndWholeAgainAtItsOwnSize) {
    resizeTo(1200, 600);
    const float scale = 0.78125f;
    const PixelRect red = fillCells(2, 3, 12, 6, Color::Red, scale, 200, 0);
    const PixelRect green = fillCells(66, 19, 80, 24, Color::Green, scale, 200, 0);
    const ScreenCapture shown = ScreenCapture::ofFrameShown(display);
    ASSERT_EQ(shown.width(), 1200);
    ASSERT_EQ(shown.height(), 600);
    EXPECT_EQ(shown.countNonBlack({0, 0, 200, 600}), 0) << "the left bar";
    EXPECT_EQ(shown.countNonBlack({1000, 0, 1200, 600}), 0) << "the right bar";
    const int redArea = (red.right - red.left) * (red.bottom - red.top);
    EXPECT_GT(shown.countWhere(red, isShadeOfRed), redArea / 8);
    EXPECT_GT(shown.countWhere(green, isShadeOfGreen), 500);
    const PixelRect everywhere{0, 0, 1200, 600};
    EXPECT_EQ(shown.countWhere(everywhere, isShadeOfRed), shown.countWhere(red, isShadeOfRed)) << "red elsewhere";
    EXPECT_EQ(shown.countWhere(everywhere, isShadeOfGreen), shown.countWhere(green, isShadeOfGreen))
        << "green elsewhere";
    EXPECT_EQ(shown.countNonBlack(everywhere), shown.countNonBlack(red) + shown.countNonBlack(green));

    resizeTo(1024, 768);
    const PixelRect cell = cellBackgroundPixels(display, 40, 12);
    display.drawGlyph({40.0f, 12.0f}, '#', Color::Red);
    const ScreenCapture whole = ScreenCapture::ofFrameShown(display);
    ASSERT_EQ(whole.width(), 1024);
    EXPECT_GT(whole.countExactly(cell, qm::rgbaOf(Color::Red)), 20);
    EXPECT_EQ(whole.countNonBlackOutside(cell), 0);
}

// The game's pixel (640, 96) shows at (700, 75); a press on a bar hits nothing, a move over one stops at the edge.
TEST_F(WindowSizeTest, PointerPositionsAreTheGamesPixelsAtAnySize) {
    resizeTo(1200, 600);
    sendPointerMove(handle(), 700, 75);
    sendButtonPress(handle(), 700, 75);
    sendButtonPress(handle(), 100, 300);
    sendButtonPress(handle(), 1100, 300);
    sendPointerMove(handle(), 50, 300);
    sendButtonPress(handle(), 999, 599);
    EXPECT_EQ(waitForEvents(), (std::vector<std::string>{"moved to 640,96", "button 0 at 640,96", "moved to 0,384",
                                                         "button 0 at 1022,766"}));
}

TEST_F(WindowSizeTest, AtItsOwnSizePointerPositionsAreTheWindowsPixels) {
    sendButtonPress(handle(), 700, 75);
    sendPointerMove(handle(), 1023, 767);
    EXPECT_EQ(waitForEvents(), (std::vector<std::string>{"button 0 at 700,75", "moved to 1023,767"}));
}

TEST_F(WindowSizeTest, TheCloseRequestAndTheFocusLostReachTheEngine) {
    sendCloseRequest(handle());
    EXPECT_EQ(waitForEvents(), std::vector<std::string>{"close requested"});
    moveFocusAwayAndBack(handle());
    const std::vector<std::string> reported = waitForEvents(true);
    EXPECT_NE(std::find(reported.begin(), reported.end(), "focus lost"), reported.end());
}

// F11 and Alt+Enter are the window's: the game hears of neither. Fullscreen takes the desktop's mode, the picture
// letterboxed in it; the window comes back at the size the game asked for. The window opened again may report the
// focus lost, which releases the keys a game holds down.
TEST_F(WindowSizeTest, F11AndAltEnterSwitchToFullscreenAndBack) {
    const sf::Vector2u desktopSize = qm::sfml::desktopSize();
    ASSERT_NE(desktopSize, sf::Vector2u(1024, 768)) << "the screen must differ from the window to see the bars";
    const qm::Letterbox fitted(static_cast<int>(desktopSize.x), static_cast<int>(desktopSize.y), 1024, 768);

    sendKeyPress(handle(), "F11");
    EXPECT_EQ(keysIn(waitForEvents()), std::vector<std::string>{});
    ASSERT_EQ(sfmlWindow().getSize(), desktopSize);
    display.drawGlyph({0.0f, 0.0f}, '#', Color::Red);
    const ScreenCapture shown = ScreenCapture::ofFrameShown(display);
    const PixelRect picture{fitted.left(), fitted.top(), fitted.left() + fitted.width(),
                            fitted.top() + fitted.height()};
    EXPECT_EQ(shown.countNonBlackOutside(picture), 0);
    EXPECT_GT(shown.countWhere(picture, isShadeOfRed), 20);

    sendKeyPress(handle(), "Return", true);
    EXPECT_EQ(keysIn(waitForEvents()), std::vector<std::string>{});
    EXPECT_EQ(sfmlWindow().getSize(), sf::Vector2u(1024, 768));
    sendKeyPress(handle(), "Return");
    EXPECT_EQ(keysIn(waitForEvents()), std::vector<std::string>{"key 1"});
}

} // namespace
