// The frame as data: where glyphs land, what the text shows, and positions that reach no cell.
#include "AwkwardFloats.hpp"
#include <quillmote/Canvas.hpp>
#include <quillmote/Cp437.hpp>
#include <quillmote/DisplayManager.hpp>
#include <quillmote/Utf8.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qm::Canvas;
using qm::Color;
using qm::Vec2;

// Cells are chosen by rounding each coordinate: (3, 2) and (3.4, 1.6) both give cell (3, 2), so
// 'b' replaces 'a', while 3.5 rounds up to column 4. The glyph list still keeps all three in
// drawing order, with the positions as they were passed, not rounded.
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
    EXPECT_FALSE(canvas.at(-1, 2).drawn) << "cells off the grid read as never drawn";
    EXPECT_FALSE(canvas.at(80, 2).drawn);
    EXPECT_FALSE(canvas.at(3, 24).drawn);
    ASSERT_EQ(canvas.glyphs().size(), 3u);
    EXPECT_EQ(canvas.glyphs()[1].character, 'b');
    EXPECT_EQ(canvas.glyphs()[1].position, (qm::Vec2{3.4f, 1.6f}));
}

TEST(Canvas, TextShowsEveryRowWithBlanksWhereNothingWasDrawn) {
    Canvas canvas;
    canvas.record({0.0f, 0.0f}, 'x', Color::White);
    canvas.record({79.0f, 23.0f}, 'y', Color::White);
    const std::string text = canvas.text();
    // Each of the 24 rows is 80 columns and a line break, 81 characters. The size counts bytes, so
    // it holds only while every drawn character is ASCII.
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

// The last cell of each side is the grid's own, the next one lies off it, whatever the size.
TEST(Canvas, AGridOfAnySizeEndsAtItsOwnLastCell) {
    struct Size {
        int columns, rows;
    };
    for (const Size size : {Size{20, 10}, Size{80, 24}, Size{120, 50}, Size{320, 100}}) {
        SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
        Canvas canvas(size.columns, size.rows);
        const auto lastColumn = static_cast<float>(size.columns - 1);
        const auto lastRow = static_cast<float>(size.rows - 1);
        canvas.record({lastColumn, lastRow}, 'z', Color::Red);
        // One column and one row past the end: neither 'x' nor 'y' may show up anywhere in the
        // text, not even wrapped into a neighbouring row.
        canvas.record({lastColumn + 1.0f, 0.0f}, 'x', Color::Red);
        canvas.record({0.0f, lastRow + 1.0f}, 'y', Color::Red);
        EXPECT_EQ(canvas.columns(), size.columns);
        EXPECT_EQ(canvas.rows(), size.rows);
        EXPECT_EQ(canvas.allCells().size(), static_cast<std::size_t>(size.columns * size.rows));
        EXPECT_EQ(canvas.at(size.columns - 1, size.rows - 1).character, 'z');
        EXPECT_FALSE(canvas.at(size.columns, 0).drawn);
        EXPECT_FALSE(canvas.at(0, size.rows).drawn);
        EXPECT_EQ(canvas.row(size.rows - 1), std::string(static_cast<std::size_t>(size.columns - 1), ' ') + "z");
        // The line break makes each row one longer than its columns: 20 x 10 gives 21 * 10 = 210.
        EXPECT_EQ(canvas.text().size(), static_cast<std::size_t>((size.columns + 1) * size.rows));
        EXPECT_EQ(canvas.text().find_first_of("xy"), std::string::npos);
    }
    EXPECT_EQ(Canvas(0, -3).allCells().size(), 1u) << "a grid has at least one cell";
}

constexpr int NoCell = -1;

struct Landing {
    Vec2 position;
    int column;
    int row;
};

// The record's text with a '#' in the landing's cell, if it has one.
std::string expectedText(const Landing& landing) {
    std::string text;
    for (int row = 0; row < qm::Canvas::Rows; ++row) {
        std::string line(qm::Canvas::Columns, ' ');
        // The row test also guards the index below: a landing with no cell has row -1, which never
        // matches, so its column of -1 is never cast to a huge index.
        if (row == landing.row) {
            line[static_cast<std::size_t>(landing.column)] = '#';
        }
        text += line + '\n';
    }
    return text;
}

TEST(Canvas, AGlyphLandsInTheNearestCellOrInNone) {
    std::vector<Landing> cases = {
        {{0.0f, 0.0f}, 0, 0},
        {{40.4f, 11.6f}, 40, 12},
        {{-0.5f, 0.0f}, 0, 0}, // rounds up into the first column
        {{-0.51f, 0.0f}, NoCell, NoCell},
        {{79.49f, 23.49f}, 79, 23}, // the last cell
        {{79.5f, 0.0f}, NoCell, NoCell},
        {{0.0f, 23.5f}, NoCell, NoCell},
    };
    // Each value is tried as x, as y and as both, since one bad coordinate must be enough to keep
    // a glyph out of the grid even when the other is a plain 0.
    for (const float value : awkward::Floats) {
        cases.push_back({{value, 0.0f}, NoCell, NoCell});
        cases.push_back({{0.0f, value}, NoCell, NoCell});
        cases.push_back({{value, value}, NoCell, NoCell});
    }
    for (const Landing& landing : cases) {
        SCOPED_TRACE(std::to_string(landing.position.x) + ", " + std::to_string(landing.position.y));
        qm::Canvas frame;
        frame.record(landing.position, '#', qm::Color::Green);
        EXPECT_EQ(frame.text(), expectedText(landing));
        if (landing.column != NoCell) {
            EXPECT_TRUE(frame.at(landing.column, landing.row).drawn);
            EXPECT_EQ(frame.at(landing.column, landing.row).color, qm::Color::Green);
        }
        EXPECT_EQ(frame.glyphs().size(), 1u) << "every glyph keeps its place in the drawing order";
    }
}

// The display keeps its frame whether or not there is a window; without one a glyph reports -1 all the same.
TEST(DisplayCanvas, DrawingWithoutAWindowLandsInTheFrameAndPresentingStartsAnEmptyOne) {
    qm::DisplayManager& display = qm::DisplayManager::instance();
    // With a window drawGlyph returns 0 for such a position, so the -1 below holds only while none
    // is open.
    ASSERT_FALSE(display.hasWindow());
    EXPECT_EQ(display.drawGlyph({1.0f, 1.0f}, 'q', Color::Cyan), -1);
    EXPECT_EQ(display.drawText({10.0f, 2.0f}, "ab", Color::Yellow), 0);
    EXPECT_EQ(display.canvas().row(1).substr(0, 3), " q ");
    // Two characters centred on column 10 start at 10 - 2 / 2 = 9, so columns 8 to 11 read blank,
    // a, b, blank. drawText reports 0 although a single glyph reports -1.
    EXPECT_EQ(display.canvas().row(2).substr(8, 4), " ab ");
    display.presentFrame();
    EXPECT_TRUE(display.canvas().glyphs().empty());
    // Presenting hands the finished frame over to presentedCanvas and leaves canvas empty, so a
    // test must read canvas before the call or presentedCanvas after it.
    EXPECT_EQ(display.presentedCanvas().row(1).substr(0, 3), " q ");
}

// One code point, one cell: a wide one (CJK, emoji) takes one cell like any other, and so does each stretch of
// bytes that is not UTF-8, as a replacement character. Texts centre on their code points, not their bytes.
TEST(DisplayCanvas, ATextTakesACellForEachCodePoint) {
    // In the last row the byte 80 is a lone continuation byte, and E2 94 is a three-byte sequence
    // cut short by the z. Each becomes one U+FFFD, so five bytes fill four cells.
    const struct {
        const char* name;
        std::string text;
        std::u32string cells;
    } cases[] = {
        {"ASCII", "abcd", U"abcd"},
        {"box drawing", "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90", U"\u250C\u2500\u2510"},
        {"wide ones", "a\u6F22\U0001F42Db", U"a\u6F22\U0001F42Db"}, // UTF-8 in a narrow literal
        {"bytes that are not UTF-8", "a\x80\xE2\x94z", U"a\uFFFD\uFFFDz"},
    };
    qm::DisplayManager& display = qm::DisplayManager::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same display instance serves every case, so each one presents first to start on an
        // empty frame; otherwise the cells of an earlier text would still read as drawn.
        display.presentFrame();
        display.drawText({40.0f, 5.0f}, c.text, Color::White);
        // Half the cell count rounds down: four cells start at column 38, three at 39.
        const int first = 40 - static_cast<int>(c.cells.size()) / 2;
        for (int column = first - 1; column <= first + static_cast<int>(c.cells.size()); ++column) {
            const Canvas::Cell& cell = display.canvas().at(column, 5);
            // The loop also visits the cell just before and just after the text. For the one
            // before, column - first is -1, which becomes a huge unsigned index and so falls into
            // the branch that expects nothing drawn.
            const auto index = static_cast<std::size_t>(column - first);
            if (index < c.cells.size()) {
                EXPECT_EQ(cell.character, c.cells[index]) << column;
            } else {
                EXPECT_FALSE(cell.drawn) << column;
            }
        }
        EXPECT_EQ(display.canvas().glyphs().size(), c.cells.size());
        // find gives a byte offset, which equals the column only because the cells before the text
        // are one-byte blanks.
        EXPECT_EQ(display.canvas().row(5).find(qm::encodeUtf8(c.cells)), static_cast<std::size_t>(first))
            << "the row reads back in UTF-8";
    }
    display.presentFrame();
}

