// A cell of a grid map by whole column and row, as field of view and paths take them; what is drawn on the screen
// is placed with Vec2 instead.
#pragma once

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

} // namespace qm
