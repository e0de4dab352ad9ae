// What can be seen from a cell of a grid map: symmetric shadowcasting, over whatever the game says blocks sight.
//
// A floor cell (one that does not block sight) is seen when the line from the centre of the origin to its centre
// is clear, and then the origin is seen from it too: sight is symmetric between floor cells. A wall (a cell that
// blocks sight) is seen when part of it is lit, so the walls around a room show whole. A wall blocks sight along the
// whole side of its cell that faces the origin; a line may graze a wall's corner, but not corners on both of its
// sides. Cells beyond the grid block sight and are never seen.
#pragma once

#include "GridPoint.hpp"

#include <cstdint>
#include <vector>

namespace qm {

class FieldOfView {
public:
    FieldOfView(std::int32_t width, std::int32_t height);

    // Sees from `origin` as far as `radius`: cells whose centres lie within radius + 1/2 of the origin's centre,
    // that is dx^2 + dy^2 <= radius^2 + radius, a disc without a lone cell sticking out at each end of its axes.
    // A radius of 0 sees only the origin; nothing is seen from a cell outside the grid. `blocksSight` is any
    // callable taking a GridPoint and returning bool; it is asked only about cells inside the grid.
    template <typename BlocksSight> void compute(GridPoint origin, std::int32_t radius, const BlocksSight& blocksSight);

    bool isVisible(GridPoint cell) const { return contains(cell) && visible[gridIndex(cell, columnCount)] != 0; }
    bool contains(GridPoint cell) const { return isInsideGrid(cell, columnCount, rowCount); }
    std::int32_t columns() const { return columnCount; }
    std::int32_t rows() const { return rowCount; }

private:
    using BlocksSightCall = bool (*)(const void* blocksSight, GridPoint cell);
    struct Slope {
        std::int64_t rise; // across the row, in half cells
        std::int64_t run;  // along the depth, in half cells, always positive
    };
    struct Row {
        std::int32_t depth;
        Slope start;
        Slope end;
    };
    struct Quadrant;

    void computeWith(GridPoint origin, std::int32_t radius, BlocksSightCall call, const void* blocksSight);
    void scanQuadrant(const Quadrant& quadrant, std::int32_t radius, BlocksSightCall call, const void* blocksSight);

    std::int32_t columnCount;
    std::int32_t rowCount;
    std::vector<std::uint8_t> visible;
    std::vector<Row> rowsToScan; // kept between calls so that a scan allocates nothing
};

template <typename BlocksSight>
void FieldOfView::compute(GridPoint origin, std::int32_t radius, const BlocksSight& blocksSight) {
    computeWith(
        origin, radius,
        [](const void* callable, GridPoint cell) {
            return static_cast<bool>((*static_cast<const BlocksSight*>(callable))(cell));
        },
        &blocksSight);
}

} // namespace qm
