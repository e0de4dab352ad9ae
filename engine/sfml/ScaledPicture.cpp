/*
 * Holds the picture at a fixed size in a render texture and stretches it into the letterbox
 * whenever it is shown. The glyph batch draws into that texture and keeps a reference to it, so
 * the two live in one object, with the texture made and cleared first. Each showing replaces the
 * window's view and contents but leaves the picture itself in place for further drawing.
 */
#include "ScaledPicture.hpp"

#include "SfmlCompat.hpp"

#include <SFML/Graphics/Sprite.hpp>

namespace qm {

namespace {

const sf::Color OpaqueBlack(0, 0, 0, 255);

} // namespace

std::unique_ptr<ScaledPicture> ScaledPicture::make(unsigned width, unsigned height, const sf::Font* font,
                                                   unsigned characterSize, sf::Vector2f backgroundOffset,
                                                   sf::Vector2f backgroundSize) {
    std::unique_ptr<sf::RenderTexture> texture = sfml::createRenderTexture(width, height);
    if (!texture) {
        return nullptr;
    }
    texture->clear(OpaqueBlack);
    return std::unique_ptr<ScaledPicture>(
        new ScaledPicture(std::move(texture), font, characterSize, backgroundOffset, backgroundSize));
}

ScaledPicture::ScaledPicture(std::unique_ptr<sf::RenderTexture> pictureTexture, const sf::Font* font,
                             unsigned characterSize, sf::Vector2f backgroundOffset, sf::Vector2f backgroundSize)
    : texture(std::move(pictureTexture)), glyphBatch(*texture, font, characterSize, backgroundOffset, backgroundSize) {}

// Copied without blending. A picture scaled by a whole number keeps its pixels square and sharp; any other scale
// blends neighbours.
void ScaledPicture::showIn(sf::RenderWindow& window, const Letterbox& letterbox) {
    // The batch may still hold a run of cells; they have to be drawn before display() finishes the
    // texture.
    glyphBatch.flush();
    texture->display();
    texture->setSmooth(!letterbox.scalesByWholePixels());
    // The window keeps this view afterwards, so later drawing into it is measured in picture
    // pixels.
    window.setView(letterboxView(letterbox, window.getSize(), sf::Vector2f(texture->getSize())));
    window.clear(OpaqueBlack);
    window.draw(sf::Sprite(texture->getTexture()), sf::RenderStates(sf::BlendNone));
}

sf::View letterboxView(const Letterbox& letterbox, sf::Vector2u windowSize, sf::Vector2f pictureSize) {
    sf::View view(sfml::rectOf({0.0f, 0.0f}, pictureSize));
    const sf::Vector2f window(windowSize);
    // A viewport is given in fractions of the window: a place 800 wide at column 100 of a
    // 1000-pixel window starts at 0.1 and spans 0.8.
    view.setViewport(sfml::rectOf(
        {static_cast<float>(letterbox.left()) / window.x, static_cast<float>(letterbox.top()) / window.y},
        {static_cast<float>(letterbox.width()) / window.x, static_cast<float>(letterbox.height()) / window.y}));
    return view;
}

} // namespace qm
