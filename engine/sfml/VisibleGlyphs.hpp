// Which of a frame's glyphs can show. Every glyph paints an opaque background over its cell, so a glyph whose every
// pixel the backgrounds of later glyphs paint over again leaves no trace: a frame never needs more glyphs drawn than
// the screen has cells, plus those off the grid, however deep the canvas is piled.
//
// Walking the glyphs from the last drawn back to the first, it keeps which grid cells a later glyph at exactly that
// cell covers with its background; a glyph is left out when every pixel it can change lies in covered cells. A glyph
// off the grid (fractional, off-screen) covers no cell but may be left out just the same.
#pragma once

#include "PaintedPixels.hpp"

#include <quillmote/Canvas.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

class VisibleGlyphs {
public:
    using Box = PaintedPixels::Box;
    // Pixels [first, end) along one side of the window.
    struct Span {
        int first, end;
    };

    // A window of width x height pixels whose grid has a cell for every column span and row span: the pixels that the
    // background of a glyph at that whole column, or row, paints over whatever the renderer's roundings.
    VisibleGlyphs(int width, int height, const std::vector<Span>& columns, const std::vector<Span>& rows);

    // The glyphs that can change a pixel of the picture drawing them all in order gives, in drawing order, into
    // `visible`. `changedBy(glyph)` gives the pixels the glyph may change, none when it changes none.
    template <typename ChangedBy>
    void select(const std::vector<Canvas::Glyph>& glyphs, ChangedBy changedBy, std::vector<Canvas::Glyph>& visible);

private:
    // For each pixel along a side, the grid line whose background covers it, or -1; and how many before it have none.
    struct Side {
        std::vector<int> lineOf;
        std::vector<int> uncoveredBefore;
    };
    static Side sideOf(int pixels, const std::vector<Span>& lines);
    // The grid cell the glyph sits at exactly, or -1.
    int cellOf(const Canvas::Glyph& glyph) const;
    bool covered(const Box& pixels) const;

    int columns;
    int rows;
    Side across;
    Side down;
    std::vector<std::uint8_t> coveredCells;
};

template <typename ChangedBy>
void VisibleGlyphs::select(const std::vector<Canvas::Glyph>& glyphs, ChangedBy changedBy,
                           std::vector<Canvas::Glyph>& visible) {
    visible.clear();
    std::fill(coveredCells.begin(), coveredCells.end(), std::uint8_t{0});
    for (auto glyph = glyphs.rbegin(); glyph != glyphs.rend(); ++glyph) {
        const std::optional<Box> changes = changedBy(*glyph);
        if (changes && !covered(*changes)) {
            visible.push_back(*glyph);
        }
        // Left out or not, a glyph's cell shows none of what was drawn there before it.
        const int cell = cellOf(*glyph);
        if (cell >= 0) {
            coveredCells[static_cast<std::size_t>(cell)] = 1;
        }
    }
    std::reverse(visible.begin(), visible.end());
}

} // namespace qm
