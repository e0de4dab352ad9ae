#include "GameOverScreen.hpp"

#include <quillmote/DisplayManager.hpp>
#include <quillmote/Event.hpp>
#include <quillmote/GameManager.hpp>

#include <string>

namespace letterfall {

GameOverScreen::GameOverScreen(int finalScore) : score(finalScore) {
    setType("game-over");
    setSolidity(qm::Solidity::Intangible);
    setPosition({40.0f, 10.0f});
    assignSprite("game-over");
}

int GameOverScreen::draw() {
    Object::draw();
    qm::DisplayManager& display = qm::DisplayManager::instance();
    display.drawText({40.0f, 13.0f}, "SCORE " + std::to_string(score), qm::Color::Yellow);
    display.drawText({40.0f, 15.0f}, "Q quits", qm::Color::White);
    return 0;
}

int GameOverScreen::handleEvent(const qm::Event& event) {
    const EventKeyboard* keyboard = qm::asKeyboardEvent(event);
    if (keyboard && keyboard->key == qm::KeyCode::Q && keyboard->action == qm::KeyAction::Pressed) {
        qm::GameManager::instance().setGameOver(true);
    }
    return 0;
}

} // namespace letterfall
