// What the current frame has drawn, cell by cell, as plain data: the character and colour drawn last.
// Lets tests read the screen as text without looking at pixels.
#pragma once

#include "Common.hpp"

#include <array>
#include <string>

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

    void clear();
    // Records a glyph at a cell position; fractional positions go to the nearest cell, off-screen ones nowhere.
    void record(Vec2 cellPosition, char character, Color color);

    const Cell& at(int column, int row) const;
    // One line per row, cells never drawn shown as blanks.
    std::string text() const;
    std::string row(int row) const;

private:
    std::array<Cell, Columns * Rows> cells{};
};

} // namespace qm
