/*
 * Keeps a frame's grid of cells and reads it back singly or as UTF-8 text, answering for places
 * off the grid with a default cell or a row of spaces.
 */
#include <quillmote/Canvas.hpp>

#include <quillmote/Utf8.hpp>

#include <algorithm>

namespace qm {

namespace {

// Handed out by reference from at, so it has to outlive the call.
const Canvas::Cell NeverDrawn{};

} // namespace

Canvas::Canvas(int columns, int rows)
    : columnCount(std::max(columns, 1)), rowCount(std::max(rows, 1)),
      cells(static_cast<std::size_t>(columnCount) * static_cast<std::size_t>(rowCount)) {}

void Canvas::clear() {
    std::fill(cells.begin(), cells.end(), Cell{});
    drawOrder.clear();
}

const Canvas::Cell& Canvas::at(int column, int row) const {
    return onGrid(column, row) ? cells[cellIndex(column, row)] : NeverDrawn;
}

std::string Canvas::row(int row) const {
    if (!onGrid(0, row)) {
        return std::string(static_cast<std::size_t>(columnCount), ' ');
    }
    std::string line;
    // Only a first guess: a character beyond ASCII takes several bytes, so the line can outgrow
    // it.
    line.reserve(static_cast<std::size_t>(columnCount));
    for (int column = 0; column < columnCount; ++column) {
        appendUtf8(line, cells[cellIndex(column, row)].character);
    }
    return line;
}

std::string Canvas::text() const {
    std::string result;
    for (int r = 0; r < rowCount; ++r) {
        result += row(r);
        result += '\n';
    }
    return result;
}

} // namespace qm
