// Buttons drawn on the play field: a click inside a button's box runs its action.
#pragma once

#include <quillmote/Object.hpp>

#include <cstdint>

class Trap;

class Button : public qm::Object {
public:
    // 0 for events other than mouse events, 1 for every mouse event.
    int handleEvent(const qm::Event& event) override;
    virtual void onClick() = 0;

    // Whether a cell lies in the button's box; all four edges count.
    bool contains(qm::Vec2 cell) const;
};

// What a trap button sells and how the new trap is set up.
struct TrapOffer {
    std::int32_t cost;
    const char* clickedMessage;
    const char* spriteLabel;
    std::int32_t cooldown;
    std::int32_t radius;
    std::int32_t effectDuration;
    Trap* (*makeTrap)(); // nullptr when the world is full
};

// Spends the offer's cost and hangs a new trap on the pointer, if the player has the points.
class TrapButton : public Button {
public:
    void onClick() override;
    std::int32_t getCost() const { return offer.cost; }

protected:
    explicit TrapButton(const TrapOffer& offer) : offer(offer) {}

private:
    const TrapOffer& offer;
};

class MouseTrapButton : public TrapButton {
public:
    MouseTrapButton();
};

class GlueTrapButton : public TrapButton {
public:
    GlueTrapButton();
};

class MouseRepellentButton : public TrapButton {
public:
    MouseRepellentButton();
};

// Sends the next wave of mice; free.
class SendWaveButton : public Button {
public:
    void onClick() override;
};
