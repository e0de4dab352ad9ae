// The frame being drawn, as plain data: every glyph in the order drawn, and cell by cell the character and colour
// drawn last. The window side draws it; tests read it as text without a window.
#pragma once

#include "Common.hpp"

#include <array>
#include <string>
#include <vector>

namespace qm {

class Canvas {
public:
    static constexpr int Columns = 80;
    static constexpr int Rows = 24;

    struct Cell {
        char character = ' ';
        Color color = Color::Black;
        bool drawn = false;
    };

    struct Glyph {
        Vec2 position; // view-relative cells, as drawn
        char character;
        Color color;
    };

    void clear();
    // Every glyph joins the order of glyphs; it lands in the nearest cell when there is one, so off-screen,
    // non-finite and huge positions reach no cell.
    void record(Vec2 cellPosition, char character, Color color);

    // Cells outside the grid read as never drawn.
    const Cell& at(int column, int row) const;
    // Every cell, row by row: for whoever reads the whole grid.
    const std::array<Cell, Columns * Rows>& allCells() const { return cells; }
    // One line per row, cells never drawn shown as blanks.
    std::string text() const;
    std::string row(int row) const;
    // Every glyph recorded since the last clear, the first one first.
    const std::vector<Glyph>& glyphs() const { return drawOrder; }

private:
    std::array<Cell, Columns * Rows> cells{};
    std::vector<Glyph> drawOrder;
};

} // namespace qm
