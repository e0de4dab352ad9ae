// The open SFML window's members that only tests and benchmarks use, described beside their declarations in
// SfmlWindow.hpp: the window as drawn so far, its font, forgetting the picture it holds, the tile size it looks for
// changes in, watching each frame as it is shown, and what the window system is taken to say of the back buffer.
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
    // From now on the window system is taken to tell the back buffer's age as the function gives it, or to promise
    // nothing of it when the function is empty; frames are shown by swapping.
    void tellBackBufferAge(BackBufferAge age);
    // Back to the window system's own word, as when the window opened.
    void keepPicturesAsOpened();

private:
    SfmlWindow& probed;
};

} // namespace qm
