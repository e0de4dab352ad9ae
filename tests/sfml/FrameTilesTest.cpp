// Comparing two frames tile by tile: which areas of the window change, and which glyphs paint an area, in order.
#include "FrameTiles.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Box = qm::FrameTiles::Box;
using qm::Color;

// A glyph and the pixels it paints, given outright: the tiles do not know how glyphs are drawn.
struct Placed {
    qm::Canvas::Glyph glyph;
    // Right and bottom edges are exclusive, so Box{0, 0, 5, 5} covers pixels 0 to 4 each way.
    // Without a value the glyph paints nothing.
    std::optional<Box> reach;
};

// The x tells glyphs apart in comparisons and has no bearing on the reach: a glyph at x 1 may well
// paint pixels 22 to 34.
Placed placed(float x, char32_t character, std::optional<Box> reach, Color color = Color::White) {
    return {{{x, 0.0f}, character, color}, reach};
}

// A window of 100 x 64 pixels in tiles of 20 x 32: five columns, two rows.
qm::FrameTiles tiled(const std::vector<Placed>& frame, int tileWidth = 20) {
    qm::FrameTiles tiles(100, 64, tileWidth, 32);
    std::vector<qm::Canvas::Glyph> glyphs;
    std::vector<std::optional<Box>> reaches;
    for (const Placed& one : frame) {
        glyphs.push_back(one.glyph);
        reaches.push_back(one.reach);
    }
    // The reach is asked for by index, so both lists must keep the frame's order. The callback
    // refers to a local of this function and must not be called once the tiles are returned.
    tiles.assign(glyphs, [&reaches](std::size_t glyph) { return reaches[glyph]; });
    return tiles;
}

// Keeps the order of the boxes, so a comparison checks that as well; no boxes give an empty
// string.
std::string text(const std::vector<Box>& boxes) {
    std::string result;
    for (const Box& box : boxes) {
        result += "[" + std::to_string(box.left) + "," + std::to_string(box.top) + "," + std::to_string(box.right) +
                  "," + std::to_string(box.bottom) + "]";
    }
    return result;
}

TEST(FrameTiles, TheAreasThatChangeBetweenTwoFrames) {
    // In tiles, a lies in column 1 of row 0, b spans columns 1 and 2 of both rows, far lies in
    // column 4 of row 1 and left in column 0 of row 0.
    const Placed a = placed(1.0f, 'a', Box{22, 4, 35, 30});
    const Placed b = placed(2.0f, 'b', Box{30, 10, 45, 40});
    const Placed far = placed(3.0f, 'f', Box{85, 40, 95, 60});
    const Placed left = placed(4.0f, 'l', Box{10, 0, 18, 20});
    const Placed nowhere = placed(5.0f, 'n', std::nullopt);
    const auto changed = [](Placed glyph, char character, std::optional<Box> reach) {
        glyph.glyph.character = character;
        glyph.reach = reach;
        return glyph;
    };
    // Areas are cut at tile edges, then joined along a row but not across rows. The moved glyph
    // gives 10 to 20 in column 0 and 20 to 27 in column 1, joined as 10 to 27; b gives one box
    // above y 32 and another below.
    const struct {
        const char* change;
        std::vector<Placed> shown;
        std::vector<Placed> now;
        // For the swap, only the tile at column 1, row 0 holds both glyphs. Their union there
        // starts at 22,4 and is cut at the tile's right and bottom edges, 40 and 32; b's other
        // tiles see no change of order.
        const char* areas;
    } cases[] = {
        {"nothing", {a, b, far}, {a, b, far}, ""},
        {"a character, within one tile", {a, far}, {changed(a, 'z', a.reach), far}, "[22,4,35,30]"},
        {"a colour", {a}, {placed(1.0f, 'a', a.reach, Color::Red)}, "[22,4,35,30]"},
        {"a glyph moved across a tile's edge: both places, joined",
         {left, far},
         {placed(4.5f, 'l', Box{15, 0, 27, 20}), far},
         "[10,0,27,20]"},
        {"a glyph that reaches two rows of tiles, gone", {b, far}, {far}, "[30,10,45,32][30,32,45,40]"},
        {"a glyph that reaches two tiles, added", {far}, {b, far}, "[30,10,45,32][30,32,45,40]"},
        {"two overlapping glyphs swapped in the order: only where both reach", {a, b}, {b, a}, "[22,4,40,32]"},
        {"changes in tiles apart stay apart",
         {left, far},
         {changed(left, 'm', left.reach), changed(far, 'g', far.reach)},
         "[10,0,18,20][85,40,95,60]"},
        {"a glyph drawn the same after a change in its tile is left out",
         {a, b},
         {changed(a, 'z', a.reach), b},
         "[22,4,35,30]"},
        {"a glyph that paints nothing", {nowhere, a}, {changed(nowhere, 'o', std::nullopt), a}, ""},
        {"a position that differs only in its sign bit",
         {placed(0.0f, 'a', a.reach)},
         {placed(-0.0f, 'a', a.reach)},
         "[22,4,35,30]"},
    };
    for (const auto& one : cases) {
        // The new frame is asked, with the old one as argument. The sign bit case shows that
        // positions are not compared with ==, under which 0.0f and -0.0f are equal.
        EXPECT_EQ(text(tiled(one.now).changedAreas(tiled(one.shown))), one.areas) << one.change;
    }
}

