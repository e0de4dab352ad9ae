// Text from outside (arguments, environment) made safe to echo on a terminal: a control byte in it could otherwise
// move the cursor, recolour or retitle the terminal, or worse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace qm {

// The length of the character at the start of `text` when it is printable ASCII or a well-formed UTF-8 character
// past the C1 controls (U+0080 to U+009F); 0 for anything else.
inline std::size_t printableCharacterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead >= 0x20 && lead < 0x7f) {
        return 1;
    }
    const std::size_t length = lead >= 0xc2 && lead < 0xe0    ? 2
                               : lead >= 0xe0 && lead < 0xf0  ? 3
                               : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                              : 0;
    if (length == 0 || text.size() < length) {
        return 0;
    }
    std::uint32_t point = lead & (0x7fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xc0) != 0x80) {
            return 0;
        }
        point = (point << 6) | (next & 0x3fu);
    }
    // The smallest code point each length may carry: anything below is an overlong form, or a C1 control.
    constexpr std::uint32_t Smallest[] = {0, 0, 0xa0, 0x800, 0x10000};
    const bool surrogate = point >= 0xd800 && point <= 0xdfff;
    return point >= Smallest[length] && point <= 0x10ffff && !surrogate ? length : 0;
}

// Printable characters as they are; a backslash doubled; every other byte as \xNN.
inline std::string escapedForTerminal(std::string_view text) {
    std::string shown;
    while (!text.empty()) {
        std::size_t length = printableCharacterLength(text);
        if (text[0] == '\\') {
            shown += "\\\\";
        } else if (length > 0) {
            shown.append(text.substr(0, length));
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[0]));
            shown += escaped;
            length = 1;
        }
        text.remove_prefix(length);
    }
    return shown;
}

} // namespace qm
