#include <quillmote/Canvas.hpp>

namespace qm {

namespace {

const Canvas::Cell NeverDrawn{};

bool onGrid(int column, int row) {
    return column >= 0 && column < Canvas::Columns && row >= 0 && row < Canvas::Rows;
}

} // namespace

void Canvas::clear() {
    cells.fill(Cell{});
    drawOrder.clear();
}

const Canvas::Cell& Canvas::at(int column, int row) const {
    return onGrid(column, row) ? cells[cellIndex(column, row)] : NeverDrawn;
}

std::string Canvas::row(int row) const {
    std::string line(Columns, ' ');
    if (onGrid(0, row)) {
        for (int column = 0; column < Columns; ++column) {
            line[static_cast<std::size_t>(column)] = cells[cellIndex(column, row)].character;
        }
    }
    return line;
}

std::string Canvas::text() const {
    std::string result;
    for (int r = 0; r < Rows; ++r) {
        result += row(r);
        result += '\n';
    }
    return result;
}

} // namespace qm
