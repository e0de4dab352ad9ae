// Texts are UTF-8, glyphs are code points: the one place that turns either into the other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// Stands for bytes that are not UTF-8, one for each maximal part of a sequence that cannot be completed.
constexpr char32_t ReplacementCharacter = U'\xFFFD';

// The code point that starts at `at`, moving `at` past it. Bytes that are not UTF-8 (a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate, a value past U+10FFFF) give ReplacementCharacter and move `at`
// past them and no further; nothing past the end of the text is read. `at` must lie before the end.
char32_t decodeUtf8(std::string_view text, std::size_t& at);
// The whole text as code points.
std::u32string decodeUtf8(std::string_view text);
// Whether the text holds nothing but UTF-8.
bool isUtf8(std::string_view text);
// How many code points the text holds: the cells it takes.
std::size_t codePointCount(std::string_view text);
// The code point in UTF-8; one that is not a Unicode scalar value is written as ReplacementCharacter.
void appendUtf8(std::string& text, char32_t codePoint);
std::string encodeUtf8(std::u32string_view codePoints);

// A char means the character it always meant: below 128 it is that code point, and a byte above stands for no
// character by itself.
constexpr char32_t codePointOf(char character) {
    const auto byte = static_cast<unsigned char>(character);
    return byte < 0x80 ? char32_t{byte} : ReplacementCharacter;
}

} // namespace qm
