// Letterfall: catch the falling letters in the basket with the arrow keys; three missed letters end the round.
#include "Letterfall.hpp"

#include <quillmote/GameManager.hpp>
#include <quillmote/ProgramArguments.hpp>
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
    game.configure(settings);
    if (game.start() != 0) { // no log file, or nothing to show the game on
        game.shutdown();
        return 1;
    }
    letterfall::loadSprites();
    letterfall::Rules rules;
    rules.seed = std::random_device()();
    letterfall::start(rules);
    game.run();
    game.shutdown();
    return 0;
}
