// Reports of the window becoming keyboard and mouse events for every object, in order; starting after the display.
#include "ScratchDirectory.hpp"
#include "WorldFixture.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/GameManager.hpp>
#include <quillmote/InputManager.hpp>
#include <quillmote/LogManager.hpp>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

using Kind = qm::InputEvent::Kind;
using qm::KeyCode;
using qm::MouseButton;

// The four values fill the report in the order kind, key, button, position. A key report leaves
// the button Undefined and the position at its default, so a test shows only what the key itself
// causes.
qm::InputEvent keyPressed(KeyCode key) {
    return {Kind::KeyPressed, key, MouseButton::Undefined, {}};
}
qm::InputEvent keyReleased(KeyCode key) {
    return {Kind::KeyReleased, key, MouseButton::Undefined, {}};
}
// The button stays Undefined in a move, which is why a recorded move reads "button -1" in the
// expected lines.
qm::InputEvent pointerMoved(float x, float y) {
    return {Kind::PointerMoved, KeyCode::Undefined, MouseButton::Undefined, {x, y}};
}
qm::InputEvent buttonPressed(MouseButton button, float x, float y) {
    return {Kind::ButtonPressed, KeyCode::Undefined, button, {x, y}};
}
qm::InputEvent closeRequested() {
    return {Kind::CloseRequested, KeyCode::Undefined, MouseButton::Undefined, {}};
}
qm::InputEvent focusLost() {
    return {Kind::FocusLost, KeyCode::Undefined, MouseButton::Undefined, {}};
}

// Writes down every keyboard and mouse event it receives as one line of text.
class InputProbe : public ProbeObject {
public:
    // The log is held by reference and must outlive the probe. The name is put before each line,
    // so two probes can share one log and still be told apart.
    explicit InputProbe(std::vector<std::string>& sharedLog, std::string probeName = "")
        : log(sharedLog), name(std::move(probeName)) {
        // A test may assign its own handler to onEvent; from then on this recorder no longer runs
        // and the log gets no more lines from this probe.
        onEvent = [this](const qm::Event& event) { record(event); };
    }

private:
    // Enum values are written as their numbers: a press of Q reads "key 47 action 0" and its
    // release "key 47 action 1". An event that is neither keyboard nor mouse leaves no line.
    void record(const qm::Event& event) {
        if (const EventKeyboard* keyboard = qm::asKeyboardEvent(event)) {
            log.push_back(name + "key " + std::to_string(static_cast<int>(keyboard->key)) + " action " +
                          std::to_string(static_cast<int>(keyboard->action)));
        } else if (const qm::EventMouse* mouse = qm::asMouseEvent(event)) {
            log.push_back(name + "mouse action " + std::to_string(static_cast<int>(mouse->action)) + " button " +
                          std::to_string(static_cast<int>(mouse->button)) + " at " + pixels(mouse->position));
        }
    }

    // The casts cut off fractions, so 12.8 would read "12". Tests that compare these lines use
    // whole pixels.
    static std::string pixels(qm::Vec2 position) {
        return std::to_string(static_cast<int>(position.x)) + "," + std::to_string(static_cast<int>(position.y));
    }

    std::vector<std::string>& log;
    std::string name;
};

class InputEvents : public WorldFixture {
protected:
    // Hands each report straight to handleInput, without polling a window. The events have been
    // sent by the time this returns, so a test can check the results on its next line.
    void deliver(const std::vector<qm::InputEvent>& reports) {
        for (const qm::InputEvent& report : reports) {
            input.handleInput(report);
        }
    }

    qm::InputManager& input = qm::InputManager::instance();
    // Declared before probe, whose constructor takes a reference to it; members are built in this
    // order.
    std::vector<std::string> received;
    InputProbe* probe = new InputProbe(received);
};

TEST_F(InputEvents, AKeyPressBecomesAPressedKeyboardEventWithTheKeysCode) {
    // A key without a known code is still passed on, as -1, rather than dropped.
    deliver({keyPressed(KeyCode::Q), keyPressed(KeyCode::Undefined)});
    EXPECT_EQ(received, (std::vector<std::string>{"key 47 action 0", "key -1 action 0"}));
}

TEST_F(InputEvents, APointerMoveIsReportedInWindowPixelsAndRemembered) {
    qm::Vec2 positionSeenByHandler;
    probe->onEvent = [&](const qm::Event&) { positionSeenByHandler = input.mousePosition(); };
    deliver({pointerMoved(640, 96)});
    EXPECT_EQ(input.mousePosition(), (qm::Vec2{640.0f, 96.0f}));
    EXPECT_EQ(positionSeenByHandler, (qm::Vec2{640.0f, 96.0f})); // remembered before the objects hear of it
    // A cell is 12.8 by 32 pixels here: 640 / 12.8 = 50 and 96 / 32 = 3.
    EXPECT_EQ(qm::DisplayManager::instance().pixelsToCells(input.mousePosition()), (qm::Vec2{50.0f, 3.0f}));
}

