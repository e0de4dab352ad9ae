// What a terminal sends, in the engine's terms: key bytes, escape sequences and xterm's mouse reports become the
// same InputEvents the window gives. Pure: bytes in, events out, no terminal needed.
#pragma once

#include <quillmote/InputManager.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class TerminalInput {
public:
    // A mouse report at a cell becomes a pointer event at the pixel of that cell's top-left corner, which converts
    // back to exactly that cell.
    TerminalInput(int columns, int rows, Vec2 cellPixels);

    // The events made by these bytes and any left over from before; a sequence cut short waits for the rest.
    std::vector<InputEvent> translate(std::string_view bytes);
    // When no more bytes came: what is still waiting is taken as it stands, so a lone escape is the Escape key.
    std::vector<InputEvent> flush();

    // The key a single byte stands for: Undefined for bytes with no key code of their own.
    static KeyCode keyOfByte(unsigned char byte);

private:
    // Bytes used from the start of `pending` at `at`, 0 when the sequence there is not complete yet.
    std::size_t translateOne(std::size_t at, std::vector<InputEvent>& events);
    std::size_t translateEscape(std::size_t at, std::vector<InputEvent>& events);
    std::size_t translateControlSequence(std::size_t at, std::vector<InputEvent>& events);
    std::size_t translateSgrMouse(std::size_t at, std::vector<InputEvent>& events);
    std::size_t translateLegacyMouse(std::size_t at, std::vector<InputEvent>& events);
    // Bytes a broken sequence from `at` takes, given the byte at `breaking` that broke it.
    std::size_t droppedBefore(std::size_t at, std::size_t breaking) const;
    void mouseReport(int code, int column, int row, bool released, std::vector<InputEvent>& events);

    int columns;
    int rows;
    Vec2 cellPixels;
    std::string pending;
    std::optional<Vec2> pointer; // where the last pointer event put it
};

// A terminal reports no key releases, and repeats a held key. A key counts as down from its press until
// `holdMilliseconds` pass without it coming again; then its release is due.
class KeyHold {
public:
    explicit KeyHold(std::int64_t holdMilliseconds) : hold(holdMilliseconds) {}

    // Holds the key from now, whether it was down already or not.
    void press(KeyCode key, std::int64_t nowMilliseconds);
    // The keys whose hold ran out by now, each once.
    std::vector<KeyCode> releasesDue(std::int64_t nowMilliseconds);

private:
    static constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::Num0) + 1;

    std::int64_t hold;
    std::array<std::optional<std::int64_t>, KeyCount> downUntil{};
};

} // namespace qm