TEST(FrameTiles, FramesCutDifferentlyDifferEverywhere) {
    const Placed a = placed(1.0f, 'a', Box{22, 4, 35, 30});
    // The glyph is the same, but tiles 20 and 25 pixels wide cannot be matched one to one, so the
    // whole window counts as changed.
    EXPECT_EQ(text(tiled({a}).changedAreas(tiled({a}, 25))), "[0,0,100,64]");
}

// Glyphs that reach two rows of tiles are drawn again in both rows' areas: where all of them change, that is more
// than drawing the frame whole.
TEST(FrameTiles, DrawingAgainWhatChangedNeverTakesMoreGlyphsThanTheFrame) {
    const Placed a = placed(1.0f, 'a', Box{22, 4, 35, 30});
    const Placed tall = placed(2.0f, 't', Box{30, 10, 45, 40});
    const Placed tallToo = placed(3.0f, 'u', Box{60, 10, 75, 40});
    const auto recoloured = [](Placed glyph) {
        glyph.glyph.color = Color::Red;
        return glyph;
    };

    qm::FrameTiles::RedrawPlan plan;
    // True with no areas means that nothing needs drawing, unlike false, which calls for the whole
    // frame.
    ASSERT_TRUE(tiled({a, tall}).planRedraws(tiled({a, tall}), plan));
    EXPECT_TRUE(plan.areas.empty());

    ASSERT_TRUE(tiled({recoloured(a), tall, tallToo}).planRedraws(tiled({a, tall, tallToo}), plan));
    EXPECT_EQ(text(plan.areas), "[22,4,35,30]");
    // The unchanged glyph 1 must be drawn again too, since it paints over part of the area; glyph
    // 2 starts at x 60 and stays out.
    EXPECT_EQ(plan.glyphs, (std::vector<std::uint32_t>{0, 1}));
    // One entry for each area: the index in the glyph list just past that area's last glyph.
    EXPECT_EQ(plan.glyphsEnd, (std::vector<std::size_t>{2}));

    // Each glyph would be drawn once in either row, four draws against two for the frame.
    EXPECT_FALSE(tiled({recoloured(tall), recoloured(tallToo)}).planRedraws(tiled({tall, tallToo}), plan));
}

TEST(FrameTiles, TheGlyphsThatPaintAnAreaInDrawingOrder) {
    const qm::FrameTiles tiles = tiled({
        placed(0.0f, '0', Box{30, 10, 45, 40}), // in four tiles
        placed(1.0f, '1', Box{0, 0, 5, 5}),     // in the first tile only
        placed(2.0f, '2', Box{22, 4, 35, 30}),  // beside the area's tiles
        placed(3.0f, '3', std::nullopt),        // nowhere
        placed(4.0f, '4', Box{41, 33, 42, 34}), // in the area
        placed(5.0f, '5', Box{-10, -10, 0, 0}), // outside the window
    });
    const struct {
        // The first area meets glyph 0 in several tiles, yet lists it once; glyph 2 ends at x 35,
        // short of 38. The third shares a tile with glyphs 0 and 2 but touches neither, so sharing
        // a tile is not enough.
        Box area;
        std::vector<std::uint32_t> glyphs;
    } cases[] = {
        {{38, 20, 60, 50}, {0, 4}}, {{0, 0, 100, 64}, {0, 1, 2, 4}}, {{36, 0, 40, 5}, {}},
        {{-50, -50, 1, 1}, {1}},    {{200, 200, 300, 300}, {}},
    };
    for (const auto& one : cases) {
        std::vector<std::uint32_t> found{99}; // what was there stays, first
        tiles.addGlyphsReaching(one.area, found);
        std::vector<std::uint32_t> expected{99};
        expected.insert(expected.end(), one.glyphs.begin(), one.glyphs.end());
        EXPECT_EQ(found, expected) << text({one.area});
    }
}

} // namespace
