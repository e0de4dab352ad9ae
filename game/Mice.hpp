// A mouse: walks the path's eleven legs, reacts to glue and repellent, costs hit points when it escapes.
#pragma once

#include <quillmote/Object.hpp>

#include <cstdint>

class Mice : public qm::Object {
public:
    static constexpr std::int32_t EscapeCost = 10;
    static constexpr std::int32_t Reward = 10;
    static constexpr std::int32_t RepelSteps = 90;
    static constexpr std::int32_t LastLeg = 11;

    enum class Heading { Right, Left, Down, Up };

    Mice();
    ~Mice() override;

    // One step: pending slow-down, death, glue and repellent wearing off, then the turn rules.
    void walk();
    // Sends the mouse back the way it came (forward again when it was walking back).
    void reverseDirection();
    // A glue hit: the walking speed times the factor from the next step on, for the given steps. A mouse hit while
    // still glued only has its glue time start over: it is never slowed twice, so the glue wears off as after one hit.
    void glue(float factor, std::int32_t steps);
    void followPathForward();
    void followPathBackward();

    std::int32_t getHealth() const { return health; }
    void setHealth(std::int32_t newHealth) { health = newHealth; }
    float getSpeedMultiplier() const { return speedMultiplier; }
    void setSpeedMultiplier(float multiplier) { speedMultiplier = multiplier; }
    bool isSlowPending() const { return slowPending; }
    std::int32_t getGlueSteps() const { return glueSteps; }
    void setGlueSteps(std::int32_t steps) { glueSteps = steps; }
    std::int32_t getRepelSteps() const { return repelSteps; }
    std::int32_t getPathLeg() const { return pathLeg; }
    std::int32_t getPathDirection() const { return pathDirection; }
    qm::Vec2 getWalkVelocity() const { return walkVelocity; }

protected:
    void onStep() override { walk(); }
    void onOut() override { escape(); }

private:
    void followPath(bool forward);
    void turn(Heading heading, std::int32_t legChange);
    void scaleWalkVelocity(double factor);
    void applyWalkVelocity() { setVelocity(walkVelocity); }
    void escape();

    bool slowPending = false;
    std::int32_t glueSteps = 0;
    std::int32_t repelSteps = 0;
    std::int32_t pathLeg = 1;
    std::int32_t health = 1;
    float speedMultiplier = 1.0f;
    std::int32_t pathDirection = 1;
    float horizontalSpeed = 0.25f;
    float verticalSpeed = 0.075f;
    qm::Vec2 walkVelocity{0.25f, 0.0f};
};
