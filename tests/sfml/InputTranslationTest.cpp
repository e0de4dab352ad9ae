// The window's keys, buttons and events in the engine's terms; made by hand, so no window is needed.
#include "InputTranslation.hpp"
#include "SfmlCompat.hpp"
#include "SfmlTestCompat.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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

int codeOf(Key key) {
    // The cast lets a scoped or plain enum be compared with list positions and with -1, and lets a
    // failed check print a readable number.
    return static_cast<int>(qm::translateKey(key));
}

// Walks the whole range of window keys rather than just the listed ones, so a key that gains a
// code by accident fails here as surely as one that loses its code. The expected code is the key's
// position in KeysInCodeOrder, which makes the order of that list part of the test: moving an
// entry changes what is expected of it and of its neighbours.
TEST(TranslateKey, EveryWindowKeyGivesTheCodeOfItsNameOrUndefined) {
    // The codes run from 0 to 66. An entry added or dropped would shift the ones after it, so the
    // test stops here instead of reporting a long run of mismatches.
    ASSERT_EQ(KeysInCodeOrder.size(), 67u);
    // Starts at -1, the value of Key::Unknown, and ends before KeyCount, which is a count and not
    // a key.
    for (int value = -1; value < static_cast<int>(sf::Keyboard::KeyCount); ++value) {
        const auto key = static_cast<Key>(value);
        const auto named = std::find(KeysInCodeOrder.begin(), KeysInCodeOrder.end(), key);
        // A key that is not in the list is expected to give -1. For example, Key::A stands after 9
        // + 6 + 4 + 12 = 31 entries, so its code is 31.
        const int expected = named == KeysInCodeOrder.end() ? -1 : static_cast<int>(named - KeysInCodeOrder.begin());
        EXPECT_EQ(codeOf(key), expected) << "window key " << value;
    }
}

// Pins chosen codes as plain numbers, independent of KeysInCodeOrder, so reordering the list and
// the translation together still fails. The digits start at 57 with Num1 and end with Num0 at 66,
// after Num9 and not before Num1. The numpad digits do not share the codes of the top row; they
// give -1.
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

// The engine event made of a window event, as text; "none" when the window event has none.
std::string translated(const sf::Event& windowEvent) {
    const std::optional<qm::InputEvent> input = qm::translateWindowEvent(windowEvent);
    if (!input) {
        return "none";
    }
    // Takes enum values and coordinates alike; a coordinate with a fraction would be cut to its
    // whole part.
    const auto number = [](auto value) { return std::to_string(static_cast<int>(value)); };
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // later. A value outside the cases falls through to the text at the end, which matches no
    // expected string.
    switch (input->kind) {
    case qm::InputEvent::Kind::KeyPressed:
        return "key " + number(input->key);
    case qm::InputEvent::Kind::KeyReleased:
        return "released key " + number(input->key);
    case qm::InputEvent::Kind::PointerMoved:
        return "moved to " + number(input->position.x) + "," + number(input->position.y);
    case qm::InputEvent::Kind::ButtonPressed:
        return "button " + number(input->button) + " at " + number(input->position.x) + "," + number(input->position.y);
    case qm::InputEvent::Kind::CloseRequested:
        return "close requested";
    case qm::InputEvent::Kind::FocusLost:
        return "focus lost";
    }
    return "unknown kind";
}

// Keys and buttons without a code still produce an event, carrying -1, whereas "none" means no
// event at all. Key releases are passed on but button releases are not, and gaining focus gives
// nothing although losing it does.
TEST(TranslateWindowEvent, KeysPointerMovesButtonPressesCloseRequestsAndFocusLostOnly) {
    const struct {
        sf::Event windowEvent;
        const char* expected;
    } cases[] = {
        {made::keyPressed(Key::Q), "key 47"},
        {made::keyPressed(Key::Numpad3), "key -1"},
        {made::keyPressed(Key::Unknown), "key -1"},
        {made::pointerMoved(640, 96), "moved to 640,96"},
        {made::buttonPressed(Button::Left, 100, 50), "button 0 at 100,50"},
        {made::buttonPressed(Button::Right, 100, 50), "button 1 at 100,50"},
        {made::buttonPressed(Button::Middle, 100, 50), "button 2 at 100,50"},
        {made::buttonPressed(qm::sfml::ExtraButton1, 100, 50), "button -1 at 100,50"},
        {made::buttonPressed(qm::sfml::ExtraButton2, 100, 50), "button -1 at 100,50"},
        {made::closed(), "close requested"},
        {made::resized(800, 600), "none"},
        {made::keyReleased(Key::C), "released key 33"},
        {made::keyReleased(Key::Numpad3), "released key -1"},
        {made::buttonReleased(Button::Left, 1, 2), "none"},
        {made::wheelScrolled(1.0f, 3, 4), "none"},
        {made::textEntered(U'c'), "none"},
        {made::focusLost(), "focus lost"},
        {made::focusGained(), "none"},
        {made::pointerLeft(), "none"},
    };
    for (const auto& entry : cases) {
        // The left side is a std::string, so the comparison is by content and not by pointer. The
        // expected text also labels the failing case.
        EXPECT_EQ(translated(entry.windowEvent), entry.expected) << entry.expected;
    }
}

// F11 and Alt+Enter switch fullscreen; F11 never reaches a game, pressed or released, and Enter alone does.
TEST(WindowEvents, F11AndAltEnterToggleFullscreen) {
    using Action = qm::WindowAction;
    // The second argument of keyPressed marks Alt as held. Alt with F12 or Space gives None, so
    // Alt matters only together with Enter here, while F11 toggles with or without it. The release
    // of F11 gives Swallow rather than a second toggle, so one press and release switches the mode
    // once.
    const struct {
        sf::Event windowEvent;
        Action action;
    } cases[] = {
        {made::keyPressed(Key::F11), Action::ToggleFullscreen},
        {made::keyPressed(Key::F11, true), Action::ToggleFullscreen},
        {made::keyReleased(Key::F11), Action::Swallow},
        {made::keyPressed(Key::Enter, true), Action::ToggleFullscreen},
        {made::keyPressed(Key::Enter), Action::None},
        {made::keyReleased(Key::Enter), Action::None},
        {made::keyPressed(Key::F10), Action::None},
        {made::keyPressed(Key::F12, true), Action::None},
        {made::keyPressed(Key::Space, true), Action::None},
        {made::resized(800, 600), Action::None},
        {made::closed(), Action::None},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The window event has no text form here, so the index, counted from 0, tells which row
        // failed.
        EXPECT_EQ(qm::windowActionOf(cases[i].windowEvent), cases[i].action) << "case " << i;
    }
}

// After these the window may come back with another back buffer, so the next frame is drawn whole.
TEST(WindowEvents, AResizeOrTheWindowComingBackToTheFrontMayLoseThePicture) {
    // Only the return of focus counts, not its loss, and the pointer leaving the window does not
    // count either. Ordinary input must stay false, or each key press or pointer move would be
    // taken as a reason to draw the whole frame again.
    const struct {
        sf::Event windowEvent;
        bool losesPicture;
    } cases[] = {
        {made::resized(800, 600), true},
        {made::focusGained(), true},
        {made::focusLost(), false},
        {made::keyPressed(Key::Q), false},
        {made::pointerMoved(640, 96), false},
        {made::buttonPressed(Button::Left, 100, 50), false},
        {made::closed(), false},
        {made::pointerLeft(), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(qm::sfml::mayLosePicture(cases[i].windowEvent), cases[i].losesPicture) << "case " << i;
    }
}

} // namespace
