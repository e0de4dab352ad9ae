// Which glyphs of a frame show: piles at a cell, ink reaching a neighbour, glyphs between cells and off the grid,
// and which of them show their background alone.
#include "VisibleGlyphs.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using Box = qm::VisibleGlyphs::Box;
using Span = qm::VisibleGlyphs::Span;

// A window of 100 x 48 pixels with a grid of 10 x 2 cells of 10 x 20 pixels, starting 4 pixels down: no background
// covers the top 4 rows nor the bottom 4, and the background of column 5 leaves its last 2 pixels uncovered.
qm::VisibleGlyphs grid() {
    std::vector<Span> columns;
    for (int column = 0; column < 10; ++column) {
        columns.push_back({column * 10, column == 5 ? 58 : column * 10 + 10});
    }
    return qm::VisibleGlyphs(100, 48, columns, {{4, 24}, {24, 44}});
}

// What a glyph may change, given outright: its cell, the ink of a 'W' 3 pixels into the next cell across and of a
// 'T' 2 pixels into the one above; clipped to the window, none outside it.
std::optional<Box> changedBy(const qm::Canvas::Glyph& glyph) {
    if (!std::isfinite(glyph.position.x) || !std::isfinite(glyph.position.y)) {
        return std::nullopt;
    }
    const int left = static_cast<int>(std::floor(glyph.position.x * 10.0f));
    const int top = static_cast<int>(std::floor(glyph.position.y * 20.0f)) + 4;
    const Box box{std::max(left, 0), std::max(top - (glyph.character == 'T' ? 2 : 0), 0),
                  std::min(left + 10 + (glyph.character == 'W' ? 3 : 0), 100), std::min(top + 20, 48)};
    if (box.left >= box.right || box.top >= box.bottom) {
        return std::nullopt;
    }
    return box;
}

// What its ink may change: its cell but 2 pixels at every side, with the reach of a 'W' and a 'T'; a blank has none.
std::optional<Box> inkedBy(const qm::Canvas::Glyph& glyph) {
    const std::optional<Box> changed = changedBy(glyph);
    if (!changed || glyph.character == ' ') {
        return std::nullopt;
    }
    const Box ink{changed->left + 2, changed->top + (glyph.character == 'T' ? 0 : 2),
                  changed->right - (glyph.character == 'W' ? 0 : 2), changed->bottom - 2};
    if (ink.left >= ink.right || ink.top >= ink.bottom) {
        return std::nullopt;
    }
    return ink;
}

// What its background paints over: the pixels wholly inside its cell.
std::optional<Box> paintedOverBy(const qm::Canvas::Glyph& glyph) {
    const float left = glyph.position.x * 10.0f;
    const float top = glyph.position.y * 20.0f + 4.0f;
    return Box{static_cast<int>(std::ceil(left)), static_cast<int>(std::ceil(top)),
               static_cast<int>(std::floor(left + 10.0f)), static_cast<int>(std::floor(top + 20.0f))};
}

// The glyphs by their characters, each drawn once in a frame; one drawn as its background alone shows as a blank.
std::string shown(const std::vector<qm::Canvas::Glyph>& frame) {
    qm::BlockList<qm::Canvas::Glyph> drawn;
    for (const qm::Canvas::Glyph& glyph : frame) {
        drawn.emplace_back() = glyph;
    }
    qm::VisibleGlyphs visible = grid();
    std::vector<qm::Canvas::Glyph> kept;
    visible.select(drawn, changedBy, inkedBy, paintedOverBy, kept);
    std::string characters;
    for (const qm::Canvas::Glyph& glyph : kept) {
        characters += glyph.character;
    }
    return characters;
}

qm::Canvas::Glyph at(float x, float y, char32_t character) {
    return {{x, y}, character, qm::Color::White};
}

