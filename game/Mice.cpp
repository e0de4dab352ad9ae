/*
 * Moves mice along a fixed path of numbered legs and settles what their death or escape does to
 * the score and hit points. Each walk() applies pending effects and countdowns, then looks up the
 * turn rule for the current leg and direction. A turn changes the leg, which selects the next
 * rule. Glue and repellent act through shared state: speedMultiplier scales the velocity, and
 * pathDirection picks the forward or backward table.
 */
#include "Mice.hpp"

#include "GameOver.hpp"
#include "ScoreManager.hpp"
#include <quillmote/Event.hpp>
#include <quillmote/LogManager.hpp>
#include <quillmote/WorldManager.hpp>

namespace {

using Heading = Mice::Heading;

// A mouse turns at the first step that finds it at or past its leg's threshold on one axis; no snapping.
struct TurnRule {
    bool onX;
    bool atLeast; // turn when the coordinate is >= threshold (else <=)
    float threshold;
    Heading heading;
};

// Index = leg - 1. Leg 11 never turns forward: the mouse walks right until it leaves the field.
const TurnRule ForwardRules[] = {
    {true, true, 74.5f, Heading::Down},   {false, true, 12.0f, Heading::Left},  {true, false, 45.5f, Heading::Up},
    {false, false, 5.0f, Heading::Left},  {true, false, 5.0f, Heading::Down},   {false, true, 17.0f, Heading::Right},
    {true, true, 14.5f, Heading::Up},     {false, false, 9.0f, Heading::Right}, {true, true, 32.5f, Heading::Down},
    {false, true, 16.0f, Heading::Right},
};

// Index = leg - 2. Leg 1 never turns backward: the mouse walks left, off the field.
const TurnRule BackwardRules[] = {
    {false, false, 2.0f, Heading::Left}, {true, true, 74.5f, Heading::Up},     {false, true, 12.0f, Heading::Right},
    {true, true, 45.5f, Heading::Down},  {false, false, 5.0f, Heading::Right}, {true, false, 5.0f, Heading::Up},
    {false, true, 17.0f, Heading::Left}, {true, false, 14.5f, Heading::Down},  {false, false, 9.0f, Heading::Left},
    {true, false, 32.5f, Heading::Up},
};

// Null means no turn, so the mouse keeps its heading. The tables are offset by one: forward leg 1
// reads ForwardRules[0], backward leg 11 reads BackwardRules[9]. Backward leg 3 turns up at x
// 74.5, where forward leg 1 turned down.
const TurnRule* ruleFor(std::int32_t leg, bool forward) {
    if (forward) {
        return leg >= 1 && leg <= 10 ? &ForwardRules[leg - 1] : nullptr;
    }
    return leg >= 2 && leg <= 11 ? &BackwardRules[leg - 2] : nullptr;
}

bool reached(const TurnRule& rule, qm::Vec2 position) {
    const float coordinate = rule.onX ? position.x : position.y;
    return rule.atLeast ? coordinate >= rule.threshold : coordinate <= rule.threshold;
}

const char* spriteOf(Heading heading) {
    switch (heading) {
    case Heading::Right:
        return "mouse-right";
    case Heading::Left:
        return "mouse-left";
    case Heading::Down:
        return "mouse-down";
    case Heading::Up:
        return "mouse-up";
    }
    return "mouse-right";
}

} // namespace

// Speeds, health and the first leg come from the member initialisers: walking right along the top, forward.
Mice::Mice() {
    assignSprite(spriteOf(Heading::Right));
    setType("mouse");
    setSolidity(qm::Solidity::Intangible);
    setPosition({-2.0f, 2.0f});
    applyWalkVelocity();
}

// A mouse that never entered a full world was never in play: it earns nothing.
Mice::~Mice() {
    if (!qm::WorldManager::instance().contains(this)) {
        return;
    }
    qm::LogManager::instance().writeLine("Mouse killed");
    qm::ScoreManager& score = qm::ScoreManager::instance();
    score.setPoints(score.getPoints() + Reward);
}

