// A picture: one or more frames of text characters, all of one size and one colour.
#pragma once

#include "Common.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

struct SpriteFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::u32string text; // code points row after row: column x of row y is text[y * width + x]
};

class Sprite {
public:
    explicit Sprite(std::int32_t capacity);

    // Stores a copy at the next free index; ignored once every announced frame is stored.
    void storeFrame(const SpriteFrame& frame);
    // An empty frame for an index outside the stored frames.
    const SpriteFrame& frameAt(std::int32_t index) const;

    std::int32_t getWidth() const { return width; }
    std::int32_t getHeight() const { return height; }
    std::int32_t getFrameCapacity() const { return frameCapacity; }
    std::int32_t getFrameCount() const { return frameCount; }
    Rgb getColor() const { return color; }
    std::int32_t getSlowdown() const { return slowdown; }
    const std::string& getLabel() const { return label; }

    void setWidth(std::int32_t newWidth) { width = newWidth; }
    void setHeight(std::int32_t newHeight) { height = newHeight; }
    void setColor(Rgb newColor) { color = newColor; }
    void setSlowdown(std::int32_t newSlowdown) { slowdown = newSlowdown; }
    void setLabel(const std::string& newLabel) { label = newLabel; }

private:
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t frameCapacity = 0;
    std::int32_t frameCount = 0;
    Rgb color = Color::White;
    std::int32_t slowdown = 1;
    std::vector<SpriteFrame> frames;
    std::string label;
};

} // namespace qm
