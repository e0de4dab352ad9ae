/*
 * Builds the play field and walks mice along it by stepping the world directly.
 */
#include "PlayFieldScene.hpp"

#include "Mice.hpp"
#include "PlayField.hpp"
#include "Screens.hpp"
#include <quillmote/Event.hpp>
#include <quillmote/WorldManager.hpp>

void buildPlayFieldScene() {
    buildPlayField(new GameStart);
    qm::WorldManager::instance().update();
}

void sendMiceAlongPath(int count, int stepsApart) {
    qm::WorldManager& world = qm::WorldManager::instance();
    for (int mouse = 0; mouse < count; ++mouse) {
        // The steps come after each mouse, the last one included: 3 mice 10 steps apart end up 30,
        // 20 and 10 steps in.
        new Mice;
        for (int step = 0; step < stepsApart; ++step) {
            qm::EventStep event;
            world.broadcastEvent(event);
            world.update();
        }
    }
}
