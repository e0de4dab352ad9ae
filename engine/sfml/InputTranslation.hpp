// The window's keys, buttons and events in the engine's terms.
#pragma once

#include <quillmote/InputManager.hpp>

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <optional>

namespace qm {

// The key code of the same name; keys without a code of their own give Undefined.
KeyCode translateKey(sf::Keyboard::Key key);
// Left, right and middle; any other button is Undefined.
MouseButton translateButton(sf::Mouse::Button button);
// Key presses and releases, pointer moves, button presses, close requests and the focus lost; every other window
// event has no engine event.
std::optional<InputEvent> translateWindowEvent(const sf::Event& windowEvent);

// What the window does with an event itself. F11 and Alt+Enter switch between fullscreen and a window; F11 is the
// window's key alone, so its release is the window's too. Neither reaches a game.
enum class WindowAction { None, ToggleFullscreen, Swallow };
WindowAction windowActionOf(const sf::Event& windowEvent);

} // namespace qm
