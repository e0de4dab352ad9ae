/*
 * Converts between UTF-8 bytes and code points without ever failing: malformed input becomes
 * replacement characters. The decoder for a single code point does the real work, and whole-text
 * decoding, validation and counting all step through it, so they agree on where each character
 * ends. Encoding likewise goes through appendUtf8 one code point at a time.
 */
#include <quillmote/Utf8.hpp>

namespace qm {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length a lead byte announces and the range its second byte must lie in, which rules out overlong forms,
// surrogates and values past U+10FFFF; 0 for a byte that starts no sequence.
struct Lead {
    int length;
    unsigned char secondLow, secondHigh;
};

// E0 and ED are tested before the general three-byte range because their second bytes are
// narrower: E0 80 would start an overlong form, and ED A0 would start the surrogate D800. F0 and
// F4 are narrowed in the same way, F4 8F being the start of the last valid block.
Lead leadOf(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (byte == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (byte == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (byte >= 0xE1 && byte <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (byte == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (byte >= 0xF1 && byte <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (byte == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {0, 0, 0};
}

} // namespace

// Needs at < text.size(), and moves at on by one byte or more, so loops over a text end. For E2 82
// AC the lead leaves 2, then 0x82 makes it 0x82 and 0xAC makes it 0x20AC.
char32_t decodeUtf8(std::string_view text, std::size_t& at) {
    const auto byteAt = [&text](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char first = byteAt(at++);
    if (first < 0x80) {
        return first;
    }
    const Lead lead = leadOf(first);
    if (lead.length == 0) {
        return ReplacementCharacter;
    }
    char32_t codePoint = first & (0x7F >> lead.length);
    for (int i = 1; i < lead.length; ++i) {
        if (at >= text.size()) {
            return ReplacementCharacter;
        }
        const unsigned char next = byteAt(at);
        const bool fits = i == 1 ? next >= lead.secondLow && next <= lead.secondHigh : isContinuation(next);
        // The byte that does not fit is left unread, as it may start a character itself: E2 41
        // gives a replacement character and then A.
        if (!fits) {
            return ReplacementCharacter;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
        ++at;
    }
    return codePoint;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string codePoints;
    // A code point takes at least one byte, so the byte count is enough room.
    codePoints.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        codePoints.push_back(decodeUtf8(text, at));
    }
    return codePoints;
}

// A replacement character in the text is UTF-8 too, so the bytes are compared, not the code points.
bool isUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        if (decodeUtf8(text, at) == ReplacementCharacter && text.substr(start, at - start) != "\xEF\xBF\xBD") {
            return false;
        }
    }
    return true;
}

std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        decodeUtf8(text, at);
    }
    return count;
}

void appendUtf8(std::string& text, char32_t codePoint) {
    const auto byte = [&text](char32_t value) { text.push_back(static_cast<char>(static_cast<unsigned char>(value))); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        // The recursion goes one level deep, as the replacement character takes the three-byte
        // branch below.
        appendUtf8(text, ReplacementCharacter);
    } else if (codePoint < 0x10000) {
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3F));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}

std::string encodeUtf8(std::u32string_view codePoints) {
    std::string text;
    text.reserve(codePoints.size());
    for (const char32_t codePoint : codePoints) {
        appendUtf8(text, codePoint);
    }
    return text;
}

} // namespace qm
