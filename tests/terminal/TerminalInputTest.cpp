// Terminal bytes to engine input, with no terminal: keys and escape sequences, xterm mouse reports at cell corners,
// sequences cut across reads, and the hold that stands in for key releases.
#include "TerminalInput.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using qm::InputEvent;
using qm::KeyCode;
using qm::MouseButton;
using Kind = InputEvent::Kind;

constexpr qm::Vec2 Cell{12.8f, 32.0f};

qm::TerminalInput field() {
    return qm::TerminalInput(80, 24, Cell);
}

std::vector<KeyCode> keysOf(const std::vector<InputEvent>& events) {
    std::vector<KeyCode> keys;
    for (const InputEvent& event : events) {
        EXPECT_EQ(event.kind, Kind::KeyPressed);
        keys.push_back(event.key);
    }
    return keys;
}

std::string describe(const std::vector<InputEvent>& events) {
    std::string text;
    for (const InputEvent& event : events) {
        switch (event.kind) {
        case Kind::KeyPressed:
            text += "key " + std::to_string(static_cast<int>(event.key));
            break;
        case Kind::KeyReleased:
            text += "release " + std::to_string(static_cast<int>(event.key));
            break;
        case Kind::PointerMoved:
            text += "move";
            break;
        case Kind::ButtonPressed:
            text += "button " + std::to_string(static_cast<int>(event.button));
            break;
        case Kind::CloseRequested:
            text += "close";
            break;
        case Kind::FocusLost:
            text += "focus lost";
            break;
        }
        if (event.kind == Kind::PointerMoved || event.kind == Kind::ButtonPressed) {
            // In cells, as the game reads it with pixelsToCells.
            char cells[64];
            std::snprintf(cells, sizeof cells, " %.2f,%.2f", static_cast<double>(event.position.x / Cell.x),
                          static_cast<double>(event.position.y / Cell.y));
            text += cells;
        }
        text += "; ";
    }
    return text;
}

struct KeyCase {
    const char* bytes;
    std::vector<KeyCode> keys;
};

TEST(TerminalInputTest, KeysReachTheGameAsTheWindowsDo) {
    const KeyCase cases[] = {
        {"iIbBpPqQcC",
         {KeyCode::I, KeyCode::I, KeyCode::B, KeyCode::B, KeyCode::P, KeyCode::P, KeyCode::Q, KeyCode::Q, KeyCode::C,
          KeyCode::C}},
        {"az", {KeyCode::A, KeyCode::Z}},
        {"1904", {KeyCode::Num1, KeyCode::Num9, KeyCode::Num0, KeyCode::Num4}},
        {" \r\n\t", {KeyCode::Space, KeyCode::Enter, KeyCode::Enter, KeyCode::Tab}},
        {"\x7f\x08", {KeyCode::Undefined, KeyCode::Undefined}}, // Backspace has no code, as in the window
        {"-=`.,/", {KeyCode::Hyphen, KeyCode::Equal, KeyCode::Grave, KeyCode::Period, KeyCode::Comma, KeyCode::Slash}},
        {"!;", {KeyCode::Undefined, KeyCode::Undefined}},
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {KeyCode::Up, KeyCode::Down, KeyCode::Right, KeyCode::Left}},
        {"\x1bOA\x1bOD", {KeyCode::Up, KeyCode::Left}},        // application cursor keys
        {"\x1b[1;5C\x1b[1;2A", {KeyCode::Right, KeyCode::Up}}, // with Ctrl and Shift
        {"\x1bOP\x1b[15~\x1b[24~", {KeyCode::F1, KeyCode::F5, KeyCode::F12}},
        {"\x1b[11~\x1b[17~\x1b[21~\x1b[23~", {KeyCode::F1, KeyCode::F6, KeyCode::F10, KeyCode::F11}},
        {"\x1b[16~\x1b[22~", {KeyCode::Undefined, KeyCode::Undefined}}, // the gaps in the numbering
        {"\x1b[3~\x1b[H", {KeyCode::Undefined, KeyCode::Undefined}},    // Delete, Home
        {"\x1b[I\x1b[O", {}},                                           // focus reports are no keys
        {"\x1b\x1b", {KeyCode::Escape}},                                // the second waits: it may begin a sequence
        {"\x1bq", {KeyCode::Escape, KeyCode::Q}},
        {"\xc3\xa9x", {KeyCode::Undefined, KeyCode::X}}, // one key for a character beyond ASCII
    };
    for (const KeyCase& keyCase : cases) {
        qm::TerminalInput input = field();
        EXPECT_EQ(keysOf(input.translate(keyCase.bytes)), keyCase.keys)
            << testing::PrintToString(std::string(keyCase.bytes));
    }
}

