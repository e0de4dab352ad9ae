/*
 * Turns the grid's spans into per-pixel lookups and answers from them whether a box is already
 * painted over. The constructor builds one Side per axis; inCoveredCells reads both to find the
 * cells under a box and checks their flags. Covering a cell sets its flag and marks the same
 * pixels in coveredPixels, because a box that fails the cell test is still looked up among the
 * pixels.
 */
#include "VisibleGlyphs.hpp"

#include <algorithm>
#include <utility>

namespace qm {

// charactersKeepingToCell takes its length from coveredCells, so that field has to stay declared
// before it.
VisibleGlyphs::VisibleGlyphs(int width, int height, const std::vector<Span>& cellColumns,
                             const std::vector<Span>& cellRows)
    : columns(static_cast<int>(cellColumns.size())), rows(static_cast<int>(cellRows.size())), columnSpans(cellColumns),
      rowSpans(cellRows), across(sideOf(width, cellColumns)), down(sideOf(height, cellRows)),
      coveredCells(cellColumns.size() * cellRows.size(), 0), coveredPixels(width, height),
      charactersKeepingToCell(CharactersLearnt * coveredCells.size(), NotKnown) {}

VisibleGlyphs::Side VisibleGlyphs::sideOf(int pixels, const std::vector<Span>& lines) {
    Side side{std::vector<int>(static_cast<std::size_t>(pixels), -1),
              std::vector<int>(static_cast<std::size_t>(pixels) + 1, 0)};
    for (std::size_t line = 0; line < lines.size(); ++line) {
        // Clipped to the window: a span of [-1, 2) sets pixels 0 and 1. Where spans overlap, the
        // later line wins.
        for (int pixel = std::max(lines[line].first, 0); pixel < std::min(lines[line].end, pixels); ++pixel) {
            side.lineOf[static_cast<std::size_t>(pixel)] = static_cast<int>(line);
        }
    }
    // A running count: lineOf {0, -1, 1} gives {0, 0, 1, 1}, so [0, 3) holds 1 - 0 = 1 uncovered
    // pixel.
    for (std::size_t pixel = 0; pixel < side.lineOf.size(); ++pixel) {
        side.uncoveredBefore[pixel + 1] = side.uncoveredBefore[pixel] + (side.lineOf[pixel] < 0 ? 1 : 0);
    }
    return side;
}

// The pixels lie in the cells whose lines cover their first and last pixel on each side, and every cell between.
bool VisibleGlyphs::inCoveredCells(const Box& pixels) const {
    const auto lines = [](const Side& side, int first, int end) -> std::optional<std::pair<int, int>> {
        // Equal counts at both ends mean no gap between them, so neither lineOf read below can
        // give -1 as a cell index.
        if (first < 0 || end > static_cast<int>(side.lineOf.size()) || first >= end ||
            side.uncoveredBefore[static_cast<std::size_t>(end)] !=
                side.uncoveredBefore[static_cast<std::size_t>(first)]) {
            return std::nullopt;
        }
        return std::make_pair(side.lineOf[static_cast<std::size_t>(first)],
                              side.lineOf[static_cast<std::size_t>(end - 1)]);
    };
    const auto cellColumns = lines(across, pixels.left, pixels.right);
    const auto cellRows = lines(down, pixels.top, pixels.bottom);
    if (!cellColumns || !cellRows) {
        return false;
    }
    for (int row = cellRows->first; row <= cellRows->second; ++row) {
        for (int column = cellColumns->first; column <= cellColumns->second; ++column) {
            if (coveredCells[static_cast<std::size_t>(row * columns + column)] == 0) {
                return false;
            }
        }
    }
    return true;
}

// A cell's pixels join the covered ones once, for the glyphs off the grid that it may cover.
void VisibleGlyphs::cover(int cell) {
    std::uint8_t& covered = coveredCells[static_cast<std::size_t>(cell)];
    if (covered != 0) {
        return;
    }
    covered = 1;
    coveredPixels.mark(cellBox(cell));
}

VisibleGlyphs::Box VisibleGlyphs::cellBox(int cell) const {
    // Cells are numbered row by row: with 80 columns, cell 165 is column 5 of row 2.
    const Span& columnSpan = columnSpans[static_cast<std::size_t>(cell % columns)];
    const Span& rowSpan = rowSpans[static_cast<std::size_t>(cell / columns)];
    return {columnSpan.first, rowSpan.first, columnSpan.end, rowSpan.end};
}

} // namespace qm
