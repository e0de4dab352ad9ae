/*
 * Keeps a bitmap with rows of 64-bit words, the lowest bit being the leftmost column, and each row
 * starting at a new word. Rectangles are clipped to the window, then handled word by word with a
 * mask for the columns they cover. A separate flag stands for the whole window being marked: while
 * it is set, marking leaves the bits alone and queries answer without reading them, until clear()
 * resets both.
 */
#include "PaintedPixels.hpp"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

constexpr int WordBits = 64;

// An edge as a pixel boundary clipped to [0, limit], rounded down or up; an edge that is not a number gives
// `otherwise`.
int pixelBoundary(float edge, int limit, bool roundUp, int otherwise) {
    if (std::isnan(edge)) {
        return otherwise;
    }
    // Clipping before the cast keeps infinite and huge edges away from the conversion to int,
    // which is undefined for values out of range.
    if (edge <= 0.0f) {
        return 0;
    }
    if (edge >= static_cast<float>(limit)) {
        return limit;
    }
    return static_cast<int>(roundUp ? std::ceil(edge) : std::floor(edge));
}

// The word must not be zero: the builtin is undefined for it and the loop would not end.
int lowestBit(std::uint64_t word) {
#if defined(__GNUC__)
    return __builtin_ctzll(word);
#else
    int bit = 0;
    for (; (word & 1u) == 0; word >>= 1) {
        ++bit;
    }
    return bit;
#endif
}

int highestBit(std::uint64_t word) {
#if defined(__GNUC__)
    return WordBits - 1 - __builtin_clzll(word);
#else
    int bit = -1;
    for (; word != 0; word >>= 1) {
        ++bit;
    }
    return bit;
#endif
}

} // namespace

// A width of 100 takes (100 + 63) / 64 = 2 words per row; the bits past column 99 stay unused.
PaintedPixels::PaintedPixels(int windowWidth, int windowHeight)
    : width(windowWidth), height(windowHeight), wordsPerRow((windowWidth + WordBits - 1) / WordBits),
      bits(static_cast<std::size_t>(wordsPerRow) * static_cast<std::size_t>(windowHeight)) {}

void PaintedPixels::clear() {
    std::fill(bits.begin(), bits.end(), 0);
    everything = false;
}

void PaintedPixels::clearWithin(const Box& block) {
    const Box area{std::max(block.left, 0), std::max(block.top, 0), std::min(block.right, width),
                   std::min(block.bottom, height)};
    // Only the columns need this test, as the row loop does nothing for an empty range of rows.
    if (area.left >= area.right) {
        return;
    }
    // The right edge is exclusive, so a block ending at column 64 stops in word 0.
    for (int word = area.left / WordBits; word <= (area.right - 1) / WordBits; ++word) {
        const std::uint64_t keep = ~maskOf(word, area.left, area.right);
        for (int row = area.top; row < area.bottom; ++row) {
            bits[static_cast<std::size_t>(row * wordsPerRow + word)] &= keep;
        }
    }
}

void PaintedPixels::markAll() {
    everything = true;
}

PaintedPixels::Box PaintedPixels::reach(float left, float top, float right, float bottom) const {
    // Rounds outwards, so edges 2.3 and 5.1 give columns 2 up to but not including 6.
    return {pixelBoundary(left, width, false, 0), pixelBoundary(top, height, false, 0),
            pixelBoundary(right, width, true, width), pixelBoundary(bottom, height, true, height)};
}

// The word must overlap the columns. For columns 60 to 70, word 0 gives bits 60 to 63 and word 1
// gives bits 0 to 5.
std::uint64_t PaintedPixels::maskOf(int word, int left, int right) const {
    const int first = std::max(left - word * WordBits, 0);
    const int end = std::min(right - word * WordBits, WordBits);
    // Shifting a 64-bit value by 64 is undefined, so a full word has a case of its own.
    const std::uint64_t belowEnd = end == WordBits ? ~std::uint64_t{0} : (std::uint64_t{1} << end) - 1;
    return belowEnd & ~((std::uint64_t{1} << first) - 1);
}

void PaintedPixels::mark(float left, float top, float right, float bottom) {
    mark(reach(left, top, right, bottom));
}

void PaintedPixels::mark(const Box& pixels) {
    const Box area{std::max(pixels.left, 0), std::max(pixels.top, 0), std::min(pixels.right, width),
                   std::min(pixels.bottom, height)};
    if (everything || area.left >= area.right) {
        return;
    }
    for (int word = area.left / WordBits; word <= (area.right - 1) / WordBits; ++word) {
        const std::uint64_t mask = maskOf(word, area.left, area.right);
        for (int row = area.top; row < area.bottom; ++row) {
            bits[static_cast<std::size_t>(row * wordsPerRow + word)] |= mask;
        }
    }
}

bool PaintedPixels::allMarked(const Box& pixels) const {
    // Tested before the flag, so a box past the window is refused even after markAll(). An empty
    // box inside it counts as marked.
    if (pixels.left < 0 || pixels.top < 0 || pixels.right > width || pixels.bottom > height) {
        return false;
    }
    if (everything || pixels.left >= pixels.right || pixels.top >= pixels.bottom) {
        return true;
    }
    for (int word = pixels.left / WordBits; word <= (pixels.right - 1) / WordBits; ++word) {
        const std::uint64_t mask = maskOf(word, pixels.left, pixels.right);
        for (int row = pixels.top; row < pixels.bottom; ++row) {
            if ((bits[static_cast<std::size_t>(row * wordsPerRow + word)] & mask) != mask) {
                return false;
            }
        }
    }
    return true;
}

std::optional<PaintedPixels::Box> PaintedPixels::markedWithin(float left, float top, float right, float bottom) const {
    const Box area = reach(left, top, right, bottom);
    if (area.left >= area.right || area.top >= area.bottom) {
        return std::nullopt;
    }
    if (everything) {
        return area;
    }
    // Starts inside out, so the first marked word sets the bounds and a search without a hit
    // leaves them inverted.
    Box found{area.right, area.bottom, area.left, area.top};
    for (int row = area.top; row < area.bottom; ++row) {
        for (int word = area.left / WordBits; word <= (area.right - 1) / WordBits; ++word) {
            const std::uint64_t marked =
                bits[static_cast<std::size_t>(row * wordsPerRow + word)] & maskOf(word, area.left, area.right);
            if (marked != 0) {
                // Bits 0 to 5 of word 1 give columns 64 to 70, the right edge exclusive.
                found.left = std::min(found.left, word * WordBits + lowestBit(marked));
                found.right = std::max(found.right, word * WordBits + highestBit(marked) + 1);
                found.top = std::min(found.top, row);
                // Rows are visited downwards, so the latest hit is the lowest.
                found.bottom = row + 1;
            }
        }
    }
    if (found.left >= found.right) {
        return std::nullopt;
    }
    return found;
}

} // namespace qm
