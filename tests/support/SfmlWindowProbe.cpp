/*
 * Passes each call on to one SfmlWindow held by reference, so a probe can be made for a single
 * call but must not outlive the window.
 */
#include "SfmlWindowProbe.hpp"

#include <utility>

namespace qm {

SfmlWindowProbe::SfmlWindowProbe(SfmlWindow& window) : probed(window) {}

sf::RenderWindow& SfmlWindowProbe::windowAfter(const Canvas& canvas) {
    return probed.windowAfter(canvas);
}

const sf::Font* SfmlWindowProbe::font() const {
    return probed.font();
}

void SfmlWindowProbe::forgetPicture() {
    probed.forgetPicture();
}

void SfmlWindowProbe::setTileSize(int widthPixels, int heightPixels) {
    probed.setTileSize(widthPixels, heightPixels);
}

void SfmlWindowProbe::watchFramesShown(std::function<void(const sf::RenderWindow&)> watcher) {
    probed.watchFramesShown(std::move(watcher));
}

void SfmlWindowProbe::tellBackBufferAge(BackBufferAge age) {
    // The age function may itself be empty; the second argument is always left empty here, which
    // has frames shown by swapping.
    probed.keepPicturesBy(std::move(age), {});
}

void SfmlWindowProbe::keepPicturesAsOpened() {
    probed.keepPicturesAsTheWindowSystemSays();
}

} // namespace qm