// The pointer's cell comes with every mouse event, and the last move's is kept: a game never converts pixels.
TEST_F(InputEvents, EveryMouseEventCarriesItsCell) {
    std::vector<qm::Vec2> cells;
    probe->onEvent = [&](const qm::Event& event) {
        if (const qm::EventMouse* mouse = qm::asMouseEvent(event)) {
            cells.push_back(mouse->cell);
        }
    };
    deliver({pointerMoved(128, 640), buttonPressed(MouseButton::Left, 640, 16), pointerMoved(1023, 767)});
    // Cells keep their fractions: 16 / 32 gives row 0.5, not 0. The last pair is written as
    // divisions because the comparison is exact and 1023 / 12.8 has no short decimal form.
    EXPECT_EQ(cells, (std::vector<qm::Vec2>{{10.0f, 20.0f}, {50.0f, 0.5f}, {1023.0f / 12.8f, 767.0f / 32.0f}}));
    EXPECT_EQ(input.mouseCell(), (qm::Vec2{1023.0f / 12.8f, 767.0f / 32.0f}));
}

TEST_F(InputEvents, AButtonPressIsAClickAtItsOwnPositionThatLeavesThePointerAlone) {
    const struct {
        MouseButton button;
        const char* expected;
    } cases[] = {
        {MouseButton::Left, "mouse action 0 button 0 at 100,50"},
        {MouseButton::Right, "mouse action 0 button 1 at 100,50"},
        {MouseButton::Middle, "mouse action 0 button 2 at 100,50"},
        {MouseButton::Undefined, "mouse action 0 button -1 at 100,50"},
    };
    // The pointer is first put somewhere other than the click at 100,50; otherwise a press that
    // moved it would go unnoticed.
    deliver({pointerMoved(7, 9)});
    for (const auto& entry : cases) {
        // Drops the line of the move or of the case before, so that exactly one line is expected.
        received.clear();
        deliver({buttonPressed(entry.button, 100, 50)});
        EXPECT_EQ(received, std::vector<std::string>{entry.expected});
        EXPECT_EQ(input.mousePosition(), (qm::Vec2{7.0f, 9.0f}));
    }
}

TEST_F(InputEvents, SeveralEventsReachEveryObjectInArrivalOrder) {
    received.clear();
    // The fixture's unnamed probe would write into the same log, so it goes before the named ones
    // are made. The pointer must not be used after this.
    delete probe;
    new InputProbe(received, "first ");
    new InputProbe(received, "second ");
    deliver({keyPressed(KeyCode::I), pointerMoved(30, 40), buttonPressed(MouseButton::Left, 30, 40),
             keyPressed(KeyCode::B)});
    const std::vector<std::string> expected = {
        "first key 39 action 0",
        "second key 39 action 0",
        "first mouse action 1 button -1 at 30,40",
        "second mouse action 1 button -1 at 30,40",
        "first mouse action 0 button 0 at 30,40",
        "second mouse action 0 button 0 at 30,40",
        "first key 32 action 0",
        "second key 32 action 0",
    };
    EXPECT_EQ(received, expected);
}

// The window's close request ends the game after this frame, as a game's own quit key does; objects hear nothing.
TEST_F(InputEvents, ACloseRequestEndsTheGame) {
    qm::GameManager& game = qm::GameManager::instance();
    ASSERT_FALSE(game.isGameOver());
    deliver({keyPressed(KeyCode::A), closeRequested()});
    EXPECT_TRUE(game.isGameOver());
    EXPECT_EQ(received, std::vector<std::string>{"key 31 action 0"});
    // The game manager is shared by all tests in the process, so the flag is put back for those
    // that expect a running game.
    game.setGameOver(false);
}

TEST_F(InputEvents, KeyReleasesAreDroppedAndNoKeyIsDownUnlessAskedFor) {
    ASSERT_FALSE(input.reportsKeyReleases());
    deliver({keyPressed(KeyCode::Left), keyReleased(KeyCode::Right), keyReleased(KeyCode::Left)});
    EXPECT_EQ(received, std::vector<std::string>{"key 4 action 0"});
    deliver({keyPressed(KeyCode::Right)});
    // The press was delivered but is not remembered: without releases nothing would ever mark the
    // key as up again.
    EXPECT_FALSE(input.isKeyDown(KeyCode::Right));
}

// Runs the same fixture with key releases switched on. The input manager outlives each test, so
// TearDown switches them off again before the base class cleans up; tests of the plain fixture
// rely on the setting being off.
class KeyReleases : public InputEvents {
protected:
    KeyReleases() { input.setKeyReleases(true); }
    void TearDown() override {
        input.setKeyReleases(false);
        InputEvents::TearDown();
    }

    // Asks for each code in turn, so the result is in code order whatever the order of the
    // presses, and expected lists must be too. It starts at Undefined to show that this is not
    // held either. A code above Num0 would be missed.
    std::vector<KeyCode> keysDown() const {
        std::vector<KeyCode> down;
        for (int code = static_cast<int>(KeyCode::Undefined); code <= static_cast<int>(KeyCode::Num0); ++code) {
            if (input.isKeyDown(static_cast<KeyCode>(code))) {
                down.push_back(static_cast<KeyCode>(code));
            }
        }
        return down;
    }
};

