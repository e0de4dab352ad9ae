#include "BackBufferCopy.hpp"

#include "SfmlCompat.hpp"

#include <SFML/Graphics/Sprite.hpp>

namespace qm {

std::unique_ptr<BackBufferCopy> BackBufferCopy::make(sf::Vector2u size) {
    std::unique_ptr<sf::Texture> texture = sfml::createTexture(size.x, size.y);
    return texture ? std::unique_ptr<BackBufferCopy>(new BackBufferCopy(std::move(texture))) : nullptr;
}

BackBufferCopy::BackBufferCopy(std::unique_ptr<sf::Texture> copyTexture) : texture(std::move(copyTexture)) {
    texture->setSmooth(false);
}

void BackBufferCopy::takeFrom(const sf::RenderWindow& window) {
    texture->update(window);
}

// Every pixel replaced, none blended: a texel's centre lands on a pixel's centre and is taken as it is.
void BackBufferCopy::putBackInto(sf::RenderWindow& window) const {
    window.draw(sf::Sprite(*texture), sf::RenderStates(sf::BlendNone));
}

} // namespace qm
