// Which of a frame's glyphs can show. Every glyph paints an opaque background over its cell, so a glyph whose every
// pixel the backgrounds of later glyphs paint over again leaves no trace: a frame never needs more glyphs drawn than
// the screen has cells, plus those off the grid, however deep the canvas is piled.
//
// Walking the glyphs from the last drawn back to the first, it keeps which pixels later backgrounds cover, and leaves
// out a glyph when every pixel it can change is among them, and the ink of one whose ink can land only there. Most
// glyphs sit at whole cells, where a background covers the same pixels as every other one drawn at that cell: those
// are kept as cells too, so that a deep pile at whole cells costs a look at a few cells a glyph.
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

    // A character drawn as its background alone.
    static constexpr char32_t BackgroundOnly = U' ';

    // The glyphs that can change a pixel of the picture drawing them all in order gives, in drawing order, into
    // `visible`; one whose ink later backgrounds paint over wherever it can land is given as BackgroundOnly.
    // `changedBy(glyph)` gives the pixels the glyph may change, none when it changes none; `inkedBy(glyph)` those
    // its ink may change, none without ink; `paintedOverBy(glyph)` those its background paints over whatever the
    // renderer's roundings.
    template <typename ChangedBy, typename InkedBy, typename PaintedOverBy>
    void select(const BlockList<Canvas::Glyph>& glyphs, ChangedBy changedBy, InkedBy inkedBy,
                PaintedOverBy paintedOverBy, std::vector<Canvas::Glyph>& visible);

private:
    // For each pixel along a side, the grid line whose background covers it, or -1; and how many before it have none.
    struct Side {
        std::vector<int> lineOf;
        std::vector<int> uncoveredBefore;
    };
    static Side sideOf(int pixels, const std::vector<Span>& lines);
    // The grid cell the glyph sits at exactly, or -1.
    int cellOf(const Canvas::Glyph& glyph) const;
    bool inCoveredCells(const Box& pixels) const;
    // Whether backgrounds walked past cover every pixel of the box.
    bool covered(const Box& pixels) const { return inCoveredCells(pixels) || coveredPixels.allMarked(pixels); }
    Box cellBox(int cell) const;
    void cover(int cell);
    // Whether everything the glyph, at that cell, may change lies where the cell's background covers: learnt once a
    // character and cell.
    template <typename ChangedBy> bool keepsToItsCell(const Canvas::Glyph& glyph, int cell, ChangedBy& changedBy);

    int columns;
    int rows;
    std::vector<Span> columnSpans;
    std::vector<Span> rowSpans;
    Side across;
    Side down;
    std::vector<std::uint8_t> coveredCells;
    PaintedPixels coveredPixels;
    static constexpr char32_t CharactersLearnt = 256;
    enum : std::uint8_t { NotKnown, Keeps, ReachesOut };
    std::vector<std::uint8_t> charactersKeepingToCell; // by character, then cell
};

// Only a glyph at a whole cell puts its background exactly where the cell's spans say, bit for bit. Inline: every
// glyph of a deep pile asks.
inline int VisibleGlyphs::cellOf(const Canvas::Glyph& glyph) const {
    const float x = glyph.position.x;
    const float y = glyph.position.y;
    if (!(x >= 0.0f && x < static_cast<float>(columns) && y >= 0.0f && y < static_cast<float>(rows))) {
        return -1;
    }
    const auto column = static_cast<int>(x);
    const auto row = static_cast<int>(y);
    if (static_cast<float>(column) != x || static_cast<float>(row) != y) {
        return -1;
    }
    return row * columns + column;
}

// Learnt for the code points below CharactersLearnt; the rarer ones above are looked at every time.
template <typename ChangedBy>
bool VisibleGlyphs::keepsToItsCell(const Canvas::Glyph& glyph, int cell, ChangedBy& changedBy) {
    const auto keeps = [&] {
        const std::optional<Box> changes = changedBy(glyph);
        const Box own = cellBox(cell);
        return !changes || (changes->left >= own.left && changes->top >= own.top && changes->right <= own.right &&
                            changes->bottom <= own.bottom);
    };
    if (glyph.character >= CharactersLearnt) {
        return keeps();
    }
    std::uint8_t& known =
        charactersKeepingToCell[glyph.character * coveredCells.size() + static_cast<std::size_t>(cell)];
    if (known == NotKnown) {
        known = keeps() ? Keeps : ReachesOut;
    }
    return known == Keeps;
}

// Left out or not, a glyph shows nothing drawn before it where its background lies: where it is left out, glyphs
// after it cover that too. A glyph in a pile at a whole cell usually costs a look at its cell and character.
template <typename ChangedBy, typename InkedBy, typename PaintedOverBy>
void VisibleGlyphs::select(const BlockList<Canvas::Glyph>& glyphs, ChangedBy changedBy, InkedBy inkedBy,
                           PaintedOverBy paintedOverBy, std::vector<Canvas::Glyph>& visible) {
    visible.clear();
    std::fill(coveredCells.begin(), coveredCells.end(), std::uint8_t{0});
    coveredPixels.clear();
    glyphs.forEachRunBackward([&](const Canvas::Glyph* first, const Canvas::Glyph* end) {
        for (const Canvas::Glyph* glyph = end; glyph-- != first;) {
            const int cell = cellOf(*glyph);
            if (cell >= 0 && coveredCells[static_cast<std::size_t>(cell)] != 0 &&
                keepsToItsCell(*glyph, cell, changedBy)) {
                continue;
            }
            const std::optional<Box> changes = changedBy(*glyph);
            if (changes && !covered(*changes)) {
                const std::optional<Box> ink = inkedBy(*glyph);
                visible.push_back(ink && covered(*ink) ? Canvas::Glyph{glyph->position, BackgroundOnly, glyph->color}
                                                       : *glyph);
            }
            if (cell >= 0) {
                cover(cell);
            } else if (const std::optional<Box> paintedOver = paintedOverBy(*glyph)) {
                coveredPixels.mark(*paintedOver);
            }
        }
    });
    std::reverse(visible.begin(), visible.end());
}

} // namespace qm
