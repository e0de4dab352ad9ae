// A cell of a grid map by whole column and row, as field of view and paths take them; what is drawn on the screen
// is placed with Vec2 instead.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm {

struct GridPoint {
    std::int32_t x = 0; // column, to the right
    std::int32_t y = 0; // row, downward
};

inline bool operator==(GridPoint a, GridPoint b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(GridPoint a, GridPoint b) {
    return !(a == b);
}

inline bool isInsideGrid(GridPoint cell, std::int32_t columns, std::int32_t rows) {
    return cell.x >= 0 && cell.y >= 0 && cell.x < columns && cell.y < rows;
}
// Where a cell inside the grid is kept when its cells are stored row by row.
inline std::size_t gridIndex(GridPoint cell, std::int32_t columns) {
    return static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(cell.x);
}

} // namespace qm
