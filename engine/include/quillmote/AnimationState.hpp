// Which sprite an object shows, which frame of it is current and how long that frame has been shown.
#pragma once

#include "Common.hpp"

#include <cstdint>

namespace qm {

class Sprite;

struct AnimationState {
    static constexpr std::int32_t Frozen = -1;

    Sprite* sprite = nullptr; // owned by the resource manager
    std::int32_t frameIndex = 0;
    std::int32_t slowdownCount = 0; // Frozen: the frame is drawn but never advanced

    // Draws the current frame centred on the position, then advances; -1 without a sprite or when frozen.
    // Cells past the end of a short frame text stay undrawn, and a sprite without frames draws nothing.
    int drawFrame(Vec2 position);
};

} // namespace qm
