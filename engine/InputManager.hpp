// Turns what the window reports into keyboard and mouse events, handed at once to every object.
#pragma once

#include "Common.hpp"
#include "Manager.hpp"

#include <SFML/Window/Keyboard.hpp>

namespace sf {
class Event;
}

namespace qm {

class InputManager : public Manager {
public:
    static InputManager& instance();

    // -1 unless the display manager has started.
    int start() override;
    // Turns key repeat back on in the window.
    void shutdown() override;

    // Drains the window's pending events and broadcasts the engine events made from them, in arrival order.
    void pollInput();
    // Makes the engine event for one window event and hands it to every object; kinds without one are dropped.
    void handleWindowEvent(const sf::Event& windowEvent);
    // Where the pointer last moved, in window pixels.
    Vec2 mousePosition() const { return lastMousePosition; }

    static KeyCode translateKey(sf::Keyboard::Key key);

private:
    InputManager() = default;

    Vec2 lastMousePosition;
};

} // namespace qm
