/*
 * Moves between the title, the instructions and the game. Each screen is an object that centres
 * its sprite when constructed and then waits for key events; changing screens means creating what
 * comes next and destroying the current object. A key event is answered with 1 even when the key
 * has no meaning here, other events with 0.
 */
#include "Screens.hpp"

#include "PlayField.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/Event.hpp>
#include <quillmote/GameManager.hpp>

namespace {

void showCentred(qm::Object& screen, const char* type, const char* sprite) {
    screen.setType(type);
    screen.assignSprite(sprite);
    const qm::DisplayManager& display = qm::DisplayManager::instance();
    screen.setPosition({static_cast<float>(display.cellsWide() / 2), static_cast<float>(display.cellsHigh() / 2)});
}

} // namespace

GameStart::GameStart() {
    showCentred(*this, "GameStart", "game-name");
}

int GameStart::handleEvent(const qm::Event& event) {
    const EventKeyboard* press = qm::asKeyboardEvent(event);
    if (!press) {
        return 0;
    }
    switch (press->key) {
    case qm::KeyCode::I:
        new Instructions;
        destroy();
        break;
    case qm::KeyCode::P:
        // buildPlayField destroys this screen itself, so no destroy() follows here.
        buildPlayField(this);
        break;
    case qm::KeyCode::Q:
        qm::GameManager::instance().setGameOver(true);
        break;
    default:
        break;
    }
    return 1;
}

Instructions::Instructions() {
    showCentred(*this, "Instructions", "instructions");
}

int Instructions::handleEvent(const qm::Event& event) {
    const EventKeyboard* press = qm::asKeyboardEvent(event);
    if (!press) {
        return 0;
    }
    if (press->key == qm::KeyCode::B) {
        new GameStart;
        destroy();
    }
    return 1;
}
