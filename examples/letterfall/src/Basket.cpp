#include "Basket.hpp"

#include <quillmote/InputManager.hpp>
#include <quillmote/LogManager.hpp>

namespace letterfall {

namespace {

// The basket is five cells wide; its centre keeps it whole on the screen.
constexpr float LeftmostCentre = 2.0f;
constexpr float RightmostCentre = 77.0f;
constexpr int FlashSteps = 8;
constexpr std::int32_t PlainFrame = 0;
constexpr std::int32_t CaughtFrame = 1;

} // namespace

Basket::Basket() {
    setType("basket");
    setPosition({40.0f, Row});
    assignSprite("basket");
    // The two frames are two pictures, not an animation: the basket shows the one it is told to.
    holdAnimation(true);
}

void Basket::onStep() {
    steer();
    fadeFlash();
}

void Basket::steer() {
    const qm::InputManager& input = qm::InputManager::instance();
    int wanted = (input.isKeyDown(qm::KeyCode::Right) ? 1 : 0) - (input.isKeyDown(qm::KeyCode::Left) ? 1 : 0);
    const float next = getPosition().x + static_cast<float>(wanted) * Speed;
    if (next < LeftmostCentre || next > RightmostCentre) {
        wanted = 0;
    }
    if (wanted != direction) {
        qm::LogManager& log = qm::LogManager::instance();
        if (wanted == 0) {
            log.writeLine("Basket stops at %d", static_cast<int>(getPosition().x));
        } else {
            log.writeLine("Basket moves %s", wanted > 0 ? "right" : "left");
        }
        direction = wanted;
    }
    // The world's movement pass moves it, this step.
    setVelocity({static_cast<float>(direction) * Speed, 0.0f});
}

void Basket::flash() {
    setAnimationFrame(CaughtFrame);
    flashSteps = FlashSteps;
}

void Basket::fadeFlash() {
    if (flashSteps > 0 && --flashSteps == 0) {
        setAnimationFrame(PlainFrame);
    }
}

} // namespace letterfall
