// Program entry: read the command line, start the engine, load the pictures, show the title screen, run the frame
// loop, shut down.
#include "ScoreManager.hpp"
#include "Screens.hpp"
#include "SpriteManifest.hpp"
#include <quillmote/GameManager.hpp>
#include <quillmote/LogManager.hpp>
#include <quillmote/ProgramArguments.hpp>
#include <quillmote/WindowSystems.hpp>

int main(int argc, char** argv) {
    const qm::ProgramArguments arguments = qm::readProgramArguments(argc, argv);
    if (const std::optional<int> exitCode = qm::answerInstead(arguments, "quillmote")) {
        return *exitCode;
    }
    qm::useWindowSystems();
    qm::GameManager& game = qm::GameManager::instance();
    qm::Settings settings;
    settings.reportMistakes = false; // the game's log keeps the lines it has always had
    settings.windowSystem = arguments.windowSystem;
    settings.recording = arguments.recording;
    game.configure(settings);
    game.addManager(qm::ScoreManager::instance());
    if (game.start() != 0 || !loadGameSprites()) {
        qm::LogManager::instance().writeLine("Error starting game manager!");
        game.shutdown();
        return 1;
    }
    qm::LogManager::instance().setFlush(true);
    new GameStart; // owned by the world from here on
    game.run();
    game.shutdown();
    return 0;
}
