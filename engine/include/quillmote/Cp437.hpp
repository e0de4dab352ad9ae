// Games drawn from character sets made for code page 437 (the box drawing, blocks and symbols of the IBM PC) name
// their glyphs by the code's byte; this gives the code point the engine draws for it.
#pragma once

#include <cstdint>

namespace qm {

// The code point of a code page 437 code: the printable ASCII for 0x20 - 0x7E, the IBM PC's pictures for the control
// codes 0x01 - 0x1F and 0x7F (a smiling face for 0x01), and the code page's letters, lines and symbols above; 0x00
// stays U+0000, which draws as a blank cell.
char32_t cp437(std::uint8_t code);

} // namespace qm
