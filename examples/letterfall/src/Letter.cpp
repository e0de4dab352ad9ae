#include "Letter.hpp"

#include "Basket.hpp"
#include "Letterfall.hpp"

#include <quillmote/Event.hpp>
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

int Letter::handleEvent(const qm::Event& event) {
    if (landed) {
        return 0;
    }
    if (const EventCollision* collision = qm::asCollisionEvent(event)) {
        // The letter may fall into the basket, or the basket move into the letter.
        qm::Object* other = collision->mover == this ? collision->other : collision->mover;
        if (auto* basket = dynamic_cast<Basket*>(other)) {
            caught(*basket);
        }
    } else if (qm::asOutEvent(event)) {
        missed();
    }
    return 0;
}

void Letter::caught(Basket& basket) {
    landed = true;
    basket.flash();
    qm::LogManager::instance().writeLine("Caught %c", letter);
    qm::EventView score("Score", PointsPerLetter);
    qm::WorldManager::instance().broadcastEvent(score);
    qm::WorldManager::instance().queueDeletion(this);
}

void Letter::missed() {
    landed = true;
    qm::LogManager::instance().writeLine("Missed %c", letter);
    qm::EventView lives("Lives", -1);
    qm::WorldManager::instance().broadcastEvent(lives);
    qm::WorldManager::instance().queueDeletion(this);
}

} // namespace letterfall
