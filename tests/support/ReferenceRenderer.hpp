// The display's glyphs drawn the plain way, two draw calls each (the cell's background rectangle, then an sf::Text),
// into the display's own window with its own font: the picture the batched drawing has to match pixel for pixel.
#pragma once

#include <quillmote/Canvas.hpp>
#include <quillmote/DisplayManager.hpp>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <memory>
#include <vector>

class ReferenceRenderer {
public:
    // The display must be started with its font.
    explicit ReferenceRenderer(qm::DisplayManager& display);

    // As DisplayManager::drawGlyph, minus the record of the frame.
    void drawGlyph(qm::Vec2 position, char character, qm::Rgb color);
    // Draws recorded glyphs again, in their order, at their view-relative positions.
    void redraw(const std::vector<qm::Canvas::Glyph>& glyphs);

private:
    void drawInView(qm::Vec2 relative, char32_t character, qm::Rgb color);

    qm::DisplayManager& display;
    sf::RectangleShape background;
    std::unique_ptr<sf::Text> glyph;
};