void Mice::walk() {
    // Runs before any turn below. turn() already multiplies by speedMultiplier, so a slowdown
    // still pending after it would be applied twice.
    if (slowPending) {
        slowPending = false;
        scaleWalkVelocity(speedMultiplier);
    }
    if (health <= 0) {
        destroy();
        return;
    }
    // Scaling by the inverse undoes the glue, so it must come before the multiplier is reset: a
    // factor of 0.5 is undone by 2.
    if (glueSteps > 0 && --glueSteps == 0) {
        scaleWalkVelocity(1.0 / speedMultiplier);
        speedMultiplier = 1.0f;
    }
    // Comes before the path check, so a mouse that turns back here follows the rules of its new
    // direction in this same step.
    if (repelSteps > 0 && --repelSteps == 0) {
        qm::LogManager::instance().writeLine("mouse repellent has worn off");
        reverseDirection();
    }
    if (pathDirection == 1) {
        followPathForward();
    } else if (pathDirection == -1) {
        followPathBackward();
    }
}

void Mice::followPathForward() {
    followPath(true);
}

void Mice::followPathBackward() {
    followPath(false);
}

void Mice::followPath(bool forward) {
    const TurnRule* rule = ruleFor(pathLeg, forward);
    if (rule && reached(*rule, getPosition())) {
        turn(rule->heading, forward ? 1 : -1);
    }
}

void Mice::turn(Heading heading, std::int32_t legChange) {
    assignSprite(spriteOf(heading));
    switch (heading) {
    case Heading::Right:
        walkVelocity = {horizontalSpeed, 0.0f};
        break;
    case Heading::Left:
        walkVelocity = {-horizontalSpeed, 0.0f};
        break;
    case Heading::Down:
        walkVelocity = {0.0f, verticalSpeed};
        break;
    case Heading::Up:
        walkVelocity = {0.0f, -verticalSpeed};
        break;
    }
    // Forward turns add 1 and backward turns subtract 1, keeping the leg in step with the rule
    // tables.
    pathLeg += legChange;
    // The switch set full speed, so a glued mouse needs its factor again. With a factor of 1 the
    // call is still needed, as it applies the new velocity.
    scaleWalkVelocity(speedMultiplier);
}

// The leg number stays the same; only the direction along it flips. Negating the current velocity
// keeps any glue slowdown. Only a change to backward starts the repellent countdown.
void Mice::reverseDirection() {
    qm::LogManager::instance().writeLine("Mouse direction reversed");
    walkVelocity = {walkVelocity.x * -1.0f, walkVelocity.y * -1.0f};
    pathDirection = -pathDirection;
    if (pathDirection == -1) {
        repelSteps = RepelSteps;
    }
    applyWalkVelocity();
    // A mouse moves along one axis at a time, so the first nonzero component gives its heading.
    if (walkVelocity.x > 0.0f) {
        assignSprite(spriteOf(Heading::Right));
    } else if (walkVelocity.x < 0.0f) {
        assignSprite(spriteOf(Heading::Left));
    } else if (walkVelocity.y > 0.0f) {
        assignSprite(spriteOf(Heading::Down));
    } else if (walkVelocity.y < 0.0f) {
        assignSprite(spriteOf(Heading::Up));
    }
}

// Glue does not stack: while it lasts, a second call only restarts the countdown and its factor is
// ignored. The slowdown itself waits for the next walk(). The factor must not be zero, since
// wearing off divides by it.
void Mice::glue(float factor, std::int32_t steps) {
    if (glueSteps <= 0) {
        speedMultiplier = factor;
        slowPending = true;
    }
    glueSteps = steps;
}

void Mice::scaleWalkVelocity(double factor) {
    walkVelocity = {static_cast<float>(walkVelocity.x * factor), static_cast<float>(walkVelocity.y * factor)};
    applyWalkVelocity();
}

void Mice::escape() {
    // Only a mouse on the last leg costs hit points; on any other leg the call does nothing.
    if (pathLeg != LastLeg) {
        return;
    }
    qm::ScoreManager& score = qm::ScoreManager::instance();
    const std::int32_t before = score.getHitPoints();
    const std::int32_t after = before - EscapeCost;
    score.setHitPoints(after);
    if (after <= 0) {
        // The pointer is not kept because the constructor hands the object to the world.
        new GameOver;
    }
    // The view receives the change, a negative EscapeCost, rather than the new total.
    qm::EventView view(qm::HitPointsCaption, after - before);
    qm::WorldManager::instance().broadcastEvent(view);
    destroy();
}
