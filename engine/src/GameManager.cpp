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

namespace {

// A frame's work, measured and logged as the settings ask; returns its microseconds.
std::int32_t runTimedFrame(GameManager& game, FrameClock& clock) {
    clock.lap();
    game.runFrameWork();
    const std::int32_t elapsed = clock.lap();
    if (game.getSettings().logFrameTimes) {
        LogManager::instance().writeLine("Run time: %i", elapsed);
    }
    return elapsed;
}

} // namespace

GameManager& GameManager::instance() {
    static GameManager manager;
    return manager;
}

void GameManager::addManager(Manager& manager) {
    gameManagers.push_back(&manager);
}

// A game started again after shutdown runs: shutdown set the game-over flag.
int GameManager::start() {
    gameOver = false;
    requestTimerResolution();
    LogManager& log = LogManager::instance();
    log.setFileName(settings.logFile);
    const int result = log.start();

    WorldManager& world = WorldManager::instance();
    world.start();
    log.writeLine("Started WM");
    DisplayManager& display = DisplayManager::instance();
    display.setWindowTitle(settings.windowTitle);
    display.setFontFile(settings.fontFile);
    display.setWindowSystem(settings.windowSystem);
    display.start();
    log.writeLine("Started DM");
    InputManager& input = InputManager::instance();
    input.setKeyReleases(settings.keyReleases);
    input.start();
    log.writeLine("Started IM");
    ResourceManager& resources = ResourceManager::instance();
    resources.setReportMistakes(settings.reportMistakes);
    resources.start();
    for (Manager* manager : gameManagers) {
        manager->start();
    }

    const BoundingBox screen{
        {0.0f, 0.0f}, static_cast<float>(display.cellsWide()), static_cast<float>(display.cellsHigh())};
    world.setBounds(screen);
    world.setViewport(screen);
    // A program that cannot be shown fails to start like one that cannot log.
    return display.lacksWindowSystem() ? -1 : result;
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
    FrameClock clock;
    LogManager::instance().writeLine("Started running game manager");
    while (!gameOver) {
        sleepMilliseconds(frameSleepMilliseconds(runTimedFrame(*this, clock), settings.frameTime));
    }
}

int GameManager::runFrames(int count) {
    FrameClock clock;
    int frames = 0;
    for (; frames < count && !gameOver; ++frames) {
        runTimedFrame(*this, clock);
    }
    return frames;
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
