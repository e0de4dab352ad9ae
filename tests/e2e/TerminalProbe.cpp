// A program for the terminal end-to-end tests, where what a game gets must be read off the screen: it counts the key
// presses it receives and shows the count on the top row, and draws a '+' in the pointer's cell, as the game's
// reticle does. Escape ends it with 0, as does a close request; driven by tests/e2e/terminal_input.sh.
#include <quillmote/DisplayManager.hpp>
#include <quillmote/Event.hpp>
#include <quillmote/GameManager.hpp>
#include <quillmote/InputManager.hpp>
#include <quillmote/Object.hpp>
#include <quillmote/WindowSystems.hpp>

#include <string>

namespace {

class TerminalProbe : public qm::Object {
public:
    int draw() override {
        qm::DisplayManager& display = qm::DisplayManager::instance();
        display.drawText({10.0f, 0.0f}, "presses " + std::to_string(presses), qm::Color::White);
        display.drawGlyph(qm::InputManager::instance().mouseCell(), '+', qm::Color::Yellow);
        return 0;
    }

    void onKey(const EventKeyboard& keyboard) override {
        if (keyboard.key == qm::KeyCode::Escape) {
            qm::GameManager::instance().setGameOver(true);
        } else {
            ++presses;
        }
    }

private:
    int presses = 0;
};

} // namespace

int main() {
    qm::useWindowSystems();
    qm::GameManager& game = qm::GameManager::instance();
    qm::Settings settings;
    settings.windowSystem = qm::WindowSystemChoice::Terminal;
    game.configure(settings);
    if (game.start() != 0) {
        game.shutdown();
        return 1;
    }
    new TerminalProbe; // owned by the world
    game.run();
    game.shutdown();
    return 0;
}
