// The display manager on its real window: the window itself, where and in which colour glyphs land, the cell
// backgrounds, centred text, presenting a frame, the frame after the window gains the focus, input starting on it, and
// the window outliving shutdown.
#include "AwkwardFloats.hpp"
#include "DisplayFixture.hpp"
#include "ScratchDirectory.hpp"
#include "ScreenCapture.hpp"
#include "SfmlTestCompat.hpp"
#include "SfmlWindow.hpp"
#include "SfmlWindowProbe.hpp"
#include "XWindowProperties.hpp"
#include <quillmote/InputManager.hpp>
#include <quillmote/LogManager.hpp>
#include <quillmote/WorldManager.hpp>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using qm::Color;
using qm::Rgba;

// With its corner at 0,0 this viewport makes world positions equal to screen cells, which the
// tests rely on unless they set another one.
constexpr qm::BoundingBox Screen{{0.0f, 0.0f}, 80.0f, 24.0f};

TEST(DisplayGeometry, CellSizesGlyphSizeAndConversions) {
    const qm::DisplayManager& display = qm::DisplayManager::instance();
    EXPECT_EQ(display.cellsWide(), 80);
    EXPECT_EQ(display.cellsHigh(), 24);
    EXPECT_EQ(display.pixelsWide(), 1024);
    EXPECT_EQ(display.pixelsHigh(), 768);
    // 1024 pixels over 80 columns give 12.8 per column, and 768 over 24 rows give 32 per row. The
    // conversions below use the same factors: 640 / 12.8 = 50 and 96 / 32 = 3.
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
    // The last two rows hold values outside the named colours, 8 and -1; these must come out as
    // white rather than read past a table.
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
    // The viewport and the window outlive the test, so a moved viewport or a changed answer about
    // the back buffer must not carry over to the next one. The window may be missing, hence the
    // check.
    void TearDown() override {
        qm::WorldManager::instance().setViewport(Screen);
        if (qm::SfmlWindow* window = qm::openSfmlWindow()) {
            qm::SfmlWindowProbe(*window).keepPicturesAsOpened();
        }
    }

    // Bound while the fixture is constructed, which comes before SetUp, so the window is there
    // when SetUp presents its first frame.
    qm::DisplayManager& display = startTestDisplay();
};

// The window shows the picture at any size and ends the game when closed, so it offers a resize border and a close
// button beside its title.
TEST_F(DisplayTest, TheWindowHasTheTitleAResizeBorderAndACloseButton) {
    ASSERT_NE(displayWindow(), nullptr);
    EXPECT_EQ(displayWindow()->getSize().x, 1024u);
    EXPECT_EQ(displayWindow()->getSize().y, 768u);

    const XWindowProperties x = readXWindowProperties(qm::sfml::nativeHandle(*displayWindow()));
    ASSERT_TRUE(x.found);
    EXPECT_EQ(x.title, "Title - Quillmote");
    EXPECT_FALSE(x.fixedSize);
    // Masking and comparing with the same mask demands all three bits at once and ignores others
    // the window manager hints may carry.
    EXPECT_EQ(x.functions & (MoveFunction | ResizeFunction | CloseFunction),
              MoveFunction | ResizeFunction | CloseFunction);
    EXPECT_EQ(x.decorations & (TitleDecoration | ResizeHandleDecoration), TitleDecoration | ResizeHandleDecoration);
}

TEST_F(DisplayTest, SecondStartKeepsTheWindowAndDoesNotReopenTheFont) {
    sf::RenderWindow* window = displayWindow();
    ASSERT_TRUE(display.isStarted());
    // A start that went looking for the font here would fail with -1. The 0 and the unchanged
    // window pointer show that an existing window makes it return before that.
    ScratchDirectory noFontHere;
    EXPECT_EQ(display.start(), 0);
    EXPECT_EQ(displayWindow(), window);
    EXPECT_TRUE(display.isStarted());
}

