// Letterfall: catch the falling letters in the basket with the arrow keys; three missed letters end the round.
#include "Letterfall.hpp"

#include <quillmote/GameManager.hpp>
#include <quillmote/ProgramArguments.hpp>
#include <quillmote/Recording.hpp>
#include <quillmote/WindowSystems.hpp>

#include <random>

int main(int argc, char** argv) {
    const qm::ProgramArguments arguments = qm::readProgramArguments(argc, argv);
    if (const std::optional<int> exitCode = qm::answerInstead(arguments, "letterfall")) {
        return *exitCode;
    }
    qm::useWindowSystems();
    qm::GameManager& game = qm::GameManager::instance();
    qm::Settings settings = letterfall::settings();
    settings.windowSystem = arguments.windowSystem;
    settings.recording = arguments.recording;
    game.configure(settings);
    if (game.start() != 0 || !letterfall::loadSprites()) { // no log file, nothing to show on, or no sprite room
        game.shutdown();
        return 1;
    }
    letterfall::Rules rules;
    rules.seed = static_cast<std::uint32_t>(qm::sessionSeed(std::random_device()())); // a replay's own seed
    letterfall::start(rules);
    game.run();
    game.shutdown();
    return 0;
}
