// The player's traps: held by the pointer until placed, then rest, arm and act on the mice within reach.
#pragma once

#include <quillmote/Object.hpp>

#include <cstdint>
#include <functional>
#include <vector>

class Mice;

class Trap : public qm::Object {
public:
    Trap() = default;

    // The first frame of the sprite, and the red range cross while held or acting.
    int draw() override;
    ~Trap() override = default;
    virtual void affectMice() {}
    virtual void updateTrap() { step(true); }

    // Reach is measured in window pixels between the two positions.
    bool isWithinReach(const Mice& mouse) const;

    std::int32_t getCooldownLength() const { return cooldownLength; }
    void setCooldownLength(std::int32_t steps) { cooldownLength = steps; }
    std::int32_t getCooldownSteps() const { return cooldownSteps; }
    void setCooldownSteps(std::int32_t steps) { cooldownSteps = steps; }
    std::int32_t getRadius() const { return radius; }
    void setRadius(std::int32_t pixels) { radius = pixels; }
    bool isGrabbed() const { return grabbed; }
    void setGrabbed(bool held) { grabbed = held; }
    std::int32_t getEffectDuration() const { return effectDuration; }
    void setEffectDuration(std::int32_t steps) { effectDuration = steps; }
    std::int32_t getEffectSteps() const { return effectSteps; }
    void setEffectSteps(std::int32_t steps) { effectSteps = steps; }
    bool isActive() const { return active; }

protected:
    void onStep() override { updateTrap(); }
    // A held trap goes to the cell of every pointer move and click; a click drops it there when nothing that collides
    // is in the way.
    void onMouse(const qm::EventMouse& mouse) override;
    // One step of the rhythm; an armed trap waits for a mouse within reach when searchForMouse is set.
    void step(bool searchForMouse);
    void forEachMouseWithinReach(const std::function<void(Mice&)>& effect) const;

private:
    void followPointer();
    std::vector<Mice*> miceWithinReach() const;
    bool anyMouseWithinReach() const;
    void tryToPlace();
    void drawRangeCross() const;

    std::int32_t cooldownLength = 3;
    std::int32_t cooldownSteps = 0;
    std::int32_t radius = 0;
    bool grabbed = false;
    std::int32_t effectDuration = 0;
    std::int32_t effectSteps = 0;
    bool active = false;
};

// Kills every mouse within reach.
class MouseTrap : public Trap {
public:
    void affectMice() override;
};

// Slows every mouse within reach to half speed for a while.
class GlueTrap : public Trap {
public:
    static constexpr float GlueFactor = 0.5f;
    static constexpr std::int32_t GlueSteps = 150;
    void affectMice() override;
};

// Sends every mouse within reach back along the path; acts whenever it has rested, mouse or not.
class MouseRepellent : public Trap {
public:
    void affectMice() override;
    void updateTrap() override { step(false); }
};
