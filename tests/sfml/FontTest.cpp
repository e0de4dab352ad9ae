// The shipped font in the engine's cells: every printable glyph, drawn bold at the glyph size, must keep all its
// ink inside its own cell's background, or a neighbour's background drawn later paints part of it away.
#include "DisplayFixture.hpp"
#include "ScreenCapture.hpp"
#include <quillmote/WorldManager.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char FirstPrintable = '!';
constexpr int PrintableCount = 94; // '!' to '~'
// Glyphs three cells apart, so each one's eight neighbours belong to it alone.
constexpr int Spacing = 3;
constexpr int GlyphsPerRow = 25;
// A cell's pixel origin is fractional: 12.8 px per column repeats every five columns.
constexpr int ColumnPhases = 5;

struct Cell {
    int column;
    int row;
};

Cell cellOf(int glyph, int phase) {
    return {1 + Spacing * (glyph % GlyphsPerRow) + phase, 1 + Spacing * (glyph / GlyphsPerRow)};
}

// The pixels of a cell and its eight neighbours' backgrounds.
PixelRect neighbourhood(const qm::DisplayManager& display, Cell cell) {
    const PixelRect first = cellBackgroundPixels(display, cell.column - 1, cell.row - 1);
    const PixelRect last = cellBackgroundPixels(display, cell.column + 1, cell.row + 1);
    return {first.left, first.top, last.right, last.bottom};
}

int countChanged(const ScreenCapture& before, const ScreenCapture& after, const PixelRect& wanted) {
    const PixelRect area = before.onScreen(wanted);
    int changed = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const qm::Rgba a = before.at(x, y);
            const qm::Rgba b = after.at(x, y);
            changed += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
        }
    }
    return changed;
}

TEST(ShippedFont, EveryPrintableGlyphStaysWholeBesideItsNeighbours) {
    qm::DisplayManager& display = startTestDisplay();
    ASSERT_TRUE(display.isStarted()) << "the font was not found beside the binary";
    qm::WorldManager::instance().setViewport({{0.0f, 0.0f}, 80.0f, 24.0f});
    display.presentFrame();

    for (int phase = 0; phase < ColumnPhases; ++phase) {
        for (int glyph = 0; glyph < PrintableCount; ++glyph) {
            const Cell cell = cellOf(glyph, phase);
            display.drawGlyph({static_cast<float>(cell.column), static_cast<float>(cell.row)},
                              static_cast<char>(FirstPrintable + glyph), qm::Color::White);
        }
        const ScreenCapture alone(display);
        for (int glyph = 0; glyph < PrintableCount; ++glyph) {
            const Cell cell = cellOf(glyph, phase);
            for (int row = cell.row - 1; row <= cell.row + 1; ++row) {
                for (int column = cell.column - 1; column <= cell.column + 1; ++column) {
                    if (row != cell.row || column != cell.column) {
                        display.drawGlyph({static_cast<float>(column), static_cast<float>(row)}, ' ', qm::Color::White);
                    }
                }
            }
        }
        const ScreenCapture besideNeighbours(display);

        std::string clipped;
        for (int glyph = 0; glyph < PrintableCount; ++glyph) {
            const Cell cell = cellOf(glyph, phase);
            const char character = static_cast<char>(FirstPrintable + glyph);
            ASSERT_GT(alone.countNonBlack(cellBackgroundPixels(display, cell.column, cell.row)), 0)
                << "no ink for '" << character << "'";
            if (countChanged(alone, besideNeighbours, neighbourhood(display, cell)) > 0) {
                clipped += character;
            }
        }
        EXPECT_EQ(clipped, "") << "glyphs losing ink to a neighbour at column phase " << phase;
        display.presentFrame();
    }
}

} // namespace
