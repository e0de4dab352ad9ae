/*
 * Reads the display manager's current canvas cell by cell, as UTF-8 text for one row or as a count
 * over the whole grid.
 */
#include "CanvasText.hpp"

#include <quillmote/DisplayManager.hpp>
#include <quillmote/Utf8.hpp>

std::string drawnRow(int row) {
    const qm::Canvas& frame = qm::DisplayManager::instance().canvas();
    std::string line;
    for (int column = 0; column < qm::Canvas::Columns; ++column) {
        const qm::Canvas::Cell& cell = frame.at(column, row);
        qm::appendUtf8(line, cell.drawn ? cell.character : U'.');
    }
    return line;
}

int drawnCells() {
    int count = 0;
    const qm::Canvas& frame = qm::DisplayManager::instance().canvas();
    for (int row = 0; row < qm::Canvas::Rows; ++row) {
        for (int column = 0; column < qm::Canvas::Columns; ++column) {
            const qm::Canvas::Cell& cell = frame.at(column, row);
            // A drawn full stop is left out, so the count equals the characters other than '.'
            // that drawnRow gives over the whole grid.
            count += cell.drawn && cell.character != U'.' ? 1 : 0;
        }
    }
    return count;
}
