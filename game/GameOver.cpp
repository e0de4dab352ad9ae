#include "GameOver.hpp"

#include <quillmote/Event.hpp>
#include <quillmote/GameManager.hpp>
#include <quillmote/WorldManager.hpp>

GameOver::GameOver() {
    setType("GameOver");
    assignSprite("game-over");
    const qm::BoundingBox view = qm::WorldManager::instance().getViewport();
    setPosition({view.width * 3.0f / 6.0f, view.height * 3.0f / 6.0f});
    storeAnchor(qm::ScreenAnchor::Center);
    // Shown even when the world is full: the escape that ends the game frees a place in this same update, which it
    // takes before the frame is drawn.
    qm::WorldManager::instance().admitWhenRoom(this);
}

int GameOver::draw() {
    return Object::draw();
}

int GameOver::handleEvent(const qm::Event& event) {
    const EventKeyboard* press = qm::asKeyboardEvent(event);
    if (press && press->key == qm::KeyCode::C) {
        destroy();
        qm::GameManager::instance().setGameOver(true);
    }
    return 0;
}
