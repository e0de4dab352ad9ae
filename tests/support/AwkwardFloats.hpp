// Floats that every engine operation taking one must survive with defined behaviour: not a number, the infinities,
// and finite values far outside the 80 x 24 grid, at and beyond the ends of the int and 64-bit ranges.
#pragma once

#include <limits>

namespace awkward {

constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// None of them is a place on the grid.
constexpr float Floats[] = {
    NotANumber,
    Infinity,
    -Infinity,
    1e30f,
    -1e30f,
    2147483648.0f,           // 2^31, just past the largest int
    -2147483904.0f,          // the float just below the smallest int
    9223372036854775808.0f,  // 2^63, past the largest 64-bit int
    -9223372036854775808.0f, // the smallest 64-bit int, which a cast of NaN gives on x86
    std::numeric_limits<float>::max(),
    std::numeric_limits<float>::lowest(),
};

} // namespace awkward
