#include "GameOverScreen.hpp"

#include <quillmote/GameManager.hpp>
#include <quillmote/TextObject.hpp>

#include <string>

namespace letterfall {

GameOverScreen::GameOverScreen(int finalScore) {
    setType("game-over");
    setSolidity(qm::Solidity::Intangible);
    setPosition({40.0f, 10.0f});
    assignSprite("game-over");
    // Owned by the world like the screen; registered after it, so drawn over it.
    new qm::TextObject("SCORE " + std::to_string(finalScore), {40.0f, 13.0f}, qm::TextAlign::Center,
                       qm::Color::Yellow);
    new qm::TextObject("Q quits", {40.0f, 15.0f}, qm::TextAlign::Center);
}

void GameOverScreen::onKey(const EventKeyboard& key) {
    if (key.key == qm::KeyCode::Q) {
        qm::GameManager::instance().setGameOver(true);
    }
}

} // namespace letterfall
