/*
 * Keeps two views of one frame: a grid holding the last glyph of each cell, and a list of every
 * glyph in drawing order. row and text read only the grid.
 */
#include "FrameRecord.hpp"

#include <cmath>

namespace qm {

void FrameRecord::clear() {
    cells.fill(Cell{});
    drawOrder.clear();
}

void FrameRecord::record(Vec2 cellPosition, char character, Color color) {
    drawOrder.push_back({cellPosition, character, color});
    // Halves round up: x = 2.5 gives column 3, -0.5 gives column 0, and 79.5 gives 80, which is
    // off the grid.
    const float column = std::floor(cellPosition.x + 0.5f);
    const float row = std::floor(cellPosition.y + 0.5f);
    // Asked this way round so that a coordinate that is not a number has no cell either.
    const bool onGrid = column >= 0.0f && column < Columns && row >= 0.0f && row < Rows;
    if (!onGrid) {
        return;
    }
    cells[static_cast<std::size_t>(row) * Columns + static_cast<std::size_t>(column)] = {character, color, true};
}

// Unchecked: the caller keeps column in 0 to 79 and row in 0 to 23.
const FrameRecord::Cell& FrameRecord::at(int column, int row) const {
    return cells[static_cast<std::size_t>(row) * Columns + static_cast<std::size_t>(column)];
}

std::string FrameRecord::row(int row) const {
    std::string line(Columns, ' ');
    for (int column = 0; column < Columns; ++column) {
        line[static_cast<std::size_t>(column)] = at(column, row).character;
    }
    return line;
}

std::string FrameRecord::text() const {
    std::string result;
    // Named r because a variable called row would hide the method called below.
    for (int r = 0; r < Rows; ++r) {
        result += row(r);
        result += '\n';
    }
    return result;
}

} // namespace qm
