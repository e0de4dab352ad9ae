// The frame being drawn, as plain data: every glyph in the order drawn, and cell by cell the character and colour
// drawn last. The window side draws it; tests read it as text without a window. A glyph is one Unicode code point
// in one cell, whatever width a font or a terminal would give it: a wide one (CJK, emoji) takes one cell too.
#pragma once

#include "BlockList.hpp"
#include "Common.hpp"

#include <string>
#include <vector>

namespace qm {

class Canvas {
public:
    // The grid a game gets without choosing one.
    static constexpr int Columns = 80;
    static constexpr int Rows = 24;

    // A side of less than one cell counts as one.
    explicit Canvas(int columns = Columns, int rows = Rows);

    struct Cell {
        char32_t character = U' ';
        Rgb color = Color::Black;
        bool drawn = false;
    };

    struct Glyph {
        Vec2 position; // view-relative cells, as drawn
        char32_t character;
        Rgb color;
    };

    void clear();
    // Every glyph joins the order of glyphs; it lands in the nearest cell when there is one, so off-screen,
    // non-finite and huge positions reach no cell.
    void record(Vec2 cellPosition, char32_t character, Rgb color);

    int columns() const { return columnCount; }
    int rows() const { return rowCount; }
    // Cells outside the grid read as never drawn.
    const Cell& at(int column, int row) const;
    // Every cell, row by row: for whoever reads the whole grid.
    const std::vector<Cell>& allCells() const { return cells; }
    // One line per row in UTF-8, cells never drawn shown as blanks.
    std::string text() const;
    std::string row(int row) const;
    // Every glyph recorded since the last clear, the first one first.
    const BlockList<Glyph>& glyphs() const { return drawOrder; }

private:
    // The cell a position rounds to along a side of `count` cells, or -1. The comparisons are false for NaN, so a
    // non-finite position never passes them; the float is converted only once it is known to fit, where truncating
    // rounds it down.
    static int nearestIndex(float position, int count) {
        const float shifted = position + 0.5f;
        return shifted >= 0.0f && shifted < static_cast<float>(count) ? static_cast<int>(shifted) : -1;
    }
    std::size_t cellIndex(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columnCount) + static_cast<std::size_t>(column);
    }
    bool onGrid(int column, int row) const { return column >= 0 && column < columnCount && row >= 0 && row < rowCount; }

    int columnCount;
    int rowCount;
    std::vector<Cell> cells;
    BlockList<Glyph> drawOrder;
};

// Inline, and field by field: deep piles of pictures record some 200,000 glyphs a frame, and copying the position in
// whole stalls on the two floats it was just passed as.
inline void Canvas::record(Vec2 cellPosition, char32_t character, Rgb color) {
    Glyph& glyph = drawOrder.emplace_back();
    glyph.position.x = cellPosition.x;
    glyph.position.y = cellPosition.y;
    glyph.character = character;
    glyph.color = color;
    const int column = nearestIndex(cellPosition.x, columnCount);
    const int row = nearestIndex(cellPosition.y, rowCount);
    if (column >= 0 && row >= 0) {
        cells[cellIndex(column, row)] = {character, color, true};
    }
}

} // namespace qm
