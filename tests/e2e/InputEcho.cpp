// Runs the real frame loop with its window and prints every keyboard and mouse event an object receives, one line
// each, until Escape is pressed; driven by tests/e2e/input_test.sh and key_repeat.sh (QM_KEY_REPEAT=1: key repeat
// on).
#include <quillmote/Event.hpp>
#include <quillmote/GameManager.hpp>
#include <quillmote/InputManager.hpp>
#include <quillmote/Object.hpp>
#include <quillmote/WindowSystems.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Gives up when nobody presses Escape: 20 s of frames.
constexpr int StepLimit = 600;

class InputEcho : public qm::Object {
public:
    int handleEvent(const qm::Event& event) override {
        if (qm::asStepEvent(event)) {
            stepLimitReached = ++steps >= StepLimit;
            if (steps == 1) {
                print("ready");
            }
        } else if (const EventKeyboard* keyboard = qm::asKeyboardEvent(event)) {
            echoKey(*keyboard);
        } else if (const qm::EventMouse* mouse = qm::asMouseEvent(event)) {
            echoMouse(*mouse);
        }
        if (escapePressed || stepLimitReached) {
            qm::GameManager::instance().setGameOver(true);
        }
        return 0;
    }

    bool escapePressed = false;
    bool stepLimitReached = false;

private:
    static void print(const char* line) {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }

    void echoKey(const EventKeyboard& keyboard) {
        std::printf("key %d action %d\n", static_cast<int>(keyboard.key), static_cast<int>(keyboard.action));
        std::fflush(stdout);
        escapePressed = escapePressed || keyboard.key == qm::KeyCode::Escape;
    }

    static void echoMouse(const qm::EventMouse& mouse) {
        const qm::Vec2 pointer = qm::InputManager::instance().mousePosition();
        std::printf("mouse action %d button %d at %g,%g pointer %g,%g\n", static_cast<int>(mouse.action),
                    static_cast<int>(mouse.button), mouse.position.x, mouse.position.y, pointer.x, pointer.y);
        std::fflush(stdout);
    }

    int steps = 0;
};

} // namespace

int main() {
    qm::useWindowSystems();
    qm::GameManager& game = qm::GameManager::instance();
    qm::Settings settings;
    const char* repeat = std::getenv("QM_KEY_REPEAT");
    settings.keyRepeat = repeat != nullptr && std::strcmp(repeat, "1") == 0;
    game.configure(settings);
    // The script reads whether the input manager started; a failed start is said beside it.
    const int started = game.start();
    std::printf("input started %s%s\n", qm::InputManager::instance().isStarted() ? "yes" : "no",
                started == 0 ? "" : " (start failed)");
    auto* echo = new InputEcho; // owned by the world
    game.run();
    const bool escaped = echo->escapePressed;
    game.shutdown();
    return escaped ? 0 : 2;
}
