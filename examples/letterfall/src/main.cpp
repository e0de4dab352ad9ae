// Letterfall: catch the falling letters in the basket with the arrow keys; three missed letters end the round.
#include "Letterfall.hpp"

#include <quillmote/GameManager.hpp>

#include <random>

int main() {
    qm::GameManager& game = qm::GameManager::instance();
    game.configure(letterfall::settings());
    if (game.start() != 0 || !letterfall::loadSprites()) { // no log file, or no room for the sprites
        game.shutdown();
        return 1;
    }
    letterfall::Rules rules;
    rules.seed = std::random_device()();
    letterfall::start(rules);
    game.run();
    game.shutdown();
    return 0;
}
