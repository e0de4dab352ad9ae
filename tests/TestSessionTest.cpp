// A test's engine: started fresh whatever the last test left, and taken down with everything in it.
#include "ScratchDirectory.hpp"
#include <quillmote/GameManager.hpp>
#include <quillmote/LogManager.hpp>
#include <quillmote/TestSession.hpp>
#include <quillmote/WorldManager.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Shared by the whole program, so the test sets it to zero before it counts.
int destructions = 0;

class Counted : public qm::Object {
public:
    ~Counted() override { ++destructions; }
};

TEST(TestSession, StartsFreshAndReleasesEverythingAtItsEnd) {
    // Declared before the session, so it is destroyed after it and the log can still be read once
    // the session has ended.
    ScratchDirectory scratch;
    qm::GameManager& game = qm::GameManager::instance();
    qm::WorldManager& world = qm::WorldManager::instance();
    destructions = 0;
    new Counted; // what an earlier test left
    game.setGameOver(true);
    {
        const qm::TestSession session(qm::Settings(), "session.log");
        EXPECT_EQ(session.startResult(), 0);
        // Starting the session deleted the object left over, before the session has any of its
        // own.
        EXPECT_EQ(destructions, 1);
        EXPECT_EQ(world.listObjects().size(), 0);
        EXPECT_FALSE(game.isGameOver());
        EXPECT_EQ(world.getViewport().width, 80.0f);
        // Left for the session's end to delete: the closing brace below brings the count to 2.
        new Counted;
        EXPECT_EQ(game.runFrames(2), 2);
    }
    EXPECT_EQ(destructions, 2);
    EXPECT_EQ(world.listObjects().size(), 0);
    // The log is closed with the session, so a later line is refused with -1.
    EXPECT_EQ(qm::LogManager::instance().writeLine("after the session"), -1);
    EXPECT_EQ(game.getSettings().logFile, qm::LogFileName) << "the game's settings are given back";
    EXPECT_NE(scratch.readFile("session.log").find("]: Run time: "), std::string::npos);
}

TEST(TestSession, SaysWhenTheLogCannotBeCreated) {
    ScratchDirectory scratch;
    // A directory of that name keeps a file from being created there, whatever rights the user
    // has.
    std::filesystem::create_directory("taken.log");
    qm::Settings settings;
    settings.logFile = "taken.log";
    const qm::TestSession session(settings);
    EXPECT_EQ(session.startResult(), -1);
    // Even after a failed start the session's settings stay in force while it lives.
    EXPECT_EQ(qm::GameManager::instance().getSettings().logFile, "taken.log");
}

} // namespace
