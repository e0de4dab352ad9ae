/*
 * Takes the game manager through configure, start, run or runFrames, and shutdown, and judges the
 * result from the log's text, the world's bounds and the display's canvas. Settings are given
 * before start, because start is where the log's name and the grid take effect. The managers are
 * singletons shared by all the tests here, so the fixture puts the default settings and grid back
 * after each one. Probe objects count the step events they receive and end the game from inside a
 * frame.
 */
#include "ScratchDirectory.hpp"
#include "WorldFixture.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/GameManager.hpp>
#include <quillmote/LogManager.hpp>
#include <quillmote/ResourceManager.hpp>
#include <quillmote/ViewObject.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <regex>
#include <string>

namespace {

class GameManagerTest : public WorldFixture {
protected:
    // Some tests end without shutting the game down, so the log is closed here. That happens while
    // the scratch member still exists, since the fixture's members are destroyed only after
    // TearDown. The default settings and grid go back so that the next test doesn't inherit a
    // changed log name, frame time or size.
    void TearDown() override {
        qm::LogManager::instance().shutdown();
        game.configure(qm::Settings());
        qm::DisplayManager::instance().setGrid({});
        WorldFixture::TearDown();
    }

    // Counts matches of the pattern, not lines as such; a pattern ending in \n ties the match to a
    // line's end. The file is the one the current settings name, so call this before configuring
    // another log. The empty braces stand for the end iterator.
    int countLines(const std::string& pattern) const {
        const std::string text = scratch.readFile(game.getSettings().logFile);
        const std::regex line(pattern);
        return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), line), {}));
    }

    ScratchDirectory scratch;
    qm::GameManager& game = qm::GameManager::instance();
};

// After shutdown the game counts as over, and a write returning -1 shows that the log has been
// closed too.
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

// The score line in the file shows that the log was still open while the added manager shut down;
// the -1 shows that it was closed by the end.
TEST_F(GameManagerTest, TheLogClosesAfterTheGamesOwnManagers) {
    static FarewellManager farewell; // the game manager keeps it to the end of the process
    game.addManager(farewell);
    ASSERT_EQ(game.start(), 0);
    game.shutdown();
    EXPECT_EQ(countLines("\\]: Final score 120\n"), 1);
    EXPECT_EQ(qm::LogManager::instance().writeLine("after shutdown"), -1);
}

TEST_F(GameManagerTest, StartFailsOnlyWhenTheLogCannotBeCreated) {
    // A directory that already has the log's name keeps a file of that name from being created.
    std::filesystem::create_directory(qm::LogFileName);
    EXPECT_EQ(game.start(), -1);
    EXPECT_EQ(world.getBounds().width, 80.0f); // the rest still came up
    game.shutdown();
}

TEST_F(GameManagerTest, RunReturnsAtOnceWhenTheGameIsAlreadyOver) {
    ASSERT_EQ(game.start(), 0);
    // This has to follow start, which clears the flag. The loop then logs its opening line but
    // runs no frame, so no run time appears.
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
            // Only draws made once the game is over are counted, which here means those in the
            // frame whose step ended it.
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
        // The step test comes first, so other events leave the count alone.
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
    // Ten frames of 33 ms make 330 ms; 15 ms are allowed for early wake-ups, so the run must take
    // at least 315 ms.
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
    // This test has no fixture and reads the shared game manager, so it relies on
    // GameManagerTest's TearDown having put the defaults back.
    EXPECT_EQ(qm::GameManager::instance().getSettings().frameTime, 33);
}

// The grid is what a game asks for; the other numbers are what the display should report, after
// limits and rounding.
struct GridCase {
    const char* name;
    qm::GridSettings grid;
    int columns, rows;
    int pixelsWide, pixelsHigh;
    unsigned glyphSize;
};

// A glyph size of 0 means none is chosen, and the display works one out from the cells.
qm::GridSettings cellsOf(int columns, int rows, float cellWidth, float cellHeight, unsigned glyphSize = 0) {
    qm::GridSettings grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.cellWidth = cellWidth;
    grid.cellHeight = cellHeight;
    grid.glyphSize = glyphSize;
    return grid;
}

// Cell sizes of 0 leave the cells to be worked out from the window: 1280 by 800 pixels over 160 by
// 50 cells gives cells of 8 by 16.
qm::GridSettings windowOf(int columns, int rows, int width, int height) {
    qm::GridSettings grid = cellsOf(columns, rows, 0.0f, 0.0f);
    grid.windowWidth = width;
    grid.windowHeight = height;
    return grid;
}

