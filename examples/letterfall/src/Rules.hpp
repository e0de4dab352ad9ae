// The numbers a round of Letterfall is played with; tests choose their own.
#pragma once

#include <cstdint>

namespace letterfall {

struct Rules {
    std::uint32_t seed = 1;       // where the letters fall
    int stepsBetweenLetters = 30; // a letter a second; 0 for none
    float fallSpeed = 0.25f;      // cells per step
    int lives = 3;
};

} // namespace letterfall
