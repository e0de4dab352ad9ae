/*
 * Takes a trap from the player's hand to its repeated effect on mice. While grabbed it follows the
 * pointer, by events as well as by steps, until a click finds the spot free. From then on a step
 * rests, waits or acts; acting goes through the virtual affectMice, where a subclass picks what
 * happens to the mice in reach. The step counters carry this rhythm, and draw reads grabbed and
 * active to show the reach.
 */
#include "Trap.hpp"

#include "Mice.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/Event.hpp>
#include <quillmote/InputManager.hpp>
#include <quillmote/LogManager.hpp>
#include <quillmote/WorldManager.hpp>

#include <cmath>

namespace {

// The cross is drawn with the standard cell size, whatever the display says.
constexpr double CrossCellWidth = 12.8;
constexpr double CrossCellHeightFactor = 0.03125; // 1 / 32

} // namespace

// The steps follow the pointer a frame late: every held trap also keeps up with the pointer's events, so that a click
// made in the same frame as a move acts where it is made, with every held trap already there.
void Trap::onMouse(const qm::EventMouse& mouse) {
    if (!grabbed) {
        return;
    }
    setPosition(mouse.cell);
    if (mouse.action == qm::MouseAction::Clicked) {
        tryToPlace();
    }
}

void Trap::tryToPlace() {
    // A blocked click leaves the trap held, so the next click tries again.
    if (qm::WorldManager::instance().collisionsAt(this, getPosition()).size() == 0) {
        grabbed = false;
    }
}

// With effectDuration 2 and cooldownLength 3 the steps go act, act, rest, rest, rest. The search
// for a mouse is made only when an effect begins, so a started effect runs its full length even if
// the mice leave.
void Trap::step(bool searchForMouse) {
    if (grabbed) {
        followPointer();
        return;
    }
    if (cooldownSteps != 0) {
        active = false;
        --cooldownSteps;
        return;
    }
    if (effectSteps == 0) {
        if (searchForMouse && !anyMouseWithinReach()) {
            return;
        }
        effectSteps = effectDuration;
        active = true;
    }
    affectMice();
    if (--effectSteps <= 0) {
        cooldownSteps = cooldownLength;
    }
}

void Trap::followPointer() {
    const qm::Vec2 cell = qm::InputManager::instance().mouseCell();
    qm::LogManager::instance().writeLine("Grabbed, moving to: (%f, %f)", cell.x, cell.y);
    setPosition(cell);
}

bool Trap::isWithinReach(const Mice& mouse) const {
    const qm::DisplayManager& display = qm::DisplayManager::instance();
    const float dx = (getPosition().x - mouse.getPosition().x) * display.cellWidth();
    const float dy = (getPosition().y - mouse.getPosition().y) * display.cellHeight();
    const float distance = std::sqrt(dx * dx + dy * dy);
    // In cells of 10 by 20 pixels, a mouse 3 columns and 2 rows away is 30 and 40 pixels off, 50
    // in a straight line; a radius of 50 just reaches it.
    return static_cast<float>(radius) >= distance;
}

std::vector<Mice*> Trap::miceWithinReach() const {
    std::vector<Mice*> within;
    for (Mice* mouse : qm::WorldManager::instance().findAll<Mice>()) {
        if (isWithinReach(*mouse)) {
            within.push_back(mouse);
        }
    }
    return within;
}

bool Trap::anyMouseWithinReach() const {
    return !miceWithinReach().empty();
}

void Trap::forEachMouseWithinReach(const std::function<void(Mice&)>& effect) const {
    for (Mice* mouse : miceWithinReach()) {
        effect(*mouse);
    }
}

int Trap::draw() {
    // drawFrame advances the state it is called on. Working on a copy leaves the object's own
    // state alone, so the picture stays on the same frame.
    qm::AnimationState picture = animationState();
    picture.drawFrame(getPosition());
    if (grabbed || active) {
        drawRangeCross();
    }
    return 0;
}

void Trap::drawRangeCross() const {
    qm::DisplayManager& display = qm::DisplayManager::instance();
    const qm::Vec2 at = getPosition();
    // A radius of 100 gives limits of 7.8 and 3.125: seven dashes on each side, three bars above
    // and below.
    for (int i = 1; radius / CrossCellWidth > i; ++i) {
        display.drawGlyph({at.x + static_cast<float>(i), at.y}, '-', qm::Color::Red);
        display.drawGlyph({at.x - static_cast<float>(i), at.y}, '-', qm::Color::Red);
    }
    for (int j = 1; radius * CrossCellHeightFactor > j; ++j) {
        display.drawGlyph({at.x, at.y + static_cast<float>(j)}, '|', qm::Color::Red);
        display.drawGlyph({at.x, at.y - static_cast<float>(j)}, '|', qm::Color::Red);
    }
}

void MouseTrap::affectMice() {
    forEachMouseWithinReach([](Mice& mouse) { mouse.setHealth(0); });
}

void GlueTrap::affectMice() {
    forEachMouseWithinReach([](Mice& mouse) { mouse.glue(GlueFactor, GlueSteps); });
}

void MouseRepellent::affectMice() {
    forEachMouseWithinReach([](Mice& mouse) { mouse.reverseDirection(); });
}
