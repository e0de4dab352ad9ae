// Letterfall played without a window: frames run at once, keys are handed to the input manager, and what the
// player would see is read from the canvas as text.
#include "Letterfall.hpp"
#include "Letter.hpp"

#include <quillmote/DisplayManager.hpp>
#include <quillmote/GameManager.hpp>
#include <quillmote/InputManager.hpp>
#include <quillmote/TestSession.hpp>
#include <quillmote/WorldManager.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using qm::KeyCode;

// The canvas row of the basket's picture. A letter standing still at height 22 can therefore be
// met by sideways movement alone.
constexpr int BasketRow = 22;

// Names the log after the running test, so that logLines reads what this test wrote and not
// another's lines.
std::string testName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

class LetterfallTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the session already exists when the sprites
    // are loaded.
    LetterfallTest() {
        EXPECT_TRUE(letterfall::loadSprites());
        rules.stepsBetweenLetters = 0; // letters fall only where a test drops them
    }

    // Releasing the old objects first lets one test play several rounds. Rules must be set before
    // this call, since the round is made from them here.
    void startRound() {
        qm::WorldManager::instance().releaseObjects();
        letterfall::start(rules);
    }

    // A pressed key counts as held through the following frames until its release is handed in, so
    // tests steer by counting frames.
    static void key(KeyCode code, qm::InputEvent::Kind kind) {
        qm::InputManager::instance().handleInput({kind, code, qm::MouseButton::Undefined, {}});
    }
    static void press(KeyCode code) { key(code, qm::InputEvent::Kind::KeyPressed); }
    static void release(KeyCode code) { key(code, qm::InputEvent::Kind::KeyReleased); }

    static std::string shownRow(int row) { return qm::DisplayManager::instance().presentedCanvas().row(row); }
    static bool shows(const std::string& text) {
        return qm::DisplayManager::instance().presentedCanvas().text().find(text) != std::string::npos;
    }

    // The column of the basket's middle, or -1 when neither of its pictures is on its row.
    static int basketColumn() {
        // The resting and the flashing picture are both five cells wide, so the middle is two past
        // the left edge: found at 38, the basket is at 40.
        for (const char* picture : {"\\___/", "\\***/"}) {
            const std::size_t left = shownRow(BasketRow).find(picture);
            if (left != std::string::npos) {
                return static_cast<int>(left) + 2;
            }
        }
        return -1;
    }

    std::vector<std::string> logLines() const {
        std::ifstream file(game.getSettings().logFile);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            const std::size_t text = line.find("]: ");
            // Keeps the text after the "]: " prefix and drops lines without one. Run time lines
            // are left out so that a test can compare the whole log with a fixed list.
            if (text != std::string::npos && line.compare(text + 3, 8, "Run time") != 0) {
                lines.push_back(line.substr(text + 3));
            }
        }
        return lines;
    }

    static int lettersInTheWorld() {
        return static_cast<int>(qm::WorldManager::instance().findAll<letterfall::Letter>().size());
    }

    // Declared before the other members, so it is built first and destroyed last.
    qm::TestSession session{letterfall::settings(), testName() + ".log"};
    qm::GameManager& game = qm::GameManager::instance();
    letterfall::Rules rules;
};

TEST_F(LetterfallTest, TheRoundOpensWithTheBasketInTheMiddleAndTheViewsOnTop) {
    startRound();
    game.runFrames(1);
    // Cells 36 to 44: the picture fills 38 to 42, with two blanks on either side.
    EXPECT_EQ(shownRow(BasketRow).substr(36, 9), "  \\___/  ");
    EXPECT_NE(shownRow(1).find("|Score 0|"), std::string::npos) << shownRow(1);
    EXPECT_NE(shownRow(1).find("|Lives 3|"), std::string::npos) << shownRow(1);
}

TEST_F(LetterfallTest, TheBasketMovesACellAStepWhileAnArrowIsHeldAndStaysOnTheScreen) {
    const struct {
        KeyCode key;
        int framesHeld;
        int column;
    } cases[] = {
        {KeyCode::Right, 1, 41},  {KeyCode::Right, 10, 50}, {KeyCode::Left, 10, 30},
        {KeyCode::Right, 60, 77}, {KeyCode::Left, 60, 2},   {KeyCode::Up, 10, 40},
    };
    // Each case starts again from column 40. Sixty steps to the right would reach 100, but the
    // basket stops at 77, where its five cells fill 75 to 79 of the 80 columns; to the left it
    // stops at 2, filling 0 to 4. Up does not steer.
    for (const auto& c : cases) {
        startRound();
        press(c.key);
        game.runFrames(c.framesHeld);
        EXPECT_EQ(basketColumn(), c.column) << "held for " << c.framesHeld;
        release(c.key);
        game.runFrames(5);
        EXPECT_EQ(basketColumn(), c.column) << "let go after " << c.framesHeld;
    }
}

TEST_F(LetterfallTest, BothArrowsHeldCancelOut) {
    startRound();
    press(KeyCode::Left);
    press(KeyCode::Right);
    game.runFrames(5);
    EXPECT_EQ(basketColumn(), 40);
    // Right is still held, so letting go of Left alone sets the basket moving: five frames, from
    // 40 to 45.
    release(KeyCode::Left);
    game.runFrames(5);
    EXPECT_EQ(basketColumn(), 45);
}

