/*
 * Turns the window's raw input into keyboard and mouse events and broadcasts them. pollInput
 * drains the window's queue through handleInput, which passes keys to handleKey and builds mouse
 * events with makeMouseEvent. The key-down table is kept up only while key releases are reported,
 * so isKeyDown answers false otherwise. The display must be started first, or start fails.
 */
#include <quillmote/InputManager.hpp>

#include "WindowSystem.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/GameManager.hpp>
#include <quillmote/LogManager.hpp>

namespace qm {

namespace {

EventMouse makeMouseEvent(MouseAction action, MouseButton button, Vec2 position) {
    EventMouse mouse;
    mouse.action = action;
    mouse.button = button;
    mouse.position = position;
    mouse.cell = DisplayManager::instance().pixelsToCells(position);
    return mouse;
}

} // namespace

InputManager& InputManager::instance() {
    static InputManager manager;
    return manager;
}

int InputManager::start() {
    LogManager& log = LogManager::instance();
    if (!DisplayManager::instance().isStarted()) {
        log.writeLine("DM is not started for IM");
        return -1;
    }
    log.writeLine("DM Started for IM");
    lastMousePosition = {0.0f, 0.0f};
    log.writeLine("Window gotten");
    log.writeLine("Window set key repeat enabled false");
    Manager::start();
    log.writeLine("Should have finished starting IM");
    return 0;
}

void InputManager::shutdown() {
    // Key repeat goes back on whatever setKeyRepeat chose; the stored choice stays as it was.
    if (PlatformWindow* window = platformWindow()) {
        window->setKeyRepeatEnabled(true);
    }
    Manager::shutdown();
}

void InputManager::pollInput() {
    PlatformWindow* window = platformWindow();
    if (!window) {
        return;
    }
    while (const std::optional<InputEvent> input = window->nextInputEvent()) {
        handleInput(*input);
    }
}

void InputManager::handleInput(const InputEvent& input) {
    // Recorded before any case filters it, so the record also holds releases that go unreported.
    if (inputRecord) {
        inputRecord->push_back(input);
    }
    switch (input.kind) {
    case InputEvent::Kind::KeyPressed:
        handleKey(input.key, KeyAction::Pressed);
        break;
    case InputEvent::Kind::KeyReleased:
        if (keyReleases) {
            handleKey(input.key, KeyAction::Released);
        }
        break;
    case InputEvent::Kind::PointerMoved: {
        // Only a move updates the remembered position; a click carries its own and leaves
        // mouseCell unchanged.
        lastMousePosition = input.position;
        EventMouse moved = makeMouseEvent(MouseAction::Moved, MouseButton::Undefined, lastMousePosition);
        broadcastEvent(moved);
        break;
    }
    case InputEvent::Kind::ButtonPressed: {
        EventMouse clicked = makeMouseEvent(MouseAction::Clicked, input.button, input.position);
        broadcastEvent(clicked);
        break;
    }
    case InputEvent::Kind::CloseRequested:
        // Only raises the flag: input still queued is handled and the frame runs to its end.
        GameManager::instance().setGameOver(true);
        break;
    case InputEvent::Kind::FocusLost:
        releaseKeysDown();
        break;
    }
}

void InputManager::handleKey(KeyCode key, KeyAction action) {
    const int index = static_cast<int>(key);
    // A key code outside the table is still broadcast, just not tracked. The table changes before
    // the broadcast, so a handler asking isKeyDown sees the new state.
    if (keyReleases && index >= 0 && index < KeyCount) {
        keysDown[static_cast<std::size_t>(index)] = action == KeyAction::Pressed;
    }
    EventKeyboard keyboard;
    keyboard.key = key;
    keyboard.action = action;
    broadcastEvent(keyboard);
}

// Each key still down is released as if the player had let go of it here, in the order of the key codes.
void InputManager::releaseKeysDown() {
    // handleKey clears each entry it releases, so losing focus twice releases a held key once.
    for (int index = 0; index < KeyCount; ++index) {
        if (keysDown[static_cast<std::size_t>(index)]) {
            handleKey(static_cast<KeyCode>(index), KeyAction::Released);
        }
    }
}

Vec2 InputManager::mouseCell() const {
    return DisplayManager::instance().pixelsToCells(lastMousePosition);
}

void InputManager::setKeyRepeat(bool repeat) {
    keyRepeat = repeat;
    if (PlatformWindow* window = platformWindow()) {
        window->setKeyRepeatEnabled(repeat);
    }
}

void InputManager::setKeyReleases(bool report) {
    keyReleases = report;
    // Cleared on every call, so a key held across it counts as up until its next press.
    keysDown.fill(false);
}

bool InputManager::isKeyDown(KeyCode key) const {
    const int index = static_cast<int>(key);
    return index >= 0 && index < KeyCount && keysDown[static_cast<std::size_t>(index)];
}

} // namespace qm
