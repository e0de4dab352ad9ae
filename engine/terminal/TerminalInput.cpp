#include "TerminalInput.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace qm {

namespace {

constexpr char Escape = '\x1b';

// Mouse report bits: the low two name the button, 32 marks a move, 64 the wheel, 128 the buttons past the fifth.
constexpr int ButtonBits = 3;
constexpr int MotionBit = 32;
constexpr int WheelBit = 64;
constexpr int ExtraButtonBit = 128;

InputEvent keyPress(KeyCode key) {
    return InputEvent{InputEvent::Kind::KeyPressed, key, MouseButton::Undefined, {}};
}

KeyCode offsetKey(KeyCode first, int offset) {
    return static_cast<KeyCode>(static_cast<int>(first) + offset);
}

bool isParameterByte(char c) {
    return c >= 0x30 && c <= 0x3f;
}
bool isIntermediateByte(char c) {
    return c >= 0x20 && c <= 0x2f;
}
bool isFinalByte(char c) {
    return c >= 0x40 && c <= 0x7e;
}

// The keys that send ESC [ n ~: F1 to F12 in the xterm and rxvt numbering; Home, End, Insert, Delete and the page
// keys have no key code of their own.
KeyCode keyOfTildeSequence(int number) {
    if (number >= 11 && number <= 15) {
        return offsetKey(KeyCode::F1, number - 11);
    }
    if (number >= 17 && number <= 21) {
        return offsetKey(KeyCode::F6, number - 17);
    }
    if (number == 23 || number == 24) {
        return offsetKey(KeyCode::F11, number - 23);
    }
    return KeyCode::Undefined;
}

// The arrows and F1 to F4 as the final letter of ESC [ ... or ESC O ...; nullopt for letters that are no key.
std::optional<KeyCode> keyOfFinalLetter(char letter) {
    switch (letter) {
    case 'A':
        return KeyCode::Up;
    case 'B':
        return KeyCode::Down;
    case 'C':
        return KeyCode::Right;
    case 'D':
        return KeyCode::Left;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
        return offsetKey(KeyCode::F1, letter - 'P');
    case 'H':
    case 'F':
    case 'E':
        return KeyCode::Undefined; // Home, End, keypad 5
    case 'M':
        return KeyCode::Enter; // keypad Enter, ESC O M
    case 'Z':
        return KeyCode::Tab; // Shift+Tab
    default:
        return std::nullopt;
    }
}

// The pixel of a cell's top-left corner, raised where dividing it by the cell's size would fall short of the cell:
// the game then draws at the pointer in that very cell, neither at its centre, which rounds to the next one, nor just
// before it.
float cellCorner(int index, float cellSize) {
    float pixel = static_cast<float>(index) * cellSize;
    while (pixel / cellSize < static_cast<float>(index)) {
        pixel = std::nextafter(pixel, std::numeric_limits<float>::infinity());
    }
    return pixel;
}

} // namespace

TerminalInput::TerminalInput(int columnCount, int rowCount, Vec2 cellSize)
    : columns(columnCount), rows(rowCount), cellPixels(cellSize) {}

KeyCode TerminalInput::keyOfByte(unsigned char byte) {
    if (byte >= 'a' && byte <= 'z') {
        return offsetKey(KeyCode::A, byte - 'a');
    }
    if (byte >= 'A' && byte <= 'Z') {
        return offsetKey(KeyCode::A, byte - 'A');
    }
    if (byte >= '1' && byte <= '9') {
        return offsetKey(KeyCode::Num1, byte - '1');
    }
    switch (byte) {
    case '0':
        return KeyCode::Num0;
    case ' ':
        return KeyCode::Space;
    case '\r':
    case '\n':
        return KeyCode::Enter;
    case '\t':
        return KeyCode::Tab;
    case Escape:
        return KeyCode::Escape;
    case '-':
        return KeyCode::Hyphen;
    case '=':
        return KeyCode::Equal;
    case '`':
        return KeyCode::Grave;
    case '.':
        return KeyCode::Period;
    case ',':
        return KeyCode::Comma;
    case '/':
        return KeyCode::Slash;
    default:
        return KeyCode::Undefined; // Backspace among them, as in the window
    }
}

