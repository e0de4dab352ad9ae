/*
 * Draws into an off-screen texture through a glyph batch and copies the result to the window. The
 * texture is cleared before the batch is built on it, because the batch takes its target to be
 * opaque black from the start. Showing the picture does not clear it, so later frames can add to
 * what is there.
 */
#include "KeptPicture.hpp"

#include "SfmlCompat.hpp"

#include <SFML/Graphics/Sprite.hpp>

namespace qm {

namespace {

const sf::Color OpaqueBlack(0, 0, 0, 255);

} // namespace

std::unique_ptr<KeptPicture> KeptPicture::make(unsigned width, unsigned height, const sf::Font* font,
                                               unsigned characterSize, sf::Vector2f backgroundOffset,
                                               sf::Vector2f backgroundSize) {
    std::unique_ptr<sf::RenderTexture> texture = sfml::createRenderTexture(width, height);
    if (!texture) {
        return nullptr;
    }
    texture->clear(OpaqueBlack);
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<KeptPicture>(
        new KeptPicture(std::move(texture), font, characterSize, backgroundOffset, backgroundSize));
}

KeptPicture::KeptPicture(std::unique_ptr<sf::RenderTexture> pictureTexture, const sf::Font* font,
                         unsigned characterSize, sf::Vector2f backgroundOffset, sf::Vector2f backgroundSize)
    : texture(std::move(pictureTexture)), glyphBatch(*texture, font, characterSize, backgroundOffset, backgroundSize) {}

// Copied without blending, every pixel replaced. A picture scaled by a whole number keeps its pixels square and sharp;
// any other scale blends neighbours.
void KeptPicture::showIn(sf::RenderWindow& window, const std::optional<Letterbox>& letterbox) {
    // The queued cells must reach the texture before display() brings its contents up to date, or
    // they would be missing from this copy.
    glyphBatch.flush();
    texture->display();
    const sf::Sprite picture(texture->getTexture());
    if (!letterbox) {
        // An earlier letterboxed call may have left smoothing on. The window's view is used as it
        // stands here, so the caller must have it at one unit per pixel.
        texture->setSmooth(false);
        window.draw(picture, sf::RenderStates(sf::BlendNone));
        return;
    }
    texture->setSmooth(!letterbox->scalesByWholePixels());
    window.setView(letterboxView(*letterbox, window.getSize(), sf::Vector2f(texture->getSize())));
    // Clearing ignores the viewport, so the bars turn black as well.
    window.clear(OpaqueBlack);
    window.draw(picture, sf::RenderStates(sf::BlendNone));
}

sf::View letterboxView(const Letterbox& letterbox, sf::Vector2u windowSize, sf::Vector2f pictureSize) {
    sf::View view(sfml::rectOf({0.0f, 0.0f}, pictureSize));
    const sf::Vector2f window(windowSize);
    view.setViewport(sfml::rectOf(
        {static_cast<float>(letterbox.left()) / window.x, static_cast<float>(letterbox.top()) / window.y},
        {static_cast<float>(letterbox.width()) / window.x, static_cast<float>(letterbox.height()) / window.y}));
    return view;
}

} // namespace qm