TEST(TerminalInputTest, ALoneEscapeIsTheKeyOnceNothingFollows) {
    qm::TerminalInput input = field();
    EXPECT_TRUE(input.translate("\x1b").empty()) << "may be the start of a sequence";
    EXPECT_EQ(keysOf(input.flush()), std::vector<KeyCode>{KeyCode::Escape});
    EXPECT_TRUE(input.flush().empty());
}

TEST(TerminalInputTest, ASequenceCutAcrossReadsIsPutTogether) {
    const std::string whole = "\x1b[1;5C\x1b[<0;10;3M";
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        qm::TerminalInput input = field();
        std::vector<InputEvent> events = input.translate(whole.substr(0, cut));
        for (const InputEvent& event : input.translate(whole.substr(cut))) {
            events.push_back(event);
        }
        EXPECT_EQ(describe(events), "key 5; move 9.00,2.00; button 0 9.00,2.00; ") << "cut after " << cut << " bytes";
    }
}

TEST(TerminalInputTest, AnEscapeCutFromItsSequenceByASilenceIsTheKeyAndTheRestTyped) {
    qm::TerminalInput input = field();
    EXPECT_TRUE(input.translate("\x1b[").empty());
    EXPECT_EQ(keysOf(input.flush()), (std::vector<KeyCode>{KeyCode::Escape, KeyCode::Undefined}))
        << "[ has no code of its own";
}

// A sequence broken off by an escape is dropped up to that escape, which begins the next sequence: a broken one
// never turns what follows into other keys.
TEST(TerminalInputTest, AnEscapeAlwaysBeginsANewSequence) {
    const KeyCase cases[] = {
        {"\x1b[1\x1bOP", {KeyCode::F1}},     {"\x1b[1;\x1b[15~", {KeyCode::F5}},
        {"\x1b[<0;10\x1b[A", {KeyCode::Up}}, {"\x1b[M \x1bOQ", {KeyCode::F2}},
        {"\x1bO\x1b[A", {KeyCode::Up}},      {"\x1b[M!\x1b\x1bOR", {KeyCode::Escape, KeyCode::F3}},
        {"\x1b[1\x01p", {KeyCode::P}}, // another control byte breaks it too, and goes with it
    };
    for (const KeyCase& keyCase : cases) {
        qm::TerminalInput input = field();
        EXPECT_EQ(keysOf(input.translate(keyCase.bytes)), keyCase.keys)
            << testing::PrintToString(std::string(keyCase.bytes));
    }
}

struct MouseCase {
    const char* bytes;
    const char* events;
};

// Column c, row r (from 1) is cell (c - 1, r - 1), reported at its top-left pixel ((c - 1) * 12.8, (r - 1) * 32).
TEST(TerminalInputTest, MouseReportsArePointerEventsAtTheCellsCorner) {
    const MouseCase cases[] = {
        {"\x1b[<35;1;1M", "move 0.00,0.00; "},
        {"\x1b[<35;80;24M", "move 79.00,23.00; "},
        {"\x1b[<32;51;4M", "move 50.00,3.00; "}, // moved with the left button held
        {"\x1b[<0;51;4M", "move 50.00,3.00; button 0 50.00,3.00; "},
        {"\x1b[<2;51;4M", "move 50.00,3.00; button 1 50.00,3.00; "},
        {"\x1b[<1;51;4M", "move 50.00,3.00; button 2 50.00,3.00; "},
        {"\x1b[<128;51;4M", "move 50.00,3.00; button -1 50.00,3.00; "}, // an eighth button
        {"\x1b[<0;51;4m", ""},                                          // a release
        {"\x1b[<64;51;4M\x1b[<65;51;4M", ""},                           // the wheel
        {"\x1b[<35;81;4M\x1b[<0;4;25M", ""},                            // beyond the field, as outside the window
        {"\x1b[<35;0;0M", ""},
        // The old form, each number 32 more: a move, a left press and a release at column 20, row 17.
        {"\x1b[MC41", "move 19.00,16.00; "},
        {"\x1b[M 41", "move 19.00,16.00; button 0 19.00,16.00; "},
        {"\x1b[M#41", ""},
        // Each of the three is 32 or more: a control byte among them breaks the report and goes with it.
        {"\x1b[M\r41", "key 60; key 57; "},
        {"\x1b[M 4\nq", "key 47; "},
    };
    for (const MouseCase& mouseCase : cases) {
        qm::TerminalInput input = field();
        EXPECT_EQ(describe(input.translate(mouseCase.bytes)), mouseCase.events)
            << testing::PrintToString(std::string(mouseCase.bytes));
    }
}

