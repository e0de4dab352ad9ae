#include <quillmote/Canvas.hpp>

#include <cmath>
#include <optional>

namespace qm {

namespace {

const Canvas::Cell NeverDrawn{};

// The comparisons are false for NaN, so a non-finite position never passes them; the float is converted only
// once it is known to fit.
std::optional<int> nearestIndex(float position, int count) {
    const float index = std::floor(position + 0.5f);
    if (!(index >= 0.0f && index < static_cast<float>(count))) {
        return std::nullopt;
    }
    return static_cast<int>(index);
}

bool onGrid(int column, int row) {
    return column >= 0 && column < Canvas::Columns && row >= 0 && row < Canvas::Rows;
}

std::size_t cellIndex(int column, int row) {
    return static_cast<std::size_t>(row) * Canvas::Columns + static_cast<std::size_t>(column);
}

} // namespace

void Canvas::clear() {
    cells.fill(Cell{});
    drawOrder.clear();
}

void Canvas::record(Vec2 cellPosition, char character, Color color) {
    drawOrder.push_back({cellPosition, character, color});
    const std::optional<int> column = nearestIndex(cellPosition.x, Columns);
    const std::optional<int> row = nearestIndex(cellPosition.y, Rows);
    if (column && row) {
        cells[cellIndex(*column, *row)] = {character, color, true};
    }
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
