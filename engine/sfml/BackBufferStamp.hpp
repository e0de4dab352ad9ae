// Tells which frame the window's back buffer holds once it has been shown: the window system may keep it, swap in an
// older one or hand back anything. Every frame leaves its number in the alpha of the first pixels of the top row,
// which the window does not show, and the next frame reads it back.
#pragma once

#include <SFML/Graphics/RenderWindow.hpp>

#include <cstdint>
#include <optional>

namespace qm {

class BackBufferStamp {
public:
    explicit BackBufferStamp(sf::RenderWindow& window);

    // The back buffer holds frame number `frame`, about to be shown.
    void mark(std::uint32_t frame);
    // The number that the alpha of the marked pixels spells, whatever the back buffer holds; none when the window
    // keeps no alpha to mark it with.
    std::optional<std::uint32_t> frameHeld();

private:
    sf::RenderWindow& window;
    bool usable;
};

} // namespace qm