// The display, the world, the frame and the views all take the grid the settings give at the start.
TEST_F(GameManagerTest, StartSizesTheDisplayTheWorldAndTheFrameToTheGrid) {
    constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();
    // With no glyph size chosen, each row but the last expects twice the cell width, rounded down:
    // 12.8 gives 25 and 25.6 gives 51. The last row asks for 0 columns and 5000 rows and gets 1
    // and 1000; its single 12.8 pixel column makes a window 13 pixels wide.
    const GridCase cases[] = {
        {"the default", {}, 80, 24, 1024, 768, 25},
        {"small", cellsOf(20, 10, 12.8f, 32.0f), 20, 10, 256, 320, 25},
        {"large glyphs", cellsOf(40, 12, 25.6f, 64.0f), 40, 12, 1024, 768, 51},
        {"a dungeon", cellsOf(120, 50, 8.0f, 16.0f), 120, 50, 960, 800, 16},
        {"a glyph size chosen", cellsOf(100, 40, 10.0f, 20.0f, 18), 100, 40, 1000, 800, 18},
        {"the widest", cellsOf(320, 100, 4.0f, 8.0f), 320, 100, 1280, 800, 8},
        {"cells following the window", windowOf(160, 50, 1280, 800), 160, 50, 1280, 800, 16},
        {"cells of no size take the default's", cellsOf(10, 5, NotANumber, -1.0f), 10, 5, 128, 160, 25},
        {"sides kept to their limits", cellsOf(0, 5000, 12.8f, 1.0f), 1, 1000, 13, 1000, 2},
    };
    qm::DisplayManager& display = qm::DisplayManager::instance();
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        qm::Settings settings;
        settings.grid = c.grid;
        game.configure(settings);
        ASSERT_EQ(game.start(), 0);
        EXPECT_EQ(display.cellsWide(), c.columns);
        EXPECT_EQ(display.cellsHigh(), c.rows);
        EXPECT_EQ(display.pixelsWide(), c.pixelsWide);
        EXPECT_EQ(display.pixelsHigh(), c.pixelsHigh);
        EXPECT_EQ(display.glyphSize(), c.glyphSize);
        // The cell size is taken back from whole window pixels, so it can differ from the one
        // asked for: the last case asks for 12.8 and gets 13.
        const float cellWidth = static_cast<float>(c.pixelsWide) / static_cast<float>(c.columns);
        const float cellHeight = static_cast<float>(c.pixelsHigh) / static_cast<float>(c.rows);
        EXPECT_EQ(display.cellWidth(), cellWidth);
        EXPECT_EQ(display.cellHeight(), cellHeight);
        // The centre of the bottom right cell, half a cell in from the window's corner. For the
        // default grid, pixel (1017.6, 752) becomes (79.5, 23.5).
        const qm::Vec2 corner = display.pixelsToCells({static_cast<float>(c.pixelsWide) - 0.5f * cellWidth,
                                                       static_cast<float>(c.pixelsHigh) - 0.5f * cellHeight});
        EXPECT_NEAR(corner.x, static_cast<float>(c.columns) - 0.5f, 1e-3f);
        EXPECT_NEAR(corner.y, static_cast<float>(c.rows) - 0.5f, 1e-3f);

        const auto columns = static_cast<float>(c.columns);
        const auto rows = static_cast<float>(c.rows);
        EXPECT_EQ(world.getBounds().width, columns);
        EXPECT_EQ(world.getBounds().height, rows);
        EXPECT_EQ(world.getViewport().width, columns);
        EXPECT_EQ(world.getViewport().height, rows);
        auto* view = new qm::ViewObject;
        view->setAnchor(qm::ScreenAnchor::BottomRight);
        // On the default 80 by 24 grid this is about (66.7, 22).
        EXPECT_EQ(view->getPosition(), (qm::Vec2{columns * 10.0f / 12.0f, rows * 11.0f / 12.0f}));

        display.drawGlyph({columns - 1.0f, rows - 1.0f}, '#', qm::Color::Red);
        display.drawGlyph({columns, 0.0f}, '!', qm::Color::Red); // one past the last column: no cell
        const qm::Canvas& frame = display.canvas();
        EXPECT_EQ(frame.columns(), c.columns);
        EXPECT_EQ(frame.rows(), c.rows);
        EXPECT_TRUE(frame.at(c.columns - 1, c.rows - 1).drawn);
        EXPECT_EQ(frame.row(c.rows - 1), std::string(static_cast<std::size_t>(c.columns - 1), ' ') + "#");
        EXPECT_EQ(frame.row(0).find('!'), std::string::npos);
        // Each row's text ends in a newline, hence one more character than there are columns: 81 *
        // 24 = 1944 by default.
        EXPECT_EQ(frame.text().size(), static_cast<std::size_t>((c.columns + 1) * c.rows));
        game.shutdown();
        // The view object was placed for this case's grid, so it must not live on into the next
        // one.
        destroyAllObjects();
    }
}

// Counts steps and ends the game at the given one.
class StepCounter : public ProbeObject {
public:
    // The handler holds this object's address, so a counter must not be copied or moved; the tests
    // create it with new. A last step beyond the frames a test runs just counts and never ends the
    // game.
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
    // The bound is 230 ms, which ten frames at the default pace could not meet.
    EXPECT_LT(elapsed, std::chrono::milliseconds(10 * 33 - 100)); // 1 ms frames, not the default 33 ms
}

TEST_F(GameManagerTest, StartingAgainAfterShutdownRunsFramesAgain) {
    game.setGameOver(true); // as an earlier game's end leaves it
    ASSERT_EQ(game.start(), 0);
    EXPECT_FALSE(game.isGameOver());
    EXPECT_EQ(game.runFrames(2), 2);
    game.shutdown();
    // Shutdown leaves the game over, so no frame runs until start clears the flag again.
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
    // Twenty paced frames would take 660 ms; half of that leaves room for a slow machine and still
    // shows that nothing slept.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(20 * 33 / 2)); // no pacing
    EXPECT_EQ(counter->steps, 20);
    EXPECT_EQ(countLines("\\]: Run time: \\d+\n"), 20);
    EXPECT_EQ(qm::DisplayManager::instance().presentedCanvas().at(3, 4).character, '*');

    // The counter stands at 20 and ends the game at step 50, so 30 of the 100 frames run, the
    // ending one included.
    EXPECT_EQ(game.runFrames(100), 30) << "the frame that ends the game is the last";
    EXPECT_EQ(game.runFrames(1), 0);
    EXPECT_EQ(counter->steps, 50);
    // Only run writes the opening line; runFrames goes straight to the frames.
    EXPECT_EQ(countLines("Started running"), 0);
    qm::ResourceManager::instance().shutdown();
}

} // namespace
