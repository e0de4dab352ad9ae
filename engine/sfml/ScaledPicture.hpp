// The picture for a window of another size than asked for: drawn whole at the size asked for into a texture of its
// own, the glyph batch's pixels exactly as in a window of that size, then shown scaled into the window's letterbox.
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

    // The batch to draw the picture with, from black.
    GlyphBatch& startPicture();
    // Black bars and the picture drawn so far, scaled into the letterbox, in the window's back buffer.
    void drawInto(sf::RenderWindow& window, const Letterbox& letterbox);

private:
    ScaledPicture(std::unique_ptr<sf::RenderTexture> texture, const sf::Font* font, unsigned characterSize,
                  sf::Vector2f backgroundOffset, sf::Vector2f backgroundSize);

    std::unique_ptr<sf::RenderTexture> texture;
    GlyphBatch batch;
};

// The view that shows the picture's pixels in the letterbox of the window.
sf::View letterboxView(const Letterbox& letterbox, sf::Vector2u windowSize, sf::Vector2f pictureSize);

} // namespace qm
