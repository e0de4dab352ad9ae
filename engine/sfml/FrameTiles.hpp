// One frame's glyphs sorted into the tiles of the window that they can paint, so that two frames can be compared tile
// by tile: a pixel shows the same in both when the same glyphs, in the same order, can paint it.
#pragma once

#include "PaintedPixels.hpp"

#include <quillmote/Canvas.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qm {

class FrameTiles {
public:
    using Box = PaintedPixels::Box;

    // The pixels the frame's glyph at that index can paint: none when it paints none.
    using ReachOf = std::function<std::optional<Box>(std::size_t glyph)>;

    // A window of width x height pixels, at most 65,535 a side, cut into tiles of the given size, the last ones in a
    // row or column smaller.
    FrameTiles(int width, int height, int tileWidth, int tileHeight);

    // The frame's glyphs in drawing order, with the pixels each can paint. Only the part inside the window counts.
    void assign(const std::vector<Canvas::Glyph>& glyphs, const ReachOf& reachOf);

    // Where this frame's pixels may differ from those of the shown one: in each row of tiles, the neighbouring tiles
    // whose glyphs differ, joined, and narrowed to the pixels that the differing glyphs can paint. The whole window
    // when the two are cut differently.
    std::vector<Box> changedAreas(const FrameTiles& shown) const;
    // Appends the indexes of the glyphs that can paint a pixel of the area, in drawing order.
    void addGlyphsReaching(const Box& area, std::vector<std::uint32_t>& glyphs) const;

    // The changed areas, each with the glyphs that reach it. Kept from frame to frame so that its room is reused.
    struct RedrawPlan {
        std::vector<Box> areas;
        std::vector<std::uint32_t> glyphs;  // area after area
        std::vector<std::size_t> glyphsEnd; // of each area's in glyphs
    };
    // What to draw again over the shown frame. False when that comes to more glyphs than the frame holds, as where
    // changes are everywhere: the frame is then cheaper drawn whole.
    bool planRedraws(const FrameTiles& shown, RedrawPlan& plan) const;

    // Whether the two lists hold the same glyphs in the same order, positions bit for bit.
    static bool sameGlyphs(const std::vector<Canvas::Glyph>& glyphs, const std::vector<Canvas::Glyph>& others);

private:
    struct Range {
        std::uint32_t begin, end;
    };
    // A reach inside the window, kept small: a frame may hold tens of thousands of glyphs, and three frames are kept.
    // Empty when the glyph paints no pixel of the window.
    struct Reach {
        std::uint16_t left, top, right, bottom;
    };

    int tileCount() const { return columns * rows; }
    Reach inWindow(const std::optional<Box>& reach) const;
    template <typename Visit> void forEachTile(const Box& reach, Visit visit) const;
    void listGlyphsByTile();
    Box tileBox(int column, int row) const;
    Range tile(int column, int row) const;
    // The part of the tile that the glyphs which differ between the two frames can paint; none when none differ.
    std::optional<Box> changeWithin(const FrameTiles& shown, int column, int row) const;
    bool sameGlyph(std::uint32_t index, const FrameTiles& shown, std::uint32_t shownIndex) const;
    static bool same(const Canvas::Glyph& glyph, const Canvas::Glyph& other);
    void extendByReaches(std::optional<Box>& area, const std::uint32_t* first, const std::uint32_t* last) const;

    int width;
    int height;
    int tileWidth;
    int tileHeight;
    int columns;
    int rows;
    std::vector<Canvas::Glyph> frameGlyphs;
    std::vector<Reach> glyphReaches;
    // Tile by tile, row by row, the indexes of the glyphs that reach it: those of tile t from tileStarts[t] on.
    std::vector<std::uint32_t> tileStarts;
    std::vector<std::uint32_t> tileGlyphs;
};

} // namespace qm
