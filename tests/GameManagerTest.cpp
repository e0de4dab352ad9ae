#include "ScratchDirectory.hpp"
#include "WorldFixture.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/GameManager.hpp>
#include <quillmote/LogManager.hpp>
#include <quillmote/ResourceManager.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>

namespace {

class GameManagerTest : public WorldFixture {
protected:
    void TearDown() override {
        qm::LogManager::instance().shutdown();
        game.configure(qm::Settings());
        WorldFixture::TearDown();
    }

    int countLines(const std::string& pattern) const {
        const std::string text = scratch.readFile(game.getSettings().logFile);
        const std::regex line(pattern);
        return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), line), {}));
    }

    ScratchDirectory scratch;
    qm::GameManager& game = qm::GameManager::instance();
};

TEST_F(GameManagerTest, StartBringsUpTheWorldAndSetsItToTheScreen) {
    ASSERT_EQ(game.start(), 0);
    EXPECT_EQ(countLines("\\]: Started WM\n"), 1);
    const qm::BoundingBox bounds = world.getBounds();
    const qm::BoundingBox viewport = world.getViewport();
    EXPECT_EQ(bounds.width, 80.0f);
    EXPECT_EQ(bounds.height, 24.0f);
    EXPECT_EQ(viewport.width, 80.0f);
    EXPECT_EQ(viewport.height, 24.0f);
    game.shutdown();
    EXPECT_TRUE(game.isGameOver());
    EXPECT_EQ(qm::LogManager::instance().writeLine("after shutdown"), -1);
}

// End-of-game work belongs in a game manager's shutdown, which must still be able to log it.
class FarewellManager : public qm::Manager {
public:
    void shutdown() override {
        qm::LogManager::instance().writeLine("Final score %d", 120);
        Manager::shutdown();
    }
};

TEST_F(GameManagerTest, TheLogClosesAfterTheGamesOwnManagers) {
    static FarewellManager farewell; // the game manager keeps it to the end of the process
    game.addManager(farewell);
    ASSERT_EQ(game.start(), 0);
    game.shutdown();
    EXPECT_EQ(countLines("\\]: Final score 120\n"), 1);
    EXPECT_EQ(qm::LogManager::instance().writeLine("after shutdown"), -1);
}

TEST_F(GameManagerTest, StartFailsOnlyWhenTheLogCannotBeCreated) {
    std::filesystem::create_directory(qm::LogFileName);
    EXPECT_EQ(game.start(), -1);
    EXPECT_EQ(world.getBounds().width, 80.0f); // the rest still came up
    game.shutdown();
}

TEST_F(GameManagerTest, RunReturnsAtOnceWhenTheGameIsAlreadyOver) {
    ASSERT_EQ(game.start(), 0);
    game.setGameOver(true);
    game.run();
    EXPECT_EQ(countLines("\\]: Started running game manager\n"), 1);
    EXPECT_EQ(countLines("Run time"), 0);
}

TEST_F(GameManagerTest, AStepHandlerEndsTheLoopAfterItsFrameAt30FramesASecond) {
    ASSERT_EQ(game.start(), 0);
    int steps = 0;
    int drawsAfterGameOver = 0;
    struct Counter : ProbeObject {
        int* draws = nullptr;
        int draw() override {
            if (qm::GameManager::instance().isGameOver()) {
                ++*draws;
            }
            return 0;
        }
    };
    auto* counter = new Counter;
    counter->draws = &drawsAfterGameOver;
    counter->setBox({{-1.0f, -1.0f}, 2.0f, 2.0f});
    counter->setPosition({10.0f, 10.0f});
    counter->onEvent = [&](const qm::Event& event) {
        if (qm::asStepEvent(event) && ++steps == 10) {
            game.setGameOver(true);
        }
    };
    const auto begin = std::chrono::steady_clock::now();
    game.run();
    const auto elapsed = std::chrono::steady_clock::now() - begin;

    EXPECT_EQ(steps, 10);
    EXPECT_EQ(drawsAfterGameOver, 1); // the last frame was still drawn
    EXPECT_EQ(countLines("\\]: Run time: \\d+\n"), 10);
    EXPECT_GE(elapsed, std::chrono::milliseconds(10 * 33 - 15));
    EXPECT_LT(elapsed, std::chrono::milliseconds(10 * 33 + 2000)); // generous: a loaded machine runs slow frames
}

