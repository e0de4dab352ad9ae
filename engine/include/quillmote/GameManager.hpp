// Owns the program's life: brings the managers up in order, runs the fixed-rate frame loop, takes them down.
#pragma once

#include "Manager.hpp"

#include <cstdint>
#include <vector>

namespace qm {

class GameManager : public Manager {
public:
    static GameManager& instance();

    // A manager of the game's own, started after the engine's and shut down after them, in the order added.
    void addManager(Manager& manager);

    // Returns the log manager's result: only a log file that cannot be created counts as a failure.
    int start() override;
    void shutdown() override;

    // Runs frames until the game-over flag is set; the frame that sets it still finishes.
    void run();
    // One frame's work: step broadcast, input, world update, draw, present.
    void runFrameWork();

    void setGameOver(bool over) { gameOver = over; }
    bool isGameOver() const { return gameOver; }
    std::int32_t getFrameTime() const { return frameTime; }

private:
    GameManager() = default;

    bool gameOver = false;
    std::int32_t frameTime = 33;
    std::vector<Manager*> gameManagers;
};

} // namespace qm
