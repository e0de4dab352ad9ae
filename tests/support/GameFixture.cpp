/*
 * Prepares a game test and drives it: a session is built in the scratch folder, the sprites are
 * loaded and the score keeper is started with 100 hit points. Tests then step the world by hand,
 * make mouse events and read the log back as bare messages.
 */
#include "GameFixture.hpp"

#include "ScoreManager.hpp"
#include "SpriteManifest.hpp"
#include <quillmote/DisplayManager.hpp>

#include <filesystem>
#include <sstream>

namespace {

// The log in the scratch folder; the font from the program's folder, for a test that opens a window.
qm::Settings gameSettings() {
    qm::Settings settings;
    // Joined to the runtime folder because the scratch folder is already the working directory
    // when the session is built.
    settings.fontFile = (std::filesystem::path(QM_RUNTIME_DIR) / qm::FontFileName).string();
    return settings;
}

} // namespace

GameFixture::GameFixture() : session(gameSettings()) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(QM_RUNTIME_DIR);
    EXPECT_TRUE(loadGameSprites());
    std::filesystem::current_path(previous);
    qm::ScoreManager& score = qm::ScoreManager::instance();
    score.start();
    score.setHitPoints(100);
}

std::vector<std::string> GameFixture::logMessages() const {
    std::istringstream text(scratch.readFile("quillmote.log"));
    std::vector<std::string> messages;
    std::string line;
    while (std::getline(text, line)) {
        const auto start = line.find("]: ");
        // Keeps what follows the first "]: ", a mark 3 characters long, so "[12]: ready" gives
        // "ready"; a line without the mark is kept whole.
        messages.push_back(start == std::string::npos ? line : line.substr(start + 3));
    }
    return messages;
}

int GameFixture::countLog(const std::string& message) const {
    int count = 0;
    for (const std::string& line : logMessages()) {
        count += line == message ? 1 : 0;
    }
    return count;
}

void GameFixture::runSteps(int steps) {
    for (int i = 0; i < steps; ++i) {
        qm::EventStep step;
        world.broadcastEvent(step);
        world.update();
    }
}

qm::EventMouse mouseEvent(qm::MouseAction action, qm::Vec2 pixels, qm::MouseButton button) {
    qm::EventMouse event;
    event.action = action;
    event.position = pixels;
    event.button = button;
    event.cell = qm::DisplayManager::instance().pixelsToCells(pixels);
    return event;
}
