// The picture for a window of another size than asked for, kept in a texture of its own at the size asked for: each
// frame redraws in it what changed, then shows the whole of it scaled into the window's letterbox. The glyph batch's
// pixels are exactly those of a window of that size.
#pragma once

#include "GlyphBatch.hpp"
#include "Letterbox.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <memory>

namespace qm {

class ScaledPicture {
public:
    // Nothing when the texture cannot be made. The batch is built as the window's is, with the same arguments.
    static std::unique_ptr<ScaledPicture> make(unsigned width, unsigned height, const sf::Font* font,
                                               unsigned characterSize, sf::Vector2f backgroundOffset,
                                               sf::Vector2f backgroundSize);

    sf::RenderTarget& target() { return *texture; }
    GlyphBatch& batch() { return glyphBatch; }
    // The picture as drawn so far into the window's back buffer, scaled into the letterbox between black bars.
    void showIn(sf::RenderWindow& window, const Letterbox& letterbox);

private:
    ScaledPicture(std::unique_ptr<sf::RenderTexture> texture, const sf::Font* font, unsigned characterSize,
                  sf::Vector2f backgroundOffset, sf::Vector2f backgroundSize);

    std::unique_ptr<sf::RenderTexture> texture;
    GlyphBatch glyphBatch;
};

// The view that shows the picture's pixels in the letterbox of the window.
sf::View letterboxView(const Letterbox& letterbox, sf::Vector2u windowSize, sf::Vector2f pictureSize);

} // namespace qm