TEST_F(LetterfallTest, ACaughtLetterScoresAndTheBasketFlashes) {
    startRound();
    // Column 41 is over the basket but off its middle. At 0.25 a step the letter is at row 20
    // after 20 frames, still uncaught, and at 21 after 24.
    new letterfall::Letter('Q', {41.0f, 15.0f}, 0.25f);
    game.runFrames(20);
    EXPECT_EQ(shownRow(20)[41], 'Q');
    EXPECT_EQ(basketColumn(), 40);

    game.runFrames(4); // the last step falls onto the basket's top edge
    EXPECT_EQ(lettersInTheWorld(), 0);
    EXPECT_EQ(shownRow(BasketRow).substr(38, 5), "\\***/");
    EXPECT_NE(shownRow(1).find("|Score 10|"), std::string::npos) << shownRow(1);
    EXPECT_NE(shownRow(1).find("|Lives 3|"), std::string::npos) << shownRow(1);
    EXPECT_EQ(logLines().back(), "Caught Q");

    // The flash must be over by now and the resting picture back.
    game.runFrames(8);
    EXPECT_EQ(shownRow(BasketRow).substr(38, 5), "\\___/");
}

TEST_F(LetterfallTest, TheBasketCatchesALetterItMovesInto) {
    startRound();
    // With no speed the letter cannot fall into the basket, so the catch has to come from the
    // basket's own move. Its right-hand cell starts at 42 and needs two steps to reach column 44.
    new letterfall::Letter('W', {44.0f, 22.0f}, 0.0f);
    press(KeyCode::Right);
    game.runFrames(2);
    EXPECT_EQ(lettersInTheWorld(), 0);
    EXPECT_NE(shownRow(1).find("|Score 10|"), std::string::npos) << shownRow(1);
}

TEST_F(LetterfallTest, MissedLettersCostALifeEachAndTheLastEndsTheRound) {
    startRound();
    // Both letters fall well to the side of the basket, which covers columns 38 to 42. Six steps
    // of one row are enough to take them from row 20 past the last row, 23, leaving one life of
    // three.
    new letterfall::Letter('A', {10.0f, 20.0f}, 1.0f);
    new letterfall::Letter('B', {70.0f, 20.0f}, 1.0f);
    game.runFrames(6);
    EXPECT_EQ(lettersInTheWorld(), 0);
    EXPECT_NE(shownRow(1).find("|Lives 1|"), std::string::npos) << shownRow(1);
    EXPECT_EQ(basketColumn(), 40);

    // C would need all 24 frames to reach the basket, while D is gone after a few and takes the
    // last life. C is thus still in the air when the round ends.
    new letterfall::Letter('C', {41.0f, 15.0f}, 0.25f);
    new letterfall::Letter('D', {20.0f, 20.0f}, 1.0f);
    game.runFrames(24);
    // The list is compared whole and in order, so it also shows that C was neither caught nor
    // missed: it went without a line of its own and without changing the score.
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Started WM", "No window system to open a window with",
                                                    "Started DM", "DM is not started for IM", "Started IM", "Missed A",
                                                    "Missed B", "Missed D", "Game over, score 0"}));
    EXPECT_EQ(basketColumn(), -1) << "the basket goes with the round";
    EXPECT_EQ(lettersInTheWorld(), 0) << "so do the letters still falling";
    EXPECT_EQ(shownRow(10).substr(33, 15), "|  GAME OVER  |");
    EXPECT_TRUE(shows("SCORE 0"));
    // The end of the round leaves the game running with the picture on show; it takes the key
    // press below to stop it.
    EXPECT_FALSE(game.isGameOver());

    press(KeyCode::Q);
    EXPECT_TRUE(game.isGameOver());
}

TEST_F(LetterfallTest, EscapeEndsTheGameAtAnyTime) {
    startRound();
    press(KeyCode::Escape);
    // No frame is run after the press, so the key has to act as soon as it is handed in rather
    // than at the next step.
    EXPECT_TRUE(game.isGameOver());
}

TEST_F(LetterfallTest, TheRainDropsALetterEveryIntervalWhereItsSeedSays) {
    const auto columnsOfTheLetters = [this](std::uint32_t seed) {
        rules.seed = seed;
        // An interval of 10 gives three letters in 30 frames. None can fall more than 30 times
        // 0.25, or 7.5 rows, in that time, so all three are still there to be counted.
        rules.stepsBetweenLetters = 10;
        startRound();
        game.runFrames(30);
        std::vector<int> columns;
        for (const letterfall::Letter* letter : qm::WorldManager::instance().findAll<letterfall::Letter>()) {
            columns.push_back(static_cast<int>(letter->getPosition().x));
        }
        return columns;
    };
    const std::vector<int> first = columnsOfTheLetters(7);
    EXPECT_EQ(first.size(), 3u);
    // The same seed must repeat the same columns in the same order. The different seed below shows
    // that the seed matters at all, which a fixed pattern would not.
    EXPECT_EQ(columnsOfTheLetters(7), first);
    EXPECT_NE(columnsOfTheLetters(8), first);
}

} // namespace