TEST(DisplayCanvas, AGlyphKeepsItsColourWhetherNamedOrOfAny24Bits) {
    qm::DisplayManager& display = qm::DisplayManager::instance();
    display.presentFrame();
    display.drawGlyph({0.0f, 0.0f}, 'a', qm::Rgb{255, 128, 0});
    display.drawRow({1.0f, 0.0f}, 0, "bc", qm::Rgb{1, 2, 3});
    display.drawText({5.0f, 0.0f}, "d", Color::Magenta);
    EXPECT_EQ(display.canvas().at(0, 0).color, (qm::Rgb{255, 128, 0}));
    EXPECT_EQ(display.canvas().at(2, 0).color, (qm::Rgb{1, 2, 3}));
    EXPECT_EQ(display.canvas().at(5, 0).color, Color::Magenta);
    EXPECT_EQ(display.canvas().glyphs()[0].color, (qm::Rgb{255, 128, 0}));
    display.presentFrame();
}

TEST(DisplayCanvas, ACharMeansItsCharacterAndACodePointAnyCharacter) {
    qm::DisplayManager& display = qm::DisplayManager::instance();
    display.presentFrame();
    display.drawGlyph({0.0f, 0.0f}, 'A', Color::White);
    display.drawGlyph({1.0f, 0.0f}, '\xE9', Color::White); // a byte above ASCII is no character by itself
    display.drawGlyph({2.0f, 0.0f}, U'\u00E9', Color::White);
    display.drawGlyph({3.0f, 0.0f}, qm::cp437(0xDB), Color::White);
    // Nine bytes make four cells: one for A, three for U+FFFD, two for U+00E9 and three for
    // U+2588, the full block that CP437 has at DB.
    EXPECT_EQ(display.canvas().row(0).substr(0, 9), "A\xEF\xBF\xBD\xC3\xA9\xE2\x96\x88");
    display.presentFrame();
}

} // namespace