std::vector<InputEvent> TerminalInput::translate(std::string_view bytes) {
    pending.append(bytes);
    std::vector<InputEvent> events;
    std::size_t at = 0;
    while (at < pending.size()) {
        const std::size_t used = translateOne(at, events);
        if (used == 0) {
            break;
        }
        at += used;
    }
    pending.erase(0, at);
    return events;
}

std::vector<InputEvent> TerminalInput::flush() {
    std::vector<InputEvent> events;
    while (!pending.empty()) {
        // Only a sequence begun by an escape can wait: that escape was the key itself.
        const std::string rest = pending.substr(1);
        pending.clear();
        events.push_back(keyPress(KeyCode::Escape));
        for (const InputEvent& event : translate(rest)) {
            events.push_back(event);
        }
    }
    return events;
}

std::size_t TerminalInput::translateOne(std::size_t at, std::vector<InputEvent>& events) {
    const auto byte = static_cast<unsigned char>(pending[at]);
    if (byte == Escape) {
        return translateEscape(at, events);
    }
    if (byte >= 0x80 && byte < 0xc0) {
        return 1; // the rest of a character already reported
    }
    // A character beyond ASCII is one key without a code; its continuation bytes are skipped above.
    events.push_back(keyPress(keyOfByte(byte)));
    return 1;
}

std::size_t TerminalInput::translateEscape(std::size_t at, std::vector<InputEvent>& events) {
    if (at + 1 >= pending.size()) {
        return 0;
    }
    const char next = pending[at + 1];
    if (next == '[') {
        return translateControlSequence(at, events);
    }
    if (next == 'O') {
        if (at + 2 >= pending.size()) {
            return 0;
        }
        if (pending[at + 2] == Escape) {
            return droppedBefore(at, at + 2);
        }
        if (const std::optional<KeyCode> key = keyOfFinalLetter(pending[at + 2])) {
            events.push_back(keyPress(*key));
        } else {
            events.push_back(keyPress(KeyCode::Undefined));
        }
        return 3;
    }
    // Escape typed on its own, followed by whatever comes next.
    events.push_back(keyPress(KeyCode::Escape));
    return 1;
}

std::size_t TerminalInput::translateControlSequence(std::size_t at, std::vector<InputEvent>& events) {
    const std::size_t start = at + 2;
    if (start >= pending.size()) {
        return 0;
    }
    if (pending[start] == '<') {
        return translateSgrMouse(at, events);
    }
    if (pending[start] == 'M') {
        return translateLegacyMouse(at, events);
    }
    std::size_t end = start;
    while (end < pending.size() && isParameterByte(pending[end])) {
        ++end;
    }
    while (end < pending.size() && isIntermediateByte(pending[end])) {
        ++end;
    }
    if (end >= pending.size()) {
        return 0;
    }
    const char final = pending[end];
    const std::size_t used = end + 1 - at;
    if (!isFinalByte(final)) {
        return droppedBefore(at, end);
    }
    if (final == '~') {
        events.push_back(keyPress(keyOfTildeSequence(std::atoi(pending.c_str() + start))));
    } else if (const std::optional<KeyCode> key = keyOfFinalLetter(final)) {
        events.push_back(keyPress(*key));
    }
    // Anything else (focus reports, answers to queries) has no engine event.
    return used;
}