// What the game draws at the pointer lands in the cell clicked: the position converts back to the cell, whether the
// cells are then rounded to the nearest, as drawing does, or down.
TEST(TerminalInputTest, EveryCellClickedConvertsBackToThatCell) {
    for (int row = 1; row <= 24; ++row) {
        for (int column = 1; column <= 80; ++column) {
            qm::TerminalInput input = field();
            const std::string press = "\x1b[<0;" + std::to_string(column) + ";" + std::to_string(row) + "M";
            const std::vector<InputEvent> events = input.translate(press);
            ASSERT_EQ(events.size(), 2u) << press;
            const qm::Vec2 cell{events[1].position.x / Cell.x, events[1].position.y / Cell.y};
            EXPECT_EQ(static_cast<int>(cell.x + 0.5f), column - 1) << "nearest, column " << column;
            EXPECT_EQ(static_cast<int>(cell.y + 0.5f), row - 1) << "nearest, row " << row;
            EXPECT_EQ(static_cast<int>(std::floor(cell.x)), column - 1) << "down, column " << column;
            EXPECT_EQ(static_cast<int>(std::floor(cell.y)), row - 1) << "down, row " << row;
        }
    }
}

TEST(TerminalInputTest, APressWhereThePointerAlreadyIsAddsNoMove) {
    qm::TerminalInput input = field();
    input.translate("\x1b[<35;10;3M");
    EXPECT_EQ(describe(input.translate("\x1b[<0;10;3M")), "button 0 9.00,2.00; ");
    EXPECT_EQ(describe(input.translate("\x1b[<0;11;3M")), "move 10.00,2.00; button 0 10.00,2.00; ");
}

TEST(TerminalInputTest, HugeNumbersInAReportStayOutsideTheField) {
    qm::TerminalInput input = field();
    EXPECT_EQ(describe(input.translate("\x1b[<0;99999999999999999999;3M")), "");
}

TEST(KeyHoldTest, AKeyIsDownFromItsPressUntilTheHoldRunsOutWithoutARepeat) {
    qm::KeyHold hold(150);
    hold.press(KeyCode::Right, 0);
    EXPECT_TRUE(hold.releasesDue(149).empty());
    hold.press(KeyCode::Right, 140);
    EXPECT_TRUE(hold.releasesDue(289).empty()) << "the repeat held it longer";
    EXPECT_EQ(hold.releasesDue(290), std::vector<KeyCode>{KeyCode::Right});
    EXPECT_TRUE(hold.releasesDue(1000).empty()) << "released once";
}

TEST(KeyHoldTest, KeysAreHeldApartAndUndefinedIsNeverHeld) {
    qm::KeyHold hold(100);
    hold.press(KeyCode::Left, 0);
    hold.press(KeyCode::Num0, 50);
    hold.press(KeyCode::Undefined, 60);
    EXPECT_EQ(hold.releasesDue(100), std::vector<KeyCode>{KeyCode::Left});
    EXPECT_EQ(hold.releasesDue(150), std::vector<KeyCode>{KeyCode::Num0});
    EXPECT_TRUE(hold.releasesDue(1000).empty()) << "Undefined stands for many keys";
}

} // namespace
