// Letterfall: catch the falling letters in the basket with the arrow keys; three missed letters end the round.
#include "Letterfall.hpp"

#include <quillmote/GameManager.hpp>

#include <random>

int main() {
    qm::GameManager& game = qm::GameManager::instance();
    game.configure(letterfall::settings());
    if (game.start() != 0) { // the log file could not be created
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
