// The picture kept in a texture of its own at the size asked for, where nothing but the window's own drawing changes
// it: each frame redraws in it what changed and then copies the whole of it into the window's back buffer, whatever
// that buffer held. Pixel for pixel when the window has the size asked for, else scaled into the window's letterbox.
// The glyph batch's pixels are exactly those of a window of that size.
#pragma once

#include "GlyphBatch.hpp"
#include "Letterbox.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <memory>
#include <optional>

namespace qm {

class KeptPicture {
public:
    // Nothing when the texture cannot be made. The batch is built as the window's is, with the same arguments.
    static std::unique_ptr<KeptPicture> make(unsigned width, unsigned height, const sf::Font* font,
                                             unsigned characterSize, sf::Vector2f backgroundOffset,
                                             sf::Vector2f backgroundSize);

    sf::RenderTarget& target() { return *texture; }
    GlyphBatch& batch() { return glyphBatch; }
    // The picture as drawn so far into the window's back buffer: the whole of it, pixel for pixel without a letterbox,
    // else scaled into the letterbox between black bars.
    void showIn(sf::RenderWindow& window, const std::optional<Letterbox>& letterbox);

private:
    KeptPicture(std::unique_ptr<sf::RenderTexture> texture, const sf::Font* font, unsigned characterSize,
                sf::Vector2f backgroundOffset, sf::Vector2f backgroundSize);

    std::unique_ptr<sf::RenderTexture> texture;
    GlyphBatch glyphBatch;
};

// The view that shows the picture's pixels in the letterbox of the window.
sf::View letterboxView(const Letterbox& letterbox, sf::Vector2u windowSize, sf::Vector2f pictureSize);

} // namespace qm