// The engine's behaviour when a game chooses nothing.
TEST(Settings, TheDefaultsAreTheEnginesOwnValues) {
    const qm::Settings defaults;
    EXPECT_EQ(defaults.windowTitle, "Title - Quillmote");
    EXPECT_EQ(defaults.fontFile, "qm-font.ttf");
    EXPECT_EQ(defaults.logFile, "quillmote.log");
    EXPECT_EQ(defaults.frameTime, 33);
    EXPECT_TRUE(defaults.logFrameTimes);
    EXPECT_FALSE(defaults.keyReleases);
    EXPECT_FALSE(defaults.keyRepeat);
    EXPECT_EQ(qm::GameManager::instance().getSettings().frameTime, 33);
}

// Counts steps and ends the game at the given one.
class StepCounter : public ProbeObject {
public:
    explicit StepCounter(int lastStep) {
        onEvent = [this, lastStep](const qm::Event& event) {
            if (qm::asStepEvent(event) && ++steps == lastStep) {
                qm::GameManager::instance().setGameOver(true);
            }
        };
    }

    int steps = 0;
};

TEST_F(GameManagerTest, SettingsNameTheLogAndPaceAndLogTheFrames) {
    qm::Settings settings;
    settings.logFile = "frames.log";
    settings.frameTime = 1;
    settings.logFrameTimes = false;
    game.configure(settings);
    ASSERT_EQ(game.start(), 0);
    EXPECT_EQ(game.getFrameTime(), 1);
    auto* counter = new StepCounter(10);
    const auto begin = std::chrono::steady_clock::now();
    game.run();
    const auto elapsed = std::chrono::steady_clock::now() - begin;

    EXPECT_EQ(counter->steps, 10);
    EXPECT_FALSE(std::filesystem::exists(qm::LogFileName));
    EXPECT_EQ(countLines("\\]: Started running game manager\n"), 1);
    EXPECT_EQ(countLines("Run time"), 0);
    EXPECT_LT(elapsed, std::chrono::milliseconds(10 * 33 - 100)); // 1 ms frames, not the default 33 ms
}

TEST_F(GameManagerTest, StartingAgainAfterShutdownRunsFramesAgain) {
    game.setGameOver(true); // as an earlier game's end leaves it
    ASSERT_EQ(game.start(), 0);
    EXPECT_FALSE(game.isGameOver());
    EXPECT_EQ(game.runFrames(2), 2);
    game.shutdown();
    EXPECT_EQ(game.runFrames(1), 0);

    ASSERT_EQ(game.start(), 0);
    auto* counter = new StepCounter(100);
    EXPECT_EQ(game.runFrames(3), 3);
    EXPECT_EQ(counter->steps, 3);
    game.shutdown();
}

TEST_F(GameManagerTest, RunFramesRunsWholeFramesWithoutSleepingAndStopsAtGameOver) {
    ASSERT_EQ(game.start(), 0);
    auto* counter = new StepCounter(50);
    counter->setBox({{0.0f, 0.0f}, 1.0f, 1.0f});
    counter->setPosition({3.0f, 4.0f});
    ASSERT_EQ(qm::ResourceManager::instance().addSprite("dot", {{"*"}}), 0);
    ASSERT_EQ(counter->assignSprite("dot"), 0);

    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(game.runFrames(20), 20);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(20 * 33 / 2)); // no pacing
    EXPECT_EQ(counter->steps, 20);
    EXPECT_EQ(countLines("\\]: Run time: \\d+\n"), 20);
    EXPECT_EQ(qm::DisplayManager::instance().presentedCanvas().at(3, 4).character, '*');

    EXPECT_EQ(game.runFrames(100), 30) << "the frame that ends the game is the last";
    EXPECT_EQ(game.runFrames(1), 0);
    EXPECT_EQ(counter->steps, 50);
    EXPECT_EQ(countLines("Started running"), 0);
    qm::ResourceManager::instance().shutdown();
}

} // namespace
