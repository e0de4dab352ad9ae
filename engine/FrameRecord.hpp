// What the current frame has drawn as plain data: cell by cell, the character and colour drawn last, and every
// glyph in the order drawn. Lets tests read the screen as text without looking at pixels, or draw it again.
#pragma once

#include "Common.hpp"

#include <array>
#include <string>
#include <vector>

namespace qm {

class FrameRecord {
public:
    static constexpr int Columns = 80;
    static constexpr int Rows = 24;

    struct Cell {
        char character = ' ';
        Color color = Color::Black;
        bool drawn = false;
    };

    struct Glyph {
        Vec2 position;
        char character;
        Color color;
    };

    void clear();
    // Records a glyph at a cell position; fractional positions go to the nearest cell, off-screen ones and those
    // that are not numbers nowhere but in the order of glyphs.
    void record(Vec2 cellPosition, char character, Color color);

    const Cell& at(int column, int row) const;
    // One line per row, cells never drawn shown as blanks.
    std::string text() const;
    std::string row(int row) const;
    // Every glyph recorded since the last clear, at its cell position, the first one first.
    const std::vector<Glyph>& glyphs() const { return drawOrder; }

private:
    std::array<Cell, Columns * Rows> cells{};
    std::vector<Glyph> drawOrder;
};

} // namespace qm
