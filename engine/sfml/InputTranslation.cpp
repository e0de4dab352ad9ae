/*
 * Looks window keys up in a table of key runs and asks the readers in SfmlCompat.hpp, one after
 * another, what kind of event it has been given. A reader answers for its own event type and gives
 * nothing otherwise, so the order of the questions does not change the result. windowActionOf
 * judges the same event independently: F11 still translates into an ordinary key event, and it is
 * up to the caller to ask for the window action and hold the event back.
 */
#include "InputTranslation.hpp"

#include "SfmlCompat.hpp"

namespace qm {

namespace {

using Key = sf::Keyboard::Key;

// A run of window keys that maps, in order, onto consecutive key codes.
struct KeyRun {
    Key first;
    KeyCode firstCode;
    // Counts the first key too. Both enumerations must list the run's keys in the same order
    // without gaps, since the lookup adds one offset to both sides; reordering either one silently
    // maps keys wrongly.
    int length;
};

// Every window key not covered here has no code of its own.
constexpr KeyRun KeyRuns[] = {
    {Key::Space, KeyCode::Space, 1},
    {Key::Enter, KeyCode::Enter, 1},
    {Key::Escape, KeyCode::Escape, 1},
    {Key::Tab, KeyCode::Tab, 1},
    {Key::Left, KeyCode::Left, 4},
    {Key::Pause, KeyCode::Pause, 1},
    {Key::Hyphen, KeyCode::Hyphen, 1},
    {Key::Equal, KeyCode::Equal, 1},
    {sfml::GraveKey, KeyCode::Grave, 1},
    {Key::Period, KeyCode::Period, 1},
    {Key::Comma, KeyCode::Comma, 1},
    {Key::Slash, KeyCode::Slash, 1},
    {Key::LControl, KeyCode::LControl, 1},
    {Key::RControl, KeyCode::RControl, 1},
    {Key::LShift, KeyCode::LShift, 1},
    {Key::RShift, KeyCode::RShift, 1},
    {Key::F1, KeyCode::F1, 12},
    {Key::A, KeyCode::A, 26},
    {Key::Num1, KeyCode::Num1, 9},
    {Key::Num0, KeyCode::Num0, 1},
};

Vec2 toVec2(sf::Vector2i pixels) {
    return {static_cast<float>(pixels.x), static_cast<float>(pixels.y)};
}

} // namespace

KeyCode translateKey(sf::Keyboard::Key key) {
    const int value = static_cast<int>(key);
    for (const KeyRun& run : KeyRuns) {
        const int offset = value - static_cast<int>(run.first);
        // With Key::C the run from Key::A gives offset 2, within its 26, so the result is
        // KeyCode::A plus 2. A key before the run gives a negative offset, one past its end an
        // offset of at least the length.
        if (offset >= 0 && offset < run.length) {
            return static_cast<KeyCode>(static_cast<int>(run.firstCode) + offset);
        }
    }
    return KeyCode::Undefined;
}

MouseButton translateButton(sf::Mouse::Button button) {
    switch (button) {
    case sf::Mouse::Button::Left:
        return MouseButton::Left;
    case sf::Mouse::Button::Right:
        return MouseButton::Right;
    case sf::Mouse::Button::Middle:
        return MouseButton::Middle;
    default:
        return MouseButton::Undefined;
    }
}

std::optional<InputEvent> translateWindowEvent(const sf::Event& windowEvent) {
    // A key without a code of its own still makes an event, carrying Undefined, rather than no
    // event.
    if (const std::optional<Key> key = sfml::pressedKey(windowEvent)) {
        return InputEvent{InputEvent::Kind::KeyPressed, translateKey(*key), MouseButton::Undefined, {}};
    }
    if (const std::optional<Key> key = sfml::releasedKey(windowEvent)) {
        return InputEvent{InputEvent::Kind::KeyReleased, translateKey(*key), MouseButton::Undefined, {}};
    }
    // The position stays in window pixels; no letterbox is taken into account here.
    if (const std::optional<sf::Vector2i> pointer = sfml::pointerMove(windowEvent)) {
        return InputEvent{InputEvent::Kind::PointerMoved, KeyCode::Undefined, MouseButton::Undefined, toVec2(*pointer)};
    }
    if (const std::optional<sfml::ButtonPress> press = sfml::buttonPress(windowEvent)) {
        return InputEvent{InputEvent::Kind::ButtonPressed, KeyCode::Undefined, translateButton(press->button),
                          toVec2(press->position)};
    }
    if (sfml::isCloseRequest(windowEvent)) {
        return InputEvent{InputEvent::Kind::CloseRequested, KeyCode::Undefined, MouseButton::Undefined, {}};
    }
    if (sfml::isFocusLoss(windowEvent)) {
        return InputEvent{InputEvent::Kind::FocusLost, KeyCode::Undefined, MouseButton::Undefined, {}};
    }
    return std::nullopt;
}

WindowAction windowActionOf(const sf::Event& windowEvent) {
    const std::optional<Key> pressed = sfml::pressedKey(windowEvent);
    // An empty optional equals no key, so events other than key presses fall through both
    // comparisons.
    if (pressed == Key::F11 || (pressed == Key::Enter && sfml::altHeld(windowEvent))) {
        return WindowAction::ToggleFullscreen;
    }
    // Enter has no such case: its release gives None even after Alt+Enter.
    if (sfml::releasedKey(windowEvent) == Key::F11) {
        return WindowAction::Swallow;
    }
    return WindowAction::None;
}

} // namespace qm
