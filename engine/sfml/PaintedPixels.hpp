// Which pixels of a window may no longer be the opaque black it was cleared to, one bit per pixel: marked with the
// bounds of what is drawn, asked where inside a rectangle something was.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace qm {

class PaintedPixels {
public:
    // Half-open pixel bounds: columns [left, right), rows [top, bottom).
    struct Box {
        int left, top, right, bottom;
    };

    PaintedPixels(int width, int height);

    // The window is all black again.
    void clear();
    // The block is all black again; marks elsewhere stay, and so does everything marked at once.
    void clearWithin(const Box& block);
    // Anything may have been drawn anywhere.
    void markAll();
    // Marks every pixel a shape drawn within these bounds (window pixels) can reach.
    void mark(float left, float top, float right, float bottom);
    // Marks every pixel of the box.
    void mark(const Box& pixels);
    // Whether every pixel of the box is marked; a box reaching past the window is not.
    bool allMarked(const Box& pixels) const;
    // The smallest box holding every marked pixel that a shape within these bounds can reach; none when no such pixel
    // is marked.
    std::optional<Box> markedWithin(float left, float top, float right, float bottom) const;

private:
    // The pixels whose centres can lie within the bounds, clipped to the window; bounds that are not numbers reach
    // the window's edge on their side.
    Box reach(float left, float top, float right, float bottom) const;
    // The masks of a row's words for columns [left, right).
    std::uint64_t maskOf(int word, int left, int right) const;

    int width;
    int height;
    int wordsPerRow;
    std::vector<std::uint64_t> bits;
    bool everything = false;
};

} // namespace qm
