#include "CanvasText.hpp"

#include <quillmote/DisplayManager.hpp>

std::string drawnRow(int row) {
    const qm::Canvas& frame = qm::DisplayManager::instance().canvas();
    std::string line;
    for (int column = 0; column < qm::Canvas::Columns; ++column) {
        const qm::Canvas::Cell& cell = frame.at(column, row);
        line += cell.drawn ? cell.character : '.';
    }
    return line;
}

int drawnCells() {
    int count = 0;
    for (int row = 0; row < qm::Canvas::Rows; ++row) {
        for (char c : drawnRow(row)) {
            count += c != '.' ? 1 : 0;
        }
    }
    return count;
}