TEST(VisibleGlyphs, OnlyGlyphsNoLaterBackgroundsCoverShow) {
    const float nowhere = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* frame;
        std::vector<qm::Canvas::Glyph> glyphs;
        const char* shown;
    } cases[] = {
        {"a pile at one cell shows its last glyph", {at(2, 1, 'a'), at(2, 1, 'b'), at(2, 1, 'c')}, "c"},
        {"piles at two cells drawn in turns keep their order",
         {at(1, 1, 'a'), at(2, 1, 'b'), at(1, 1, 'c'), at(2, 1, 'd'), at(1, 1, 'e')},
         "de"},
        {"ink reaching into a cell no later glyph covers shows", {at(2, 1, 'W'), at(2, 1, 'a')}, "Wa"},
        {"ink reaching into a covered cell hides", {at(2, 1, 'W'), at(2, 1, 'a'), at(3, 1, 'b')}, "ab"},
        {"ink reaching where no background lies shows", {at(2, 0, 'T'), at(2, 0, 'a')}, "Ta"},
        {"ink reaching up into a covered row hides", {at(2, 1, 'T'), at(2, 0, 'a'), at(2, 1, 'b')}, "ab"},
        {"pixels no background covers keep the background drawn there", {at(5, 1, 'a'), at(5, 1, 'b')}, " b"},
        {"pixels no background covers keep ink reaching them", {at(5, 1, 'W'), at(5, 1, 'b')}, "Wb"},
        {"a glyph between cells shows while one of them is open", {at(2.5f, 1, 'a'), at(2, 1, 'b')}, "ab"},
        {"a glyph between cells hides under both", {at(2.5f, 1, 'a'), at(2, 1, 'b'), at(3, 1, 'c')}, "bc"},
        {"a glyph between cells hides neither", {at(2, 1, 'a'), at(3, 1, 'b'), at(2.5f, 1, 'c')}, "abc"},
        {"glyphs between cells hide what they paint over together",
         {at(2, 1, 'a'), at(1.5f, 1, 'b'), at(2.5f, 1, 'c')},
         "bc"},
        {"a pile between cells shows its last glyph", {at(2.5f, 1, 'a'), at(2.5f, 1, 'b'), at(2.5f, 1, 'c')}, "c"},
        {"a glyph a fraction of a row lower leaves the top of the cell shown",
         {at(2, 1, 'a'), at(2, 1.0001f, 'b')},
         " b"},
        {"ink reaching up into the top of the cell left shown stays", {at(2, 1, 'T'), at(2, 1.0001f, 'b')}, "Tb"},
        {"ink under a later glyph at a cell is left out, the background reaching past it stays",
         {at(2.1f, 1, 'a'), at(2, 1, 'b')},
         " b"},
        {"ink under a later glyph between cells is left out", {at(2.1f, 1, 'a'), at(2.05f, 1, 'b')}, " b"},
        {"ink reaching past a later background stays", {at(2.1f, 1, 'W'), at(2, 1, 'b')}, "Wb"},
        {"ink under two later glyphs together is left out",
         {at(2.1f, 1, 'a'), at(1.8f, 1, 'b'), at(2.3f, 1.0001f, 'c')},
         " bc"},
        {"ink with a pixel left open between two later backgrounds stays",
         {at(2.1f, 1, 'a'), at(1.8f, 1, 'b'), at(2.9f, 1.0001f, 'c')},
         "abc"},
        {"a glyph partly past the window's left edge hides under the cell it reaches",
         {at(-0.5f, 1, 'a'), at(0, 1, 'b')},
         "b"},
        {"ink past the window's right edge needs no cover", {at(9, 1, 'W'), at(9, 1, 'a')}, "a"},
        {"glyphs that change no pixel are left out", {at(-5, 1, 'a'), at(nowhere, 1, 'b'), at(4, 1, 'c')}, "c"},
        {"glyphs off the grid hide only what they paint over",
         {at(4, 1, 'a'), at(4, -1, 'b'), at(4, 2, 'c'), at(10, 1, 'd')},
         "abc"},
    };
    for (const auto& frame : cases) {
        EXPECT_EQ(shown(frame.glyphs), frame.shown) << frame.frame;
    }
}

// A pile however deep shows one glyph a cell, where backgrounds cover the cells whole.
TEST(VisibleGlyphs, APileOfPicturesShowsItsTopPicture) {
    std::vector<qm::Canvas::Glyph> pile;
    for (int picture = 0; picture < 300; ++picture) {
        for (int row = 0; row < 2; ++row) {
            for (int column = 6; column < 10; ++column) {
                pile.push_back(
                    at(static_cast<float>(column), static_cast<float>(row), static_cast<char>('a' + picture % 26)));
            }
        }
    }
    EXPECT_EQ(shown(pile), std::string(8, static_cast<char>('a' + 299 % 26)));
}

} // namespace