// The glyph's shades of its colour: channels the colour lacks stay dark, the ones it has rise together.
bool isShadeOf(Rgba pixel, Rgba color) {
    const std::uint8_t channels[] = {pixel.r, pixel.g, pixel.b};
    const std::uint8_t wanted[] = {color.r, color.g, color.b};
    // -1 means that no channel of the colour has been seen yet; the first one found sets the level
    // the others must match.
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
        // The capture has to come before the frame is presented, since presenting clears the back
        // buffer to black.
        const ScreenCapture screen(display);
        const PixelRect inside = cellBackgroundPixels(display, cell.column, cell.row);
        const Rgba color = cell.rgba;
        EXPECT_EQ(screen.countNonBlackOutside(inside), 0);
        // Smoothed edges alone would also pass the shade test below, so a minimum of pixels in the
        // full colour proves that the glyph's body was drawn.
        EXPECT_GE(screen.countExactly(inside, color), 20) << "too few fully coloured pixels";
        EXPECT_EQ(screen.countWhere(inside, [color](Rgba pixel) { return !isShadeOf(pixel, color); }), 0);
        display.presentFrame();
    }
}

TEST_F(DisplayTest, AGlyphsBackgroundCoversExactlyItsCellsRectangle) {
    // On a white back buffer the black background shows: 12.8 x 32 px, 1.28 px left of and 6.4 px below the origin.
    const struct { int column, row; } cells[] = {{0, 0}, {1, 3}, {2, 4}, {41, 12}, {79, 23}};
    for (const auto& cell : cells) {
        SCOPED_TRACE(::testing::Message() << "cell " << cell.column << "," << cell.row);
        // Clears the window itself, going round the display, because a black background cannot be
        // told from the usual black buffer. The space drawn next has no ink, so what turns black
        // is the background alone.
        displayWindow()->clear(sf::Color::White);
        display.drawGlyph({static_cast<float>(cell.column), static_cast<float>(cell.row)}, ' ', Color::White);
        const ScreenCapture screen(display);
        // For cell 1,3 the origin is at 12.8, 96, so the rectangle runs from 11.52 to 24.32 across
        // and from 102.4 to 134.4 down. For 0,0 and 79,23 part of it lies beyond the window's edge
        // and is cut off.
        const PixelRect inside = cellBackgroundPixels(display, cell.column, cell.row);
        const auto isBlack = [](Rgba pixel) { return pixel.r == 0 && pixel.g == 0 && pixel.b == 0; };
        const PixelRect everywhere{0, 0, screen.width(), screen.height()};
        EXPECT_EQ(screen.countNonBlack(inside), 0);
        // If as many pixels are black in the whole window as inside the cell, none is black
        // outside it. The check before it makes sure that the inside is covered completely.
        EXPECT_EQ(screen.countWhere(everywhere, isBlack), screen.countWhere(inside, isBlack)) << "black outside";
        display.presentFrame();
    }
}

TEST_F(DisplayTest, AGlyphsBackgroundHidesTheGlyphDrawnEarlierInItsCell) {
    const qm::Vec2 cell{10.0f, 10.0f};
    const PixelRect inside = cellBackgroundPixels(display, 10, 10);

    display.drawGlyph(cell, '#', Color::White);
    // Confirms that the white glyph left pixels at all; without this the check for an empty cell
    // after the black one would prove nothing.
    ASSERT_GT(ScreenCapture(display).countNonBlack(inside), 0);
    display.drawGlyph(cell, '#', Color::Black);
    EXPECT_EQ(ScreenCapture(display).countNonBlack(inside), 0) << "a black glyph shows only its background";

    display.drawGlyph(cell, 'M', Color::White);
    display.drawGlyph(cell, '.', Color::Red);
    const ScreenCapture screen(display);
    EXPECT_GT(screen.countExactly(inside, qm::rgbaOf(Color::Red)), 0);
    // Red has no green in it and white has, so any green left in the cell can only come from the
    // M.
    EXPECT_EQ(screen.countWhere(inside, [](Rgba pixel) { return pixel.g != 0; }), 0) << "the white M shows through";
}

