#include <quillmote/Canvas.hpp>

#include <optional>

namespace qm {

namespace {

const Canvas::Cell NeverDrawn{};

// The comparisons are false for NaN, so a non-finite position never passes them; the float is converted only
// once it is known to fit, where truncating rounds it down as floor would, for a fraction of the cost: deep piles
// record some 200,000 glyphs a frame.
std::optional<int> nearestIndex(float position, int count) {
    const float shifted = position + 0.5f;
    if (!(shifted >= 0.0f && shifted < static_cast<float>(count))) {
        return std::nullopt;
    }
    return static_cast<int>(shifted);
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
    // Field by field: copying the position in whole stalls on the two floats it was just passed as.
    Glyph& glyph = drawOrder.emplace_back();
    glyph.position.x = cellPosition.x;
    glyph.position.y = cellPosition.y;
    glyph.character = character;
    glyph.color = color;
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
