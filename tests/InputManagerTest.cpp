#include "InputManager.hpp"
#include "DisplayFixture.hpp"
#include "LogManager.hpp"
#include "ScratchDirectory.hpp"
#include "SfmlCompat.hpp"
#include "WorldFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Key = sf::Keyboard::Key;
using Button = sf::Mouse::Button;
namespace made = qm::sfml::made;

// The window keys with a code of their own, listed in the order of their codes 0, 1, 2, ...
// clang-format off
const std::vector<Key> KeysInCodeOrder = {
    Key::Space, Key::Enter, Key::Escape, Key::Tab, Key::Left, Key::Right, Key::Up, Key::Down, Key::Pause,
    Key::Hyphen, Key::Equal, qm::sfml::GraveKey, Key::Period, Key::Comma, Key::Slash,
    Key::LControl, Key::RControl, Key::LShift, Key::RShift,
    Key::F1, Key::F2, Key::F3, Key::F4, Key::F5, Key::F6, Key::F7, Key::F8, Key::F9, Key::F10, Key::F11, Key::F12,
    Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I, Key::J, Key::K, Key::L, Key::M,
    Key::N, Key::O, Key::P, Key::Q, Key::R, Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z,
    Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5, Key::Num6, Key::Num7, Key::Num8, Key::Num9, Key::Num0,
};
// clang-format on

int codeOf(Key key) { return static_cast<int>(qm::InputManager::translateKey(key)); }

TEST(TranslateKey, EveryWindowKeyGivesTheCodeOfItsNameOrUndefined) {
    ASSERT_EQ(KeysInCodeOrder.size(), 67u);
    for (int value = -1; value < static_cast<int>(sf::Keyboard::KeyCount); ++value) {
        const auto key = static_cast<Key>(value);
        const auto named = std::find(KeysInCodeOrder.begin(), KeysInCodeOrder.end(), key);
        const int expected = named == KeysInCodeOrder.end() ? -1 : static_cast<int>(named - KeysInCodeOrder.begin());
        EXPECT_EQ(codeOf(key), expected) << "window key " << value;
    }
}

TEST(TranslateKey, GameKeysDigitsAndKeysWithoutACode) {
    const struct {
        Key key;
        int code;
    } cases[] = {
        {Key::B, 32},         {Key::C, 33},         {Key::I, 39},       {Key::P, 46},        {Key::Q, 47},
        {Key::Num1, 57},      {Key::Num5, 61},      {Key::Num9, 65},    {Key::Num0, 66},     {Key::Numpad0, -1},
        {Key::Numpad7, -1},   {Key::LAlt, -1},      {Key::RSystem, -1}, {Key::Menu, -1},     {Key::LBracket, -1},
        {Key::Semicolon, -1}, {Key::Backspace, -1}, {Key::Delete, -1},  {Key::Subtract, -1}, {Key::F13, -1},
        {Key::F15, -1},       {Key::Unknown, -1},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(codeOf(entry.key), entry.code) << "window key " << static_cast<int>(entry.key);
    }
}

// Writes down every keyboard and mouse event it receives as one line of text.
class InputProbe : public ProbeObject {
public:
    explicit InputProbe(std::vector<std::string>& sharedLog, std::string probeName = "")
        : log(sharedLog), name(std::move(probeName)) {
        onEvent = [this](const qm::Event& event) { record(event); };
    }

private:
    void record(const qm::Event& event) {
        if (const EventKeyboard* keyboard = qm::asKeyboardEvent(event)) {
            log.push_back(name + "key " + std::to_string(static_cast<int>(keyboard->key)) + " action " +
                          std::to_string(static_cast<int>(keyboard->action)));
        } else if (const qm::EventMouse* mouse = qm::asMouseEvent(event)) {
            log.push_back(name + "mouse action " + std::to_string(static_cast<int>(mouse->action)) + " button " +
                          std::to_string(static_cast<int>(mouse->button)) + " at " + pixels(mouse->position));
        }
    }

    static std::string pixels(qm::Vec2 position) {
        return std::to_string(static_cast<int>(position.x)) + "," + std::to_string(static_cast<int>(position.y));
    }

    std::vector<std::string>& log;
    std::string name;
};

class InputEvents : public WorldFixture {
protected:
    void deliver(const std::vector<sf::Event>& windowEvents) {
        for (const sf::Event& windowEvent : windowEvents) {
            input.handleWindowEvent(windowEvent);
        }
    }

    qm::InputManager& input = qm::InputManager::instance();
    std::vector<std::string> received;
    InputProbe* probe = new InputProbe(received);
};