TEST_F(DisplayTest, TextIsCentredOnItsPosition) {
    const struct {
        std::string text;
        int firstColumn;
    } cases[] = {{"ABCD", 8}, {"ABC", 9}, {"", 10}};
    for (const auto& text : cases) {
        SCOPED_TRACE("\"" + text.text + "\"");
        EXPECT_EQ(display.drawText({10.0f, 4.0f}, text.text, Color::Green), 0);
        std::string expected(80, ' ');
        expected.replace(static_cast<std::size_t>(text.firstColumn), text.text.size(), text.text);
        EXPECT_EQ(display.canvas().row(4), expected);
        // A row's string shows a blank for an untouched cell, so a space drawn by mistake would go
        // unnoticed in it. Counting the cells marked as drawn catches that.
        int drawn = 0;
        for (int column = 0; column < 80; ++column) {
            drawn += display.canvas().at(column, 4).drawn ? 1 : 0;
        }
        EXPECT_EQ(drawn, static_cast<int>(text.text.size()));
        display.presentFrame();
    }
}

// A glyph at a position that is not a finite number has no cell: drawGlyph says -1, and like a finite one far out it
// is kept in the order of glyphs but lands in no cell and changes no pixel.
TEST_F(DisplayTest, AGlyphOrTextWithoutACellDrawsNothing) {
    const std::string blankScreen = qm::Canvas().text();
    const PixelRect everywhere{0, 0, 1024, 768};
    for (const float value : awkward::Floats) {
        // Each value is tried as column and as row. The finite ones in the list have to lie far
        // enough out to miss the screen, or the blank-canvas check fails.
        for (const qm::Vec2 position : {qm::Vec2{value, 3.0f}, qm::Vec2{3.0f, value}}) {
            SCOPED_TRACE(std::to_string(position.x) + ", " + std::to_string(position.y));
            const bool finite = std::isfinite(value);
            EXPECT_EQ(display.drawGlyph(position, '#', Color::White), finite ? 0 : -1);
            // Text reports 0 even where a single glyph or a row at the same position reports -1.
            EXPECT_EQ(display.drawText(position, "text", Color::White), 0);
            EXPECT_EQ(display.drawRow(position, -1, "row", Color::White), finite ? 0 : -1);
            EXPECT_EQ(display.canvas().text(), blankScreen);
            // One glyph, four of "text" and three of "row" make eight: they are recorded although
            // none has a cell.
            EXPECT_EQ(display.canvas().glyphs().size(), 8u);
            EXPECT_EQ(ScreenCapture(display).countNonBlack(everywhere), 0);
            display.presentFrame();
        }
    }
    // After all those positions an ordinary glyph must still be drawn, so nothing from them may
    // linger in the display.
    ASSERT_EQ(display.drawGlyph({3.0f, 3.0f}, '#', Color::White), 0);
    EXPECT_GT(ScreenCapture(display).countNonBlack(cellBackgroundPixels(display, 3, 3)), 0);
}

