#include "Letter.hpp"

#include "Basket.hpp"
#include "Letterfall.hpp"

#include <quillmote/LogManager.hpp>
#include <quillmote/WorldManager.hpp>

namespace letterfall {

std::string letterSpriteLabel(char letter) {
    return std::string("letter-") + letter;
}

Letter::Letter(char shown, qm::Vec2 position, float fallSpeed) : letter(shown) {
    setType("letter");
    // Passes through the basket rather than resting on it; both still hear of the collision.
    setSolidity(qm::Solidity::Passable);
    setPosition(position);
    assignSprite(letterSpriteLabel(letter));
    setVelocity({0.0f, fallSpeed});
}

void Letter::onCollision(const EventCollision& collision) {
    // The letter may fall into the basket, or the basket move into the letter.
    qm::Object* other = collision.mover == this ? collision.other : collision.mover;
    auto* basket = dynamic_cast<Basket*>(other);
    if (basket && !landed) {
        caught(*basket);
    }
}

void Letter::onOut() {
    if (!landed) {
        missed();
    }
}

void Letter::caught(Basket& basket) {
    landed = true;
    basket.flash();
    qm::LogManager::instance().writeLine("Caught %c", letter);
    qm::EventView score("Score", PointsPerLetter);
    qm::WorldManager::instance().broadcastEvent(score);
    destroy();
}

void Letter::missed() {
    landed = true;
    qm::LogManager::instance().writeLine("Missed %c", letter);
    qm::EventView lives("Lives", -1);
    qm::WorldManager::instance().broadcastEvent(lives);
    destroy();
}

} // namespace letterfall