TEST_F(InputEvents, AKeyPressBecomesAPressedKeyboardEventWithTheKeysCode) {
    deliver({made::keyPressed(Key::Q), made::keyPressed(Key::Numpad3), made::keyPressed(Key::Unknown)});
    EXPECT_EQ(received, (std::vector<std::string>{"key 47 action 0", "key -1 action 0", "key -1 action 0"}));
}

TEST_F(InputEvents, APointerMoveIsReportedInWindowPixelsAndRemembered) {
    qm::Vec2 positionSeenByHandler;
    probe->onEvent = [&](const qm::Event&) { positionSeenByHandler = input.mousePosition(); };
    deliver({made::pointerMoved(640, 96)});
    EXPECT_EQ(input.mousePosition(), (qm::Vec2{640.0f, 96.0f}));
    EXPECT_EQ(positionSeenByHandler, (qm::Vec2{640.0f, 96.0f})); // remembered before the objects hear of it
    EXPECT_EQ(qm::DisplayManager::instance().pixelsToCells(input.mousePosition()), (qm::Vec2{50.0f, 3.0f}));
}

TEST_F(InputEvents, AButtonPressIsAClickAtItsOwnPositionThatLeavesThePointerAlone) {
    const struct {
        Button button;
        const char* expected;
    } cases[] = {
        {Button::Left, "mouse action 0 button 0 at 100,50"},
        {Button::Right, "mouse action 0 button 1 at 100,50"},
        {Button::Middle, "mouse action 0 button 2 at 100,50"},
        {qm::sfml::ExtraButton1, "mouse action 0 button -1 at 100,50"},
        {qm::sfml::ExtraButton2, "mouse action 0 button -1 at 100,50"},
    };
    deliver({made::pointerMoved(7, 9)});
    for (const auto& entry : cases) {
        received.clear();
        deliver({made::buttonPressed(entry.button, 100, 50)});
        EXPECT_EQ(received, std::vector<std::string>{entry.expected});
        EXPECT_EQ(input.mousePosition(), (qm::Vec2{7.0f, 9.0f}));
    }
}

TEST_F(InputEvents, EveryOtherWindowEventIsDropped) {
    deliver({made::pointerMoved(7, 9)});
    received.clear();
    deliver({made::closed(), made::resized(800, 600), made::keyReleased(Key::C),
             made::buttonReleased(Button::Left, 1, 2), made::wheelScrolled(1.0f, 3, 4), made::textEntered(U'c'),
             made::focusLost(), made::pointerLeft()});
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(input.mousePosition(), (qm::Vec2{7.0f, 9.0f}));
}

TEST_F(InputEvents, SeveralEventsReachEveryObjectInArrivalOrder) {
    received.clear();
    delete probe;
    new InputProbe(received, "first ");
    new InputProbe(received, "second ");
    deliver({made::keyPressed(Key::I), made::closed(), made::pointerMoved(30, 40),
             made::buttonPressed(Button::Left, 30, 40), made::keyReleased(Key::I), made::keyPressed(Key::B)});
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

class InputStart : public ::testing::Test {
protected:
    InputStart() { qm::LogManager::instance().start(); }

    std::vector<std::string> logLines() {
        qm::LogManager::instance().shutdown();
        std::vector<std::string> lines;
        std::string text = scratch.readFile(qm::LogFileName);
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n')) {
            const std::size_t message = text.find("]: ");
            lines.push_back(text.substr(message + 3, end - message - 3));
            text.erase(0, end + 1);
        }
        return lines;
    }

    ScratchDirectory scratch;
    qm::InputManager& input = qm::InputManager::instance();
};

// Opens the real window; kept before the failing start, which leaves the display stopped for the process.
TEST_F(InputStart, StartsOnceTheDisplayHasAndResetsThePointer) {
    ASSERT_TRUE(startTestDisplay().isStarted());
    input.handleWindowEvent(made::pointerMoved(5, 6));
    EXPECT_EQ(input.start(), 0);
    EXPECT_TRUE(input.isStarted());
    EXPECT_EQ(input.mousePosition(), (qm::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"DM Started for IM", "Window gotten", "Window set key repeat enabled false",
                                        "Should have finished starting IM"}));
    input.shutdown();
    EXPECT_FALSE(input.isStarted());
}

TEST_F(InputStart, FailsWhileTheDisplayIsNotStarted) {
    qm::DisplayManager::instance().shutdown();
    EXPECT_EQ(input.start(), -1);
    EXPECT_FALSE(input.isStarted());
    EXPECT_EQ(logLines(), std::vector<std::string>{"DM is not started for IM"});
}

} // namespace
