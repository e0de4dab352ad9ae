// Turns what the window reports into keyboard and mouse events, handed at once to every object.
#pragma once

#include "Common.hpp"
#include "Event.hpp"
#include "Manager.hpp"

namespace qm {

// One report of the window, already in the engine's terms.
struct InputEvent {
    enum class Kind { KeyPressed, PointerMoved, ButtonPressed };

    Kind kind = Kind::KeyPressed;
    KeyCode key = KeyCode::Undefined;            // a key press
    MouseButton button = MouseButton::Undefined; // a button press
    Vec2 position;                               // window pixels, for the pointer and buttons
};

class InputManager : public Manager {
public:
    static InputManager& instance();

    // -1 unless the display manager has started.
    int start() override;
    // Turns key repeat back on in the window.
    void shutdown() override;

    // Takes the window's pending reports and broadcasts the engine events made from them, in arrival order.
    void pollInput();
    // Makes the engine event for one report and hands it to every object.
    void handleInput(const InputEvent& input);
    // Where the pointer last moved, in window pixels.
    Vec2 mousePosition() const { return lastMousePosition; }

private:
    InputManager() = default;

    Vec2 lastMousePosition;
};

} // namespace qm
