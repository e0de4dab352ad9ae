/*
 * Starts the engine's managers, runs the frame loop and shuts everything down. The log starts
 * first because the later steps write to it. run repeats until shutdown sets gameOver, and the
 * frame in progress still finishes.
 */
#include "GameManager.hpp"

#include "Event.hpp"
#include "FrameClock.hpp"
#include "LogManager.hpp"
#include "Platform.hpp"
#include "WorldManager.hpp"

namespace qm {

GameManager& GameManager::instance() {
    static GameManager manager;
    return manager;
}

// Only the pointer is kept, so the manager must outlive its use here.
void GameManager::addManager(Manager& manager) { gameManagers.push_back(&manager); }

int GameManager::start() {
    requestTimerResolution();
    LogManager& log = LogManager::instance();
    const int result = log.start();

    WorldManager& world = WorldManager::instance();
    world.start();
    log.writeLine("Started WM");

    // Started in the order added: the input manager needs the display manager added before it.
    for (Manager* manager : gameManagers) {
        manager->start();
    }

    const BoundingBox screen{{0.0f, 0.0f}, 80.0f, 24.0f};
    world.setBounds(screen);
    world.setViewport(screen);
    return result;
}

void GameManager::shutdown() {
    releaseTimerResolution();
    WorldManager::instance().shutdown();
    LogManager::instance().shutdown();
    for (Manager* manager : gameManagers) {
        manager->shutdown();
    }
    gameOver = true;
}

void GameManager::run() {
    LogManager& log = LogManager::instance();
    FrameClock clock;
    log.writeLine("Started running game manager");
    while (!gameOver) {
        // Restarts the measurement, so that elapsed leaves out the previous frame's sleep and
        // logging.
        clock.lap();
        runFrameWork();
        const std::int32_t elapsed = clock.lap();
        log.writeLine("Run time: %i", elapsed);
        sleepMilliseconds(frameSleepMilliseconds(elapsed, frameTime));
    }
}

void GameManager::runFrameWork() {
    EventStep step;
    broadcastEvent(step);
    WorldManager& world = WorldManager::instance();
    world.update();
    world.draw();
}

} // namespace qm
