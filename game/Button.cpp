/*
 * Turns clicks into trap purchases or a new wave. handleEvent passes a click inside the box to the
 * virtual onClick, which each kind of button supplies. The trap buttons share one onClick and
 * differ only in their offer: it checks the points, then creates the trap, and takes payment only
 * once the trap exists.
 */
#include "Button.hpp"

#include "ScoreManager.hpp"
#include "Trap.hpp"
#include "Waves.hpp"
#include <quillmote/Event.hpp>
#include <quillmote/InputManager.hpp>
#include <quillmote/LogManager.hpp>
#include <quillmote/WorldManager.hpp>

namespace {

// Gives each trap kind a plain function that fits TrapOffer::makeTrap, so onClick can create one
// without naming its type.
template <typename Kind> Trap* make() {
    return qm::spawn<Kind>();
}

// TrapButton keeps a reference to its offer, not a copy, so the offers live at namespace scope,
// where they outlast any single button.
const TrapOffer MouseTrapOffer{100, "Mouse Trap Button was clicked", "mouse-trap", 100, 100, 10, make<MouseTrap>};
const TrapOffer GlueTrapOffer{20, "Glue Trap Button was clicked", "glue-trap", 200, 100, 1, make<GlueTrap>};
const TrapOffer MouseRepellentOffer{
    50, "Mouse Repellent Button was clicked", "mouse-repellent", 200, 100, 1, make<MouseRepellent>};

} // namespace

int Button::handleEvent(const qm::Event& event) {
    const qm::EventMouse* mouse = qm::asMouseEvent(event);
    if (!mouse) {
        return 0;
    }
    if (mouse->action == qm::MouseAction::Clicked && contains(mouse->cell)) {
        onClick();
    }
    return 1;
}

bool Button::contains(qm::Vec2 cell) const {
    const qm::BoundingBox area = qm::worldBox(*this);
    // A box with its corner at x 5 and width 10 takes x from 5 to 15, both included.
    return area.corner.x <= cell.x && cell.x <= area.corner.x + area.width && area.corner.y <= cell.y &&
           cell.y <= area.corner.y + area.height;
}

void TrapButton::onClick() {
    qm::LogManager& log = qm::LogManager::instance();
    log.writeLine("%s", offer.clickedMessage);
    qm::ScoreManager& score = qm::ScoreManager::instance();
    // A score equal to the cost is enough: 100 points buy the mouse trap and leave 0.
    if (score.getPoints() < offer.cost) {
        log.writeLine("not enough points");
        return;
    }
    // A trap the world has no room for would be gone before it is placed: the points would buy nothing.
    Trap* trap = offer.makeTrap();
    if (!trap) {
        log.writeLine("No room for a new trap");
        return;
    }
    log.writeLine("Subtracted points");
    score.setPoints(score.getPoints() - offer.cost);

    trap->setType("Trap");
    trap->assignSprite(offer.spriteLabel);
    trap->setPosition(qm::InputManager::instance().mouseCell());
    trap->setGrabbed(true);
    trap->setLayer(2);
    trap->setCooldownLength(offer.cooldown);
    trap->setCooldownSteps(offer.cooldown);
    trap->setRadius(offer.radius);
    trap->setEffectDuration(offer.effectDuration);
    trap->setEffectSteps(0);
    log.writeLine("Created mouse trap.");
}

MouseTrapButton::MouseTrapButton() : TrapButton(MouseTrapOffer) {}

GlueTrapButton::GlueTrapButton() : TrapButton(GlueTrapOffer) {}

MouseRepellentButton::MouseRepellentButton() : TrapButton(MouseRepellentOffer) {}

void SendWaveButton::onClick() {
    sendNextWave();
}
