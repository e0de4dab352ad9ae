// The open SFML window's members that only tests and benchmarks use, described beside their declarations in
// SfmlWindow.hpp: the window as drawn so far, its font, forgetting the picture it holds, the tile size it looks for
// changes in, and watching each frame as it is shown.
#pragma once

#include "SfmlWindow.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <functional>

namespace qm {

class SfmlWindowProbe {
public:
    explicit SfmlWindowProbe(SfmlWindow& window);

    sf::RenderWindow& windowAfter(const Canvas& canvas);
    const sf::Font* font() const;
    void forgetPicture();
    void setTileSize(int widthPixels, int heightPixels);
    void watchFramesShown(std::function<void(const sf::RenderWindow&)> watcher);

private:
    SfmlWindow& probed;
};

} // namespace qm
