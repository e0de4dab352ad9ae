// Texts to code points and back: what each kind of broken UTF-8 gives, and that nothing past a text is read.
#include <quillmote/Cp437.hpp>
#include <quillmote/Utf8.hpp>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using qm::ReplacementCharacter;

// A short name, so that the table's rows stay readable.
constexpr char32_t Bad = ReplacementCharacter;

// A sequence that begins well and breaks off gives one replacement for all its bytes: E2 94 before
// z is one. A byte that cannot follow ends the stretch at once: 80 may not come after E0, so E0,
// 80 and AF give one each.
TEST(Utf8, EachBrokenStretchGivesOneReplacementCharacter) {
    const struct {
        const char* name;
        std::string text;
        std::u32string codePoints;
        bool valid;
    } cases[] = {
        {"ASCII", "a~\x7f", U"a~\x7f", true},
        {"two, three and four bytes", "\xC3\xA9\xE2\x94\x80\xF0\x9F\x90\xAD", U"\u00E9\u2500\U0001F42D", true},
        {"the ends of the range", "\xC2\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF", U"\u0080\uFFFF\U0010FFFF", true},
        {"a replacement character written out", "\xEF\xBF\xBD", {Bad}, true},
        {"a stray continuation byte", "a\x80z", {U'a', Bad, U'z'}, false},
        {"bytes that start nothing", "\xC0\xC1\xF5\xFF", {Bad, Bad, Bad, Bad}, false},
        {"an overlong form", "\xE0\x80\xAF", {Bad, Bad, Bad}, false},
        {"a surrogate", "\xED\xA0\x80", {Bad, Bad, Bad}, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {Bad, Bad, Bad, Bad}, false},
        {"a sequence cut short by the next character", "\xE2\x94z", {Bad, U'z'}, false},
        {"a sequence cut short by the end", "a\xF0\x9F\x90", {U'a', Bad}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qm::decodeUtf8(c.text), c.codePoints);
        EXPECT_EQ(qm::codePointCount(c.text), c.codePoints.size());
        EXPECT_EQ(qm::isUtf8(c.text), c.valid);
        // Only valid text survives the way back, since a broken stretch would be written as the
        // three bytes of the replacement character.
        if (c.valid) {
            EXPECT_EQ(qm::encodeUtf8(c.codePoints), c.text);
        }
    }
}

// The bytes that would complete the sequence lie just past the text's end, where no read may go.
TEST(Utf8, ASequenceAtTheEndIsNotCompletedFromBeyondIt) {
    const std::string buffer = "ab\xE2\x94\x80";
    // The sequence takes bytes 2 to 4. A cut at 3 leaves one byte of it in the view and a cut at 4
    // leaves two, while the rest stays readable in the buffer behind.
    for (std::size_t cut = 3; cut < buffer.size(); ++cut) {
        const std::string_view text(buffer.data(), cut);
        // Where decoding starts, and moved on by the call to just past the stretch it consumed.
        std::size_t at = 2;
        EXPECT_EQ(qm::decodeUtf8(text, at), Bad) << cut;
        EXPECT_EQ(at, cut) << "moved past what it read and no further";
    }
}

TEST(Utf8, ValuesThatAreNoScalarValueAreWrittenAsReplacementCharacters) {
    // Written as hex escapes because a universal character name may not stand for a surrogate or a
    // value past U+10FFFF.
    EXPECT_EQ(qm::encodeUtf8(U"\xD800\x110000"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, ACharIsItsCodePointBelow128AndNoCharacterAbove) {
    EXPECT_EQ(qm::codePointOf('A'), U'A');
    EXPECT_EQ(qm::codePointOf('\x7f'), U'\x7f');
    // Where char is signed this is -128, which must not be widened into a huge code point.
    EXPECT_EQ(qm::codePointOf('\x80'), Bad);
    EXPECT_EQ(qm::codePointOf('\xff'), Bad);
}

TEST(Cp437, WellKnownCodesGiveTheirCodePoints) {
    const struct {
        std::uint8_t code;
        char32_t codePoint;
    } cases[] = {
        {0x00, U'\0'},     {0x01, U'\u263A'}, {0x03, U'\u2665'}, {0x20, U' '},      {0x41, U'A'},
        {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0xB0, U'\u2591'},
        {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xDA, U'\u250C'}, {0xDB, U'\u2588'},
        {0xE0, U'\u03B1'}, {0xE3, U'\u03C0'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'}, {0xFE, U'\u25A0'},
        {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) {
        // Cast because a std::uint8_t would be printed as a character.
        EXPECT_EQ(qm::cp437(c.code), c.codePoint) << static_cast<int>(c.code);
    }
}

TEST(Cp437, EveryCodeHasACodePointOfItsOwn) {
    std::set<char32_t> codePoints;
    // An int, since a std::uint8_t wraps from 255 to 0 and would never end the loop.
    for (int code = 0; code < 256; ++code) {
        codePoints.insert(qm::cp437(static_cast<std::uint8_t>(code)));
    }
    // The set drops duplicates, so 256 entries mean that no two codes share a code point.
    EXPECT_EQ(codePoints.size(), 256u);
}

} // namespace
