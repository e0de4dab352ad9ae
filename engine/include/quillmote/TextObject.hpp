// A line of text at a screen cell, for titles and heads-up lines. Like a view object it belongs to the screen: its
// position is in screen cells, it never collides, and it is drawn wherever the viewport stands.
#pragma once

#include "Object.hpp"

#include <cstdint>
#include <string>

namespace qm {

// Where the line stands against its cell: starting there, centred on it as DisplayManager::drawText centres, or
// ending there.
enum class TextAlign : std::int32_t { Left = 0, Center = 1, Right = 2 };

class TextObject : public Object {
public:
    explicit TextObject(const std::string& text = "", Vec2 cell = {}, TextAlign align = TextAlign::Left,
                        Rgb color = Color::White);

    int draw() override;

    void setText(const std::string& newText) { text = newText; }
    const std::string& getText() const { return text; }
    void setAlign(TextAlign newAlign) { align = newAlign; }
    TextAlign getAlign() const { return align; }
    void setColor(Rgb newColor) { color = newColor; }
    Rgb getColor() const { return color; }
    // Bars at both ends and dashes above and below, as a view object's border; aligned with the text they frame.
    void setBordered(bool newBordered) { bordered = newBordered; }
    bool isBordered() const { return bordered; }

private:
    std::string text;
    TextAlign align;
    Rgb color;
    bool bordered = false;
};

} // namespace qm
