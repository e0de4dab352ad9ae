#include <quillmote/GameManager.hpp>

#include "FrameClock.hpp"
#include "Platform.hpp"
#include "SessionTape.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/Event.hpp>
#include <quillmote/InputManager.hpp>
#include <quillmote/LogManager.hpp>
#include <quillmote/ResourceManager.hpp>
#include <quillmote/WorldManager.hpp>

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <algorithm>
#endif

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

#ifdef __EMSCRIPTEN__
// A browser calls back once per display refresh; a frame runs when the engine's clock says its time has come, up to
// this much early, so that a 60 Hz display runs one every second refresh instead of every third.
constexpr std::int32_t RefreshSlackMicros = 4000;

struct BrowserLoop {
    FrameClock frameClock;
    FrameClock paceClock;
    std::int32_t sinceFrame = 0; // microseconds since the last frame was due
};

void endBrowserLoop(GameManager& game) {
    emscripten_cancel_main_loop();
    game.shutdown();
    std::exit(0);
}

// As on the desktop, the game-over flag is looked at before each frame.
void runBrowserFrame(void* data) {
    auto& loop = *static_cast<BrowserLoop*>(data);
    GameManager& game = GameManager::instance();
    if (game.isGameOver()) {
        endBrowserLoop(game);
        return;
    }
    const std::int32_t frameMicros = std::max(game.getSettings().frameTime, 0) * 1000;
    // A lap across a month boundary can come out negative; no lap counts for more than a frame.
    loop.sinceFrame += std::clamp(loop.paceClock.lap(), 0, frameMicros);
    if (loop.sinceFrame < frameMicros - RefreshSlackMicros) {
        return;
    }
    // A page in the background gets no callbacks: the game goes on where it stopped, without catching up.
    loop.sinceFrame = std::clamp(loop.sinceFrame - frameMicros, 0, frameMicros);
    runTimedFrame(game, loop.frameClock);
}
#endif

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

    const bool tapeReady = SessionTape::instance().begin(settings);
    WorldManager& world = WorldManager::instance();
    world.start();
    log.writeLine("Started WM");
    DisplayManager& display = DisplayManager::instance();
    display.setWindowTitle(settings.windowTitle);
    display.setFontFile(settings.fontFile);
    display.setWindowSystem(settings.recording.headless ? WindowSystemChoice::None : settings.windowSystem);
    display.setGrid(settings.grid);
    display.start();
    log.writeLine("Started DM");
    InputManager& input = InputManager::instance();
    input.setKeyReleases(settings.keyReleases);
    input.setKeyRepeat(settings.keyRepeat);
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
    return display.lacksWindowSystem() || !tapeReady ? -1 : result;
}

void GameManager::shutdown() {
    releaseTimerResolution();
    SessionTape::instance().end();
    InputManager::instance().shutdown();
    DisplayManager::instance().shutdown();
    WorldManager::instance().shutdown();
    ResourceManager::instance().shutdown();
    for (Manager* manager : gameManagers) {
        manager->shutdown();
    }
    // Last, so that every shutdown before it can still log.
    LogManager::instance().shutdown();
    gameOver = true;
}

#ifdef __EMSCRIPTEN__
// The browser owns the loop: this hands it the frames and never returns. When the game is over the engine shuts it
// down and the program exits with 0, as a desktop main does after run().
void GameManager::run() {
    LogManager::instance().writeLine("Started running game manager");
    static BrowserLoop loop;
    loop.sinceFrame = settings.frameTime * 1000; // the first frame at once
    emscripten_set_main_loop_arg(&runBrowserFrame, &loop, 0, 1);
}
#else
void GameManager::run() {
    FrameClock clock;
    LogManager::instance().writeLine("Started running game manager");
    const FramePacing pacing = settings.recording.headless ? FramePacing::Unpaced : FramePacing::Paced;
    while (!gameOver) {
        sleepMilliseconds(frameSleepMilliseconds(runTimedFrame(*this, clock), settings.frameTime, pacing));
    }
}
#endif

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
    SessionTape& tape = SessionTape::instance();
    if (!tape.playFrameInput()) {
        InputManager::instance().pollInput();
    }
    WorldManager& world = WorldManager::instance();
    world.update();
    world.draw();
    DisplayManager& display = DisplayManager::instance();
    display.presentFrame();
    if (!tape.endFrame(display.presentedCanvas(), gameOver)) {
        // A checked replay that went astray: its report is out, and the program ends as a failed test does.
        shutdown();
        std::exit(1);
    }
}

} // namespace qm