TEST_F(KeyReleases, AReleaseIsAReleasedKeyboardEventWithTheKeysCode) {
    // The last release has no press before it and is reported all the same.
    deliver({keyPressed(KeyCode::Q), keyReleased(KeyCode::Q), keyReleased(KeyCode::Undefined)});
    EXPECT_EQ(received, (std::vector<std::string>{"key 47 action 0", "key 47 action 1", "key -1 action 1"}));
}

TEST_F(KeyReleases, AKeyIsDownFromItsPressToItsRelease) {
    using Keys = std::vector<KeyCode>;
    // The steps build on one another, each starting with the keys the last one left down. In the
    // second, Space goes and Num0 joins Left, while the press of Undefined adds nothing. In the
    // third, releasing Right, which was not down, changes nothing.
    const struct {
        std::vector<qm::InputEvent> reports;
        Keys down; // afterwards
    } steps[] = {
        {{keyPressed(KeyCode::Left), keyPressed(KeyCode::Space)}, {KeyCode::Space, KeyCode::Left}},
        {{keyReleased(KeyCode::Space), keyPressed(KeyCode::Num0), keyPressed(KeyCode::Undefined)},
         {KeyCode::Left, KeyCode::Num0}},
        {{keyReleased(KeyCode::Right), keyPressed(KeyCode::Escape)}, {KeyCode::Escape, KeyCode::Left, KeyCode::Num0}},
        {{keyReleased(KeyCode::Left), keyReleased(KeyCode::Num0), keyReleased(KeyCode::Escape)}, {}},
    };
    for (std::size_t step = 0; step < std::size(steps); ++step) {
        deliver(steps[step].reports);
        EXPECT_EQ(keysDown(), steps[step].down) << "step " << step;
    }
}

// Keys let go of in another window are never reported: losing the focus releases every key still down, in the order
// of their codes, and only those.
TEST_F(KeyReleases, LosingTheFocusReleasesEveryKeyStillDown) {
    // Right is pressed before Space, yet Space (0) is released before Right (5). A is already up
    // and must not be released twice.
    deliver({keyPressed(KeyCode::Right), keyPressed(KeyCode::Space), keyPressed(KeyCode::A), keyReleased(KeyCode::A)});
    received.clear();
    deliver({focusLost()});
    EXPECT_EQ(received, (std::vector<std::string>{"key 0 action 1", "key 5 action 1"}));
    EXPECT_EQ(keysDown(), std::vector<KeyCode>{});
    received.clear();
    // The first loss emptied the set of held keys, so a second has nothing left to release.
    deliver({focusLost()});
    EXPECT_EQ(received, std::vector<std::string>{});
}

TEST_F(InputEvents, LosingTheFocusSendsNoReleasesUnlessAskedFor) {
    deliver({keyPressed(KeyCode::Right)});
    received.clear();
    deliver({focusLost()});
    EXPECT_EQ(received, std::vector<std::string>{});
    EXPECT_FALSE(qm::GameManager::instance().isGameOver());
}

TEST_F(KeyReleases, TurningThemOffForgetsTheKeysDown) {
    deliver({keyPressed(KeyCode::A)});
    ASSERT_TRUE(input.isKeyDown(KeyCode::A));
    input.setKeyReleases(false);
    EXPECT_FALSE(input.isKeyDown(KeyCode::A));
    // Switching back on starts with no key down. Had A been kept, a release that came in between
    // would have been dropped and the key would have stayed down.
    input.setKeyReleases(true);
    EXPECT_FALSE(input.isKeyDown(KeyCode::A));
}

TEST_F(InputEvents, PollingWithoutAWindowDeliversNothing) {
    input.pollInput();
    EXPECT_TRUE(received.empty());
}

class InputStart : public ::testing::Test {
protected:
    // Members are built before this body runs, so the scratch directory exists when the log file
    // is opened.
    InputStart() { qm::LogManager::instance().start(); }

    // Closes the log first so that buffered lines are in the file, which means nothing can be
    // logged afterwards: call it last. It returns the messages without their time stamps.
    std::vector<std::string> logLines() {
        qm::LogManager::instance().shutdown();
        std::vector<std::string> lines;
        std::string text = scratch.readFile(qm::LogFileName);
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n')) {
            // In "[12:34:56]: Started DM" the mark is found at 9, so the message starts at 12 and,
            // with the line ending at 22, is 22 - 9 - 3 = 10 characters long. Each line is then
            // erased, so the next search starts at the front again.
            const std::size_t message = text.find("]: ");
            lines.push_back(text.substr(message + 3, end - message - 3));
            text.erase(0, end + 1);
        }
        return lines;
    }

    ScratchDirectory scratch;
    qm::InputManager& input = qm::InputManager::instance();
};

TEST_F(InputStart, FailsWhileTheDisplayIsNotStarted) {
    // The display is shared too and may still be running from an earlier test, so it is stopped
    // explicitly.
    qm::DisplayManager::instance().shutdown();
    EXPECT_EQ(input.start(), -1);
    EXPECT_FALSE(input.isStarted());
    EXPECT_EQ(logLines(), std::vector<std::string>{"DM is not started for IM"});
}

} // namespace