// Sprites and texts draw rows; a row must put each glyph, to the bit, where drawing it alone puts it.
TEST_F(DisplayTest, ARowLandsEachGlyphWhereDrawingItAloneDoes) {
    // The fractional corner makes the subtraction from world to screen round, so a row that adds
    // its columns in another order could differ in the last bit.
    qm::WorldManager::instance().setViewport({{10.3f, 5.7f}, 80.0f, 24.0f});
    const std::string row = "a row of glyphs";
    const auto drawn = [this] {
        // Copied before presenting, because that empties the record the glyphs are read from.
        // Presenting also lets the row start from an empty record, so the two lists can be
        // compared index by index.
        std::vector<qm::Canvas::Glyph> glyphs(display.canvas().glyphs().begin(), display.canvas().glyphs().end());
        display.presentFrame();
        return glyphs;
    };
    // At 10000001 neighbouring floats are a whole 1 apart, so the order of adding the column and
    // subtracting the viewport decides which cell comes out. The first column of -7 starts the row
    // to the left of its origin.
    for (const qm::Vec2 origin : {qm::Vec2{13.37f, 7.91f}, qm::Vec2{-0.7f, 30.1f}, qm::Vec2{1e7f + 1.0f, 8.0f}}) {
        for (const int firstColumn : {-7, 0, 3}) {
            SCOPED_TRACE(std::to_string(origin.x) + ", " + std::to_string(firstColumn));
            for (std::size_t i = 0; i < row.size(); ++i) {
                display.drawGlyph({origin.x + static_cast<float>(firstColumn + static_cast<int>(i)), origin.y}, row[i],
                                  Color::Cyan);
            }
            const std::vector<qm::Canvas::Glyph> alone = drawn();
            EXPECT_EQ(display.drawRow(origin, firstColumn, row, Color::Cyan), 0);
            const std::vector<qm::Canvas::Glyph> inARow = drawn();
            ASSERT_EQ(inARow.size(), alone.size());
            for (std::size_t i = 0; i < alone.size(); ++i) {
                // Compares bytes and not values: a float comparison would accept 0 and -0 as
                // equal.
                EXPECT_EQ(std::memcmp(&inARow[i].position, &alone[i].position, sizeof(qm::Vec2)), 0) << i;
                EXPECT_EQ(inARow[i].character, alone[i].character);
                EXPECT_EQ(inARow[i].color, alone[i].color);
            }
        }
    }
}

TEST_F(DisplayTest, GlyphsAreDrawnRelativeToTheViewport) {
    qm::WorldManager::instance().setViewport({{10.0f, 5.0f}, 80.0f, 24.0f});
    ASSERT_EQ(display.drawGlyph({12.0f, 6.0f}, 'V', Color::Yellow), 0);
    // The viewport's corner is taken off the position: 12 - 10 = 2 and 6 - 5 = 1. The canvas and
    // the window's pixels must agree on that cell.
    EXPECT_TRUE(display.canvas().at(2, 1).drawn);
    EXPECT_EQ(display.canvas().at(2, 1).character, 'V');
    const ScreenCapture screen(display);
    EXPECT_GT(screen.countNonBlack(cellBackgroundPixels(display, 2, 1)), 0);
    EXPECT_EQ(screen.countNonBlackOutside(cellBackgroundPixels(display, 2, 1)), 0);
}

TEST_F(DisplayTest, PresentingAFrameClearsTheBackBufferAndTheRecord) {
    display.drawText({40.0f, 12.0f}, "frame", Color::White);
    ASSERT_GT(ScreenCapture(display).countNonBlack({0, 0, 1024, 768}), 0);
    display.presentFrame();
    EXPECT_EQ(ScreenCapture(display).countNonBlack({0, 0, 1024, 768}), 0);
    // Column 40 lies inside the five-letter text, which starts at 40 - 5 / 2 = 38, so this cell
    // was drawn before the frame was presented.
    EXPECT_FALSE(display.canvas().at(40, 12).drawn);
}

