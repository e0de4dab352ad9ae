// Symmetric shadowcasting: each quarter around the origin is scanned row by row outward, a row being the cells at one
// depth between two slopes; walls narrow the slopes, or split the row's view in two. Slopes are exact fractions, so
// whether a line grazes a corner is decided exactly and alike on every platform.
#include <quillmote/FieldOfView.hpp>

#include <algorithm>

namespace qm {

namespace {

// Rounded toward minus infinity, for a positive divisor.
std::int64_t floorDivide(std::int64_t numerator, std::int64_t divisor) {
    const std::int64_t quotient = numerator / divisor;
    return quotient * divisor > numerator ? quotient - 1 : quotient;
}

std::int64_t ceilDivide(std::int64_t numerator, std::int64_t divisor) {
    return -floorDivide(-numerator, divisor);
}

enum class Seen { Nothing, Wall, Floor };

} // namespace

// Where a row's depth and a column within it lie on the grid.
struct FieldOfView::Quadrant {
    GridPoint origin;
    GridPoint alongDepth;
    GridPoint alongRow;

    GridPoint cellAt(std::int32_t depth, std::int64_t column) const {
        const auto across = static_cast<std::int32_t>(column);
        return {origin.x + depth * alongDepth.x + across * alongRow.x,
                origin.y + depth * alongDepth.y + across * alongRow.y};
    }
};

FieldOfView::FieldOfView(std::int32_t width, std::int32_t height)
    : columnCount(std::max(width, 0)), rowCount(std::max(height, 0)),
      visible(static_cast<std::size_t>(columnCount) * static_cast<std::size_t>(rowCount), 0) {}

void FieldOfView::computeWith(GridPoint origin, std::int32_t radius, BlocksSightCall call, const void* blocksSight) {
    std::fill(visible.begin(), visible.end(), std::uint8_t{0});
    if (!contains(origin)) {
        return;
    }
    visible[gridIndex(origin, columnCount)] = 1;
    const Quadrant quadrants[] = {
        {origin, {0, -1}, {1, 0}},
        {origin, {0, 1}, {1, 0}},
        {origin, {1, 0}, {0, 1}},
        {origin, {-1, 0}, {0, 1}},
    };
    for (const Quadrant& quadrant : quadrants) {
        scanQuadrant(quadrant, radius, call, blocksSight);
    }
}

void FieldOfView::scanQuadrant(const Quadrant& quadrant, std::int32_t radius, BlocksSightCall call,
                               const void* blocksSight) {
    const std::int64_t reach = std::int64_t{radius} * radius + radius;
    // The side of a cell facing the origin spans from the slope of its left edge to that of its right one.
    const auto leftEdge = [](std::int32_t depth, std::int64_t column) { return Slope{2 * column - 1, 2 * depth}; };
    rowsToScan.clear();
    rowsToScan.push_back({1, {-1, 1}, {1, 1}});
    while (!rowsToScan.empty()) {
        Row row = rowsToScan.back();
        rowsToScan.pop_back();
        if (row.depth > radius) {
            continue;
        }
        const std::int64_t depth = row.depth;
        // Every cell whose side overlaps the slopes, a tie going to the cell further inside them.
        const std::int64_t first = floorDivide(2 * depth * row.start.rise + row.start.run, 2 * row.start.run);
        const std::int64_t last = ceilDivide(2 * depth * row.end.rise - row.end.run, 2 * row.end.run);
        Seen previous = Seen::Nothing;
        for (std::int64_t column = first; column <= last; ++column) {
            const GridPoint cell = quadrant.cellAt(row.depth, column);
            const bool inside = contains(cell);
            const bool wall = !inside || call(blocksSight, cell);
            // A floor cell shows only when its centre lies between the slopes, which is what makes sight symmetric.
            const bool centreInView =
                column * row.start.run >= depth * row.start.rise && column * row.end.run <= depth * row.end.rise;
            if (inside && (wall || centreInView) && column * column + depth * depth <= reach) {
                visible[gridIndex(cell, columnCount)] = 1;
            }
            if (previous == Seen::Wall && !wall) {
                row.start = leftEdge(row.depth, column);
            }
            if (previous == Seen::Floor && wall) {
                rowsToScan.push_back({row.depth + 1, row.start, leftEdge(row.depth, column)});
            }
            previous = wall ? Seen::Wall : Seen::Floor;
        }
        if (previous == Seen::Floor) {
            rowsToScan.push_back({row.depth + 1, row.start, row.end});
        }
    }
}

} // namespace qm
