// A copy of the window's back buffer, taken once a frame is drawn and put back before the next is drawn over it, for
// window systems that do not tell what the back buffer holds once a frame is shown. Both copies are pixel for pixel
// and every glyph is still drawn into the window itself, so the pixels are exactly those drawn without it.
#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>

namespace qm {

class BackBufferCopy {
public:
    // Nothing when the texture cannot be made.
    static std::unique_ptr<BackBufferCopy> make(sf::Vector2u size);

    void takeFrom(const sf::RenderWindow& window);
    // Into a window whose view puts one unit on one pixel, as the copy was taken.
    void putBackInto(sf::RenderWindow& window) const;

private:
    explicit BackBufferCopy(std::unique_ptr<sf::Texture> texture);

    std::unique_ptr<sf::Texture> texture;
};

} // namespace qm
