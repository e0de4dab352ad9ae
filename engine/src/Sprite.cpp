/*
 * Keeps up to a fixed number of frames: one stored beyond the capacity is dropped silently, and an
 * index that holds no stored frame yields a shared default frame.
 */
#include <quillmote/Sprite.hpp>

namespace qm {

Sprite::Sprite(std::int32_t capacity)
    : frameCapacity(capacity > 0 ? capacity : 0), frames(static_cast<std::size_t>(frameCapacity)) {}

void Sprite::storeFrame(const SpriteFrame& frame) {
    if (frameCount < frameCapacity) {
        frames[static_cast<std::size_t>(frameCount)] = frame;
        ++frameCount;
    }
}

const SpriteFrame& Sprite::frameAt(std::int32_t index) const {
    static const SpriteFrame none;
    return index >= 0 && index < frameCount ? frames[static_cast<std::size_t>(index)] : none;
}

} // namespace qm