// ESC [ < button ; column ; row M for a press or a move, m for a release.
std::size_t TerminalInput::translateSgrMouse(std::size_t at, std::vector<InputEvent>& events) {
    int numbers[3] = {0, 0, 0};
    int count = 0;
    bool digits = false;
    for (std::size_t i = at + 3; i < pending.size(); ++i) {
        const char c = pending[i];
        if (c >= '0' && c <= '9') {
            if (count < 3 && numbers[count] < 100000) {
                numbers[count] = numbers[count] * 10 + (c - '0');
            }
            digits = true;
        } else if (c == ';' && digits && count < 2) {
            ++count;
            digits = false;
        } else if ((c == 'M' || c == 'm') && digits && count == 2) {
            mouseReport(numbers[0], numbers[1], numbers[2], c == 'm', events);
            return i + 1 - at;
        } else {
            return droppedBefore(at, i); // not a mouse report after all
        }
    }
    return 0;
}

// ESC [ M and three bytes, each 32 more than its number: terminals without the SGR form send this.
std::size_t TerminalInput::translateLegacyMouse(std::size_t at, std::vector<InputEvent>& events) {
    constexpr unsigned char LowestByte = 32;
    for (std::size_t i = at + 3; i < at + 6; ++i) {
        if (i >= pending.size()) {
            return 0;
        }
        if (static_cast<unsigned char>(pending[i]) < LowestByte) {
            return droppedBefore(at, i);
        }
    }
    const int code = static_cast<unsigned char>(pending[at + 3]) - 32;
    const int column = static_cast<unsigned char>(pending[at + 4]) - 32;
    const int row = static_cast<unsigned char>(pending[at + 5]) - 32;
    const bool released = (code & (ButtonBits | WheelBit | MotionBit)) == ButtonBits;
    mouseReport(code, column, row, released, events);
    return 6;
}

// A sequence broken by a byte that cannot belong to it goes with that byte, except an escape: it begins the next.
std::size_t TerminalInput::droppedBefore(std::size_t at, std::size_t breaking) const {
    return pending[breaking] == Escape ? breaking - at : breaking + 1 - at;
}

void TerminalInput::mouseReport(int code, int column, int row, bool released, std::vector<InputEvent>& events) {
    // Releases and wheel turns have no engine event; nor has the pointer outside the field, as outside a window.
    const bool wheel = (code & WheelBit) != 0 && (code & ExtraButtonBit) == 0;
    if (released || wheel || column < 1 || row < 1 || column > columns || row > rows) {
        return;
    }
    const Vec2 corner{cellCorner(column - 1, cellPixels.x), cellCorner(row - 1, cellPixels.y)};
    const bool moved = !pointer || *pointer != corner;
    // A terminal that reports no moves still shows where a press is, as a window would have before it.
    if ((code & MotionBit) != 0 || moved) {
        pointer = corner;
        events.push_back(
            InputEvent{InputEvent::Kind::PointerMoved, KeyCode::Undefined, MouseButton::Undefined, corner});
    }
    if ((code & MotionBit) != 0) {
        return;
    }
    MouseButton button = MouseButton::Undefined;
    if ((code & ExtraButtonBit) == 0) {
        switch (code & ButtonBits) {
        case 0:
            button = MouseButton::Left;
            break;
        case 1:
            button = MouseButton::Middle;
            break;
        case 2:
            button = MouseButton::Right;
            break;
        default:
            return; // a release in the old form
        }
    }
    events.push_back(InputEvent{InputEvent::Kind::ButtonPressed, KeyCode::Undefined, button, corner});
}

void KeyHold::press(KeyCode key, std::int64_t now) {
    const int index = static_cast<int>(key);
    if (index >= 0 && static_cast<std::size_t>(index) < KeyCount) { // Undefined stands for many keys: never held
        downUntil[static_cast<std::size_t>(index)] = now + hold;
    }
}

std::vector<KeyCode> KeyHold::releasesDue(std::int64_t now) {
    std::vector<KeyCode> released;
    for (std::size_t index = 0; index < KeyCount; ++index) {
        std::optional<std::int64_t>& until = downUntil[index];
        if (until && *until <= now) {
            until.reset();
            released.push_back(static_cast<KeyCode>(index));
        }
    }
    return released;
}

} // namespace qm
