#include <quillmote/GameManager.hpp>

#include "FrameClock.hpp"
#include "Platform.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/Event.hpp>
#include <quillmote/InputManager.hpp>
#include <quillmote/LogManager.hpp>
#include <quillmote/ResourceManager.hpp>
#include <quillmote/WorldManager.hpp>

namespace qm {

GameManager& GameManager::instance() {
    static GameManager manager;
    return manager;
}

void GameManager::addManager(Manager& manager) {
    gameManagers.push_back(&manager);
}

int GameManager::start() {
    requestTimerResolution();
    LogManager& log = LogManager::instance();
    const int result = log.start();

    WorldManager& world = WorldManager::instance();
    world.start();
    log.writeLine("Started WM");
    DisplayManager& display = DisplayManager::instance();
    display.start();
    log.writeLine("Started DM");
    InputManager::instance().start();
    log.writeLine("Started IM");
    ResourceManager::instance().start();
    for (Manager* manager : gameManagers) {
        manager->start();
    }

    const BoundingBox screen{
        {0.0f, 0.0f}, static_cast<float>(display.cellsWide()), static_cast<float>(display.cellsHigh())};
    world.setBounds(screen);
    world.setViewport(screen);
    return result;
}

void GameManager::shutdown() {
    releaseTimerResolution();
    InputManager::instance().shutdown();
    DisplayManager::instance().shutdown();
    WorldManager::instance().shutdown();
    LogManager::instance().shutdown();
    ResourceManager::instance().shutdown();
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
    InputManager::instance().pollInput();
    WorldManager& world = WorldManager::instance();
    world.update();
    world.draw();
    DisplayManager::instance().presentFrame();
}

} // namespace qm
