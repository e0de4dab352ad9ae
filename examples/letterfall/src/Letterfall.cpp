/*
 * Sets up what a game needs before it runs: its settings, its sprites and the objects of the
 * opening scene. The program loads the sprites once, before the scene is made. The two views start
 * with their opening values, and the rain gets the same rules as the lives view.
 */
#include "Letterfall.hpp"

#include "Basket.hpp"
#include "Letter.hpp"
#include "LetterRain.hpp"

#include <quillmote/ResourceManager.hpp>
#include <quillmote/ViewObject.hpp>

namespace letterfall {

namespace {

void addView(const char* caption, int value, qm::ScreenAnchor anchor) {
    auto* view = new qm::ViewObject; // owned by the world, like every object
    view->setCaption(caption);
    view->setValue(value);
    view->setAnchor(anchor);
}

} // namespace

qm::Settings settings() {
    qm::Settings chosen;
    chosen.windowTitle = "Letterfall - Quillmote";
    chosen.logFile = "letterfall.log";
    chosen.keyReleases = true;
    return chosen;
}

bool loadSprites() {
    qm::ResourceManager& resources = qm::ResourceManager::instance();
    bool allKept = true;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // The call stands left of the && so that it runs even after an earlier sprite was refused;
        // the other way round, one failure would skip the rest.
        allKept = resources.addSprite(letterSpriteLabel(letter), {{std::string(1, letter)}}, qm::Color::Yellow) == 0 &&
                  allKept;
    }
    allKept = resources.loadSpriteFile("Sprites/basket.txt", "basket") == 0 && allKept;
    return resources.loadSpriteFile("Sprites/game-over.txt", "game-over") == 0 && allKept;
}

void start(const Rules& rules) {
    new Basket;
    addView("Score", 0, qm::ScreenAnchor::TopLeft);
    addView("Lives", rules.lives, qm::ScreenAnchor::TopRight);
    new LetterRain(rules);
}

} // namespace letterfall
