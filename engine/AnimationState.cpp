/*
 * Draws a sprite's current frame centred on a position, then advances the animation, so the number
 * of calls sets its pace. The frame index and slowdown count carry over between calls.
 */
#include "AnimationState.hpp"

#include "DisplayManager.hpp"
#include "Sprite.hpp"

#include <algorithm>

namespace qm {

int AnimationState::drawFrame(Vec2 position) {
    if (!sprite) {
        return -1;
    }
    const SpriteFrame& frame = sprite->frameAt(frameIndex);
    const std::int32_t width = frame.width;
    const std::int32_t height = frame.height;
    // Halves round down: width 5 spans -2 to 2 around the position, width 4 spans -2 to 1.
    const std::int32_t centreX = width / 2;
    const std::int32_t centreY = height / 2;
    // A short frame text (short art lines, a file that ended early) leaves its last cells undrawn.
    const auto available = static_cast<std::int64_t>(frame.text.size());
    DisplayManager& display = DisplayManager::instance();
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::int64_t index = static_cast<std::int64_t>(y) * width + x;
            if (index >= available) {
                break;
            }
            const Vec2 cell{position.x + static_cast<float>(x - centreX), position.y + static_cast<float>(y - centreY)};
            display.drawGlyph(cell, frame.text[static_cast<std::size_t>(index)], sprite->getColor());
        }
    }
    // Tested after drawing, so a frozen sprite still shows, and before the increment, which would
    // overwrite the marker.
    if (slowdownCount == Frozen) {
        return -1;
    }
    // With a slowdown of 3, every third call moves to the next frame.
    if (++slowdownCount >= sprite->getSlowdown()) {
        ++frameIndex;
        if (frameIndex >= sprite->getFrameCount()) {
            frameIndex = 0;
        }
        slowdownCount = 0;
    }
    return 0;
}

} // namespace qm
