// Owns the program's life: brings the managers up in order, runs the fixed-rate frame loop, takes them down.
#pragma once

#include "Manager.hpp"
#include "Settings.hpp"

#include <cstdint>
#include <vector>

namespace qm {

class GameManager : public Manager {
public:
    static GameManager& instance();

    // A manager of the game's own, started after the engine's and shut down after them, in the order added, with
    // the log still open: only the log closes after it.
    void addManager(Manager& manager);

    // Names take effect at the next start; the frame time and the frame-time lines at once.
    void configure(const Settings& newSettings) { settings = newSettings; }
    const Settings& getSettings() const { return settings; }

    // -1 when the log file cannot be created or no window system chosen can open (DisplayManager says which).
    // Clears the game-over flag, so a game started again after shutdown runs.
    [[nodiscard]] int start() override;
    void shutdown() override;

    // Runs frames until the game-over flag is set; the frame that sets it still finishes.
    void run();
    // The same frames without sleeping between them, at most `count`, for running a game without a window or a
    // wait; returns how many ran. The last frame drawn is then DisplayManager's presentedCanvas().
    int runFrames(int count);
    // One frame's work: step broadcast, input, world update, draw, present.
    void runFrameWork();

    void setGameOver(bool over) { gameOver = over; }
    bool isGameOver() const { return gameOver; }
    std::int32_t getFrameTime() const { return settings.frameTime; }

private:
    GameManager() = default;

    bool gameOver = false;
    Settings settings;
    std::vector<Manager*> gameManagers;
};

} // namespace qm
