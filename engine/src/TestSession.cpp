/*
 * Runs the game under chosen settings for the lifetime of one object: construction empties the
 * world, configures and starts the game, and destruction empties the world again, shuts down and
 * restores the earlier settings.
 */
#include <quillmote/TestSession.hpp>

#include <quillmote/DisplayManager.hpp>
#include <quillmote/GameManager.hpp>
#include <quillmote/WorldManager.hpp>

#include <utility>

namespace qm {

namespace {

Settings loggingTo(Settings settings, const std::string& logFile) {
    settings.logFile = logFile;
    return settings;
}

} // namespace

TestSession::TestSession() : TestSession(GameManager::instance().getSettings()) {}

TestSession::TestSession(const Settings& settings) : previous(GameManager::instance().getSettings()) {
    WorldManager::instance().releaseObjects();
    GameManager& game = GameManager::instance();
    game.configure(settings);
    result = game.start();
}

TestSession::TestSession(Settings settings, const std::string& logFile)
    : TestSession(loggingTo(std::move(settings), logFile)) {}

TestSession::~TestSession() {
    // Objects are deleted before shutdown, so their destructors run while the game is still
    // started.
    WorldManager::instance().releaseObjects();
    GameManager& game = GameManager::instance();
    game.shutdown();
    game.configure(previous);
    // Drawing before the next start lands on the grid the game had.
    DisplayManager::instance().setGrid(previous.grid);
}

} // namespace qm
