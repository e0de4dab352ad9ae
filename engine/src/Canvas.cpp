#include <quillmote/Canvas.hpp>

#include <algorithm>

namespace qm {

namespace {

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
    std::string line(static_cast<std::size_t>(columnCount), ' ');
    if (onGrid(0, row)) {
        for (int column = 0; column < columnCount; ++column) {
            line[static_cast<std::size_t>(column)] = cells[cellIndex(column, row)].character;
        }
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
