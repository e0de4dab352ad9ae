// The engine brought up fresh for one test, and taken down after it: a game's test fixture is one member.
//
//     class BasketTest : public ::testing::Test {
//         qm::TestSession session{mygame::settings(), "basket-test.log"};
//     };
#pragma once

#include "Settings.hpp"

#include <string>

namespace qm {

// Starts the managers as GameManager::start does, with the game-over flag clear, after releasing every object an
// earlier test left; the world is then empty and no sprite is loaded. Its end releases every object, shuts the
// managers down and gives the game manager back the settings it had.
class TestSession {
public:
    // With the settings the game manager has.
    TestSession();
    explicit TestSession(const Settings& settings);
    // With those settings, logging to the given file instead.
    TestSession(Settings settings, const std::string& logFile);
    ~TestSession();
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

    // What GameManager::start returned: -1 when the log file could not be created.
    int startResult() const { return result; }

private:
    Settings previous;
    int result = 0;
};

} // namespace qm
