// Turns what the window reports into keyboard and mouse events, handed at once to every object.
#pragma once

#include "Common.hpp"
#include "Event.hpp"
#include "Manager.hpp"

#include <array>
#include <vector>

namespace qm {

// One report of the window, already in the engine's terms.
struct InputEvent {
    // CloseRequested: the window was asked to close. FocusLost: keys released elsewhere are never reported.
    enum class Kind { KeyPressed, PointerMoved, ButtonPressed, KeyReleased, CloseRequested, FocusLost };

    Kind kind = Kind::KeyPressed;
    KeyCode key = KeyCode::Undefined;            // a key pressed or released
    MouseButton button = MouseButton::Undefined; // a button press
    Vec2 position; // the picture's pixels, for the pointer and buttons: window pixels at the size asked for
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
    // The same place in character cells.
    Vec2 mouseCell() const;

    // Whether a held key's repeats are presses; applied at once to the window, if one is open. Off by default.
    void setKeyRepeat(bool repeat);
    bool repeatsKeys() const { return keyRepeat; }
    // Every report handled from here on is also added to `record` (a recording being written); nullptr stops it.
    void setInputRecord(std::vector<InputEvent>* record) { inputRecord = record; }

    // Off by default: key releases are then dropped like any report without an event, and no key counts as down.
    void setKeyReleases(bool report);
    bool reportsKeyReleases() const { return keyReleases; }
    // Pressed and not released since; always false for Undefined, which stands for many keys.
    bool isKeyDown(KeyCode key) const;

private:
    InputManager() = default;

    void handleKey(KeyCode key, KeyAction action);
    void releaseKeysDown();

    static constexpr int KeyCount = static_cast<int>(KeyCode::Num0) + 1;

    Vec2 lastMousePosition;
    std::vector<InputEvent>* inputRecord = nullptr;
    bool keyReleases = false;
    bool keyRepeat = false;
    std::array<bool, KeyCount> keysDown{};
};

} // namespace qm
