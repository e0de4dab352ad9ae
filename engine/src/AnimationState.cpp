/*
 * Draws the sprite's current frame centred on a position, handing the display one row at a time,
 * then counts that draw towards the sprite's slowdown, so the animation advances by being drawn.
 */
#include <quillmote/AnimationState.hpp>

#include <quillmote/DisplayManager.hpp>
#include <quillmote/Sprite.hpp>

#include <algorithm>
#include <string_view>

namespace qm {

int AnimationState::drawFrame(Vec2 position) {
    if (!sprite) {
        return -1;
    }
    const SpriteFrame& frame = sprite->frameAt(frameIndex);
    const std::int32_t width = frame.width;
    const std::int32_t centreX = width / 2;
    const std::int32_t centreY = frame.height / 2;
    // A short frame text (short art lines, a file that ended early) leaves its last cells undrawn.
    const std::int64_t area = width > 0 && frame.height > 0 ? std::int64_t{width} * frame.height : 0;
    const std::int64_t cells = std::min(area, static_cast<std::int64_t>(frame.text.size()));
    DisplayManager& display = DisplayManager::instance();
    const std::u32string_view text = frame.text;
    // With a width of 4 and 10 cells, rows start at 0, 4 and 8, the last 2 long. A width of 0
    // leaves no cells, so the loop cannot stall.
    for (std::int64_t first = 0, y = 0; first < cells; first += width, ++y) {
        const Vec2 origin{position.x, position.y + static_cast<float>(static_cast<std::int32_t>(y) - centreY)};
        const auto length = static_cast<std::size_t>(std::min<std::int64_t>(width, cells - first));
        display.drawRow(origin, -centreX, text.substr(static_cast<std::size_t>(first), length), sprite->getColor());
    }
    // Tested after the drawing: a frozen sprite still shows, but keeps its frame.
    if (slowdownCount == Frozen) {
        return -1;
    }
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
