// Program entry: start the engine, hand the game its first screen, run the frame loop, shut down.
#include "GameManager.hpp"
#include "LogManager.hpp"

int main() {
    qm::GameManager& game = qm::GameManager::instance();
    if (game.start() != 0) {
        qm::LogManager::instance().writeLine("Error starting game manager!");
        game.shutdown();
        return 1;
    }
    qm::LogManager::instance().setFlush(true);
    game.run();
    game.shutdown();
    return 0;
}
