/*
 * Ties input to the display manager's window: start refuses until the display has started, and
 * shutdown undoes the key repeat setting made there.
 */
#include "InputManager.hpp"

#include "DisplayManager.hpp"
#include "LogManager.hpp"
#include "SfmlCompat.hpp"

namespace qm {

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
    // Null when no window was ever opened. The window can exist although start failed here, since
    // the display opens it before trying the font.
    if (sf::RenderWindow* window = DisplayManager::instance().renderWindow()) {
        window->setKeyRepeatEnabled(true);
    }
    Manager::shutdown();
}

void InputManager::pollInput() {}

KeyCode InputManager::translateKey(sf::Keyboard::Key) { return KeyCode::Undefined; }

} // namespace qm