// Only what changes is drawn again while the window system says the back buffer holds the frame before; a window coming
// back to the front may come back with another one, so the frame after draws whole whatever it says. The buffer is
// painted over behind the display's back.
TEST_F(DisplayTest, TheFrameAfterTheWindowGainsTheFocusIsDrawnWhole) {
    sf::RenderWindow& window = *displayWindow();
    // Age 1 says that the buffer holds the frame just before, the answer that permits drawing only
    // the changes. Fixing it here keeps the test from depending on what the real window system
    // reports.
    qm::SfmlWindowProbe(*qm::openSfmlWindow()).tellBackBufferAge([] { return 1u; });
    display.presentFrame();
    // Drawn straight to the window, so the canvas knows nothing of it and has no reason to repair
    // it. The cover reaches from pixel row 8 to 708 and includes the text's row.
    const auto paintOver = [&window] {
        sf::RectangleShape cover({1024.0f, 700.0f});
        cover.setPosition({0.0f, 8.0f});
        cover.setFillColor(sf::Color(0, 0, 255, 255));
        window.draw(cover);
    };
    const auto drawFrame = [this] { display.drawText({40.0f, 12.0f}, "the same frame", Color::Green); };
    const auto isBlue = [](Rgba pixel) { return pixel.r == 0 && pixel.g == 0 && pixel.b == 255; };
    const PixelRect everywhere{0, 0, 1024, 768};
    // The pause gives the window system time to deliver its events, and reading them all lets the
    // window notice a change of focus. Old events are drained first so that one of them cannot
    // cause the whole redraw being tested.
    const auto drainEvents = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        while (qm::openSfmlWindow()->nextInputEvent()) {
        }
    };
    drainEvents(); // the window's own, since it opened
    drawFrame();
    display.presentFrame();

    paintOver();
    drawFrame();
    // The cover is 1024 * 700 pixels; with more than 1024 * 600 still blue, the unchanged frame
    // cannot have been drawn whole. This proves that the later check depends on the focus.
    ASSERT_GT(ScreenCapture::ofFrameShown(display).countWhere(everywhere, isBlue), 1024 * 600)
        << "the same frame again draws nothing";

    paintOver();
    moveFocusAwayAndBack(qm::sfml::nativeHandle(window));
    drainEvents();
    drawFrame();
    const ScreenCapture shown = ScreenCapture::ofFrameShown(display);
    // The text alone would leave most of the cover in place, so no blue at all means that the
    // empty area was cleared as well.
    EXPECT_EQ(shown.countWhere(everywhere, isBlue), 0);
    EXPECT_GT(shown.countExactly(everywhere, qm::rgbaOf(Color::Green)), 0);
}

TEST_F(DisplayTest, InputStartsOnceTheDisplayHasAndResetsThePointer) {
    // Created before the log starts, so that the log file is written to this folder and the text
    // read back holds this test's lines only.
    ScratchDirectory scratch;
    qm::LogManager& log = qm::LogManager::instance();
    ASSERT_EQ(log.start(), 0);
    qm::InputManager& input = qm::InputManager::instance();
    // Moves the pointer away from 0,0 first; otherwise the check below could not tell a reset from
    // a pointer that never moved.
    input.handleInput({qm::InputEvent::Kind::PointerMoved, qm::KeyCode::Undefined, qm::MouseButton::Undefined, {5, 6}});
    EXPECT_EQ(input.start(), 0);
    EXPECT_TRUE(input.isStarted());
    EXPECT_EQ(input.mousePosition(), (qm::Vec2{0.0f, 0.0f}));
    log.shutdown();
    const std::string text = scratch.readFile(qm::LogFileName);
    std::size_t from = 0; // the lines in this order, and no others
    for (const char* line : {"]: DM Started for IM\n", "]: Window gotten\n", "]: Window set key repeat enabled false\n",
                             "]: Should have finished starting IM\n"}) {
        // Each search begins where the previous line was found, so a line out of order is missed
        // and the assertion stops the test. The count of four line ends then rules out extra
        // lines.
        from = text.find(line, from);
        ASSERT_NE(from, std::string::npos) << line << " in order in\n" << text;
    }
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
    input.shutdown();
    EXPECT_FALSE(input.isStarted());
}

// Last in the file: after it the manager stays stopped for the rest of the process.
TEST_F(DisplayTest, AfterShutdownTheWindowStaysDrawable) {
    // Shutdown clears the started state but keeps the window, and a later start returns early for
    // an existing window. That is why the manager cannot come back within this process.
    display.shutdown();
    EXPECT_FALSE(display.isStarted());
    ASSERT_NE(displayWindow(), nullptr);
    EXPECT_TRUE(displayWindow()->isOpen());
    // A direct call on the window, followed by drawing and presenting through the display, shows
    // that both remain usable after shutdown.
    displayWindow()->setKeyRepeatEnabled(true);
    EXPECT_EQ(display.drawGlyph({5.0f, 5.0f}, '@', Color::Cyan), 0);
    EXPECT_GT(ScreenCapture(display).countNonBlack(cellBackgroundPixels(display, 5, 5)), 0);
    display.presentFrame();
    EXPECT_EQ(ScreenCapture(display).countNonBlack({0, 0, 1024, 768}), 0);
}

} // namespace
