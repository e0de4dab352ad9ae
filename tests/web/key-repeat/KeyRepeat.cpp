// A program that logs a line for every key press it receives ("Pressed A"), with key repeat off unless the page's
// address asks for it (?repeat, any value but 0); Escape ends it.
#include <quillmote/Event.hpp>
#include <quillmote/GameManager.hpp>
#include <quillmote/InputManager.hpp>
#include <quillmote/LogManager.hpp>
#include <quillmote/Object.hpp>
#include <quillmote/WindowSystems.hpp>

#include <emscripten/emscripten.h>

namespace {

// clang-format off
EM_JS(int, addressAsksForKeyRepeat, (), {
    const asked = new URLSearchParams(window.location.search).get('repeat');
    return asked !== null && asked !== '0' ? 1 : 0;
});
// clang-format on

class PressLog : public qm::Object {
protected:
    void onStep() override {
        if (!readySaid) {
            qm::LogManager::instance().writeLine("Ready, key repeat %s",
                                                 qm::InputManager::instance().repeatsKeys() ? "on" : "off");
            readySaid = true;
        }
    }

    void onKey(const EventKeyboard& keyboard) override {
        logPress(keyboard.key);
        if (keyboard.key == qm::KeyCode::Escape) {
            qm::GameManager::instance().setGameOver(true);
        }
    }

private:
    // Letters by name, the test's keys; any other key by its number.
    static void logPress(qm::KeyCode key) {
        const int code = static_cast<int>(key);
        const int letter = code - static_cast<int>(qm::KeyCode::A);
        if (letter >= 0 && letter < 26) {
            qm::LogManager::instance().writeLine("Pressed %c", 'A' + letter);
        } else {
            qm::LogManager::instance().writeLine("Pressed key %d", code);
        }
    }

    bool readySaid = false;
};

} // namespace

int main() {
    qm::useWindowSystems();
    qm::GameManager& game = qm::GameManager::instance();
    qm::Settings settings;
    settings.logFile = "key-repeat.log";
    settings.keyRepeat = addressAsksForKeyRepeat() != 0;
    game.configure(settings);
    if (game.start() != 0) {
        game.shutdown();
        return 1;
    }
    new PressLog;
    game.run();
    game.shutdown();
    return 0;
}
