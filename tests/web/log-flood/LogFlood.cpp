// A program that floods its log: 30,000 numbered lines, 10,000 a frame, in a log that rolls over every 64 KiB,
// several times within one frame; then it ends. Its page must still copy every line to the console, in order.
#include <quillmote/GameManager.hpp>
#include <quillmote/LogManager.hpp>
#include <quillmote/Object.hpp>
#include <quillmote/WindowSystems.hpp>

#include <cstdint>

namespace {

constexpr int Lines = 30000;
constexpr int LinesPerFrame = 10000;
constexpr std::uint64_t RollOverBytes = 64 * 1024;

class Flood : public qm::Object {
protected:
    void onStep() override {
        for (int written = 0; written < LinesPerFrame && next < Lines; ++written, ++next) {
            qm::LogManager::instance().writeLine("Flood line %d", next);
        }
        if (next == Lines) {
            qm::GameManager::instance().setGameOver(true);
        }
    }

private:
    int next = 0;
};

} // namespace

int main() {
    qm::useWindowSystems();
    qm::GameManager& game = qm::GameManager::instance();
    qm::Settings settings;
    settings.logFile = "log-flood.log";
    game.configure(settings);
    if (game.start() != 0) {
        game.shutdown();
        return 1;
    }
    qm::LogManager::instance().setRollOverBytes(RollOverBytes);
    new Flood;
    game.run();
    game.shutdown();
    return 0;
}
