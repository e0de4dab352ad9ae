/*
 * Draws each glyph as a black rectangle and then a bold text, reusing one of each and setting them
 * anew every time. World positions are first made relative to the viewport; recorded glyphs
 * already are, so they go straight to drawing.
 */
#include "ReferenceRenderer.hpp"

#include "DisplayFixture.hpp"
#include "SfmlCompat.hpp"
#include <quillmote/Utf8.hpp>
#include <quillmote/WorldManager.hpp>

#include <SFML/Graphics/RenderWindow.hpp>

ReferenceRenderer::ReferenceRenderer(qm::DisplayManager& display)
    : display(display), glyph(qm::sfml::createText(*displayFont(), 30)) {}

void ReferenceRenderer::drawGlyph(qm::Vec2 position, char character, qm::Rgb color) {
    const qm::BoundingBox view = qm::WorldManager::instance().getViewport();
    drawInView({position.x - view.corner.x, position.y - view.corner.y}, qm::codePointOf(character), color);
}

void ReferenceRenderer::drawInView(qm::Vec2 relative, char32_t character, qm::Rgb color) {
    const qm::Vec2 pixels = display.cellsToPixels(relative);
    // Fetched for each glyph, so that what the display has drawn so far is in the window before
    // this one lands on it.
    sf::RenderWindow& window = *displayWindow();

    background.setSize({display.cellWidth(), display.cellHeight()});
    background.setFillColor(sf::Color(0, 0, 0, 255));
    // With a 10 x 20 cell at pixel (100, 40) the rectangle starts at (99, 44).
    // cellBackgroundPixels relies on the same offsets.
    background.setPosition({pixels.x - display.cellWidth() / 10.0f, pixels.y + display.cellHeight() / 5.0f});
    window.draw(background);

    const qm::Rgba rgba = qm::rgbaOf(color);
    glyph->setString(sf::String::fromUtf32(&character, &character + 1));
    glyph->setStyle(sf::Text::Bold);
    glyph->setCharacterSize(display.glyphSize());
    glyph->setFillColor(sf::Color(rgba.r, rgba.g, rgba.b, rgba.a));
    glyph->setPosition({qm::sfml::glyphOriginAcross(pixels.x), pixels.y});
    window.draw(*glyph);
}

void ReferenceRenderer::redraw(const std::vector<qm::Canvas::Glyph>& glyphs) {
    for (const qm::Canvas::Glyph& recorded : glyphs) {
        drawInView(recorded.position, recorded.character, recorded.color);
    }
}
