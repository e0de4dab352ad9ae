/*
 * Compares the glyphs of two frames tile by tile and plans the least repainting that turns the
 * shown frame into the new one. Taking in a frame clips each glyph's reach to the window, then
 * builds one flat list of glyph indexes, tile after tile, with a table of where each tile's part
 * starts. Comparing walks the same tile's part in both frames, and planning gathers the glyphs
 * that reach each changed box. All of it leans on one order: an index is a place in drawing order,
 * and indexes rise within each tile.
 */
#include "FrameTiles.hpp"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace qm {

namespace {

using Box = FrameTiles::Box;

bool isEmpty(const Box& box) {
    return box.left >= box.right || box.top >= box.bottom;
}

bool overlaps(const Box& one, const Box& other) {
    return one.left < other.right && other.left < one.right && one.top < other.bottom && other.top < one.bottom;
}

Box joined(const Box& one, const Box& other) {
    return {std::min(one.left, other.left), std::min(one.top, other.top), std::max(one.right, other.right),
            std::max(one.bottom, other.bottom)};
}

// Boxes that do not meet give one whose edges have crossed, which isEmpty catches.
Box clipped(const Box& box, const Box& to) {
    return {std::max(box.left, to.left), std::max(box.top, to.top), std::min(box.right, to.right),
            std::min(box.bottom, to.bottom)};
}

template <typename Compact> Box boxOf(const Compact& reach) {
    return {reach.left, reach.top, reach.right, reach.bottom};
}

// Bit for bit, so that no two positions that could land differently are taken for the same.
bool sameBits(float one, float other) {
    // So 0.0 and -0.0 count as different, while a NaN matches a NaN of the same bits.
    return std::memcmp(&one, &other, sizeof one) == 0;
}

} // namespace

// Divisions round up: 1000 pixels in tiles of 64 make 16 columns, the last 40 wide. The extra
// entry in tileStarts lets the last tile read its end like the others, and the zeros make a frame
// without glyphs valid to compare.
FrameTiles::FrameTiles(int windowWidth, int windowHeight, int widthOfTile, int heightOfTile)
    : width(windowWidth), height(windowHeight), tileWidth(widthOfTile), tileHeight(heightOfTile),
      columns((windowWidth + widthOfTile - 1) / widthOfTile), rows((windowHeight + heightOfTile - 1) / heightOfTile),
      tileStarts(static_cast<std::size_t>(tileCount()) + 1, 0) {}

void FrameTiles::assign(const std::vector<Canvas::Glyph>& glyphs, const ReachOf& reachOf) {
    frameGlyphs = glyphs;
    glyphReaches.clear();
    for (std::size_t glyph = 0; glyph < glyphs.size(); ++glyph) {
        glyphReaches.push_back(inWindow(reachOf(glyph)));
    }
    listGlyphsByTile();
}

FrameTiles::Reach FrameTiles::inWindow(const std::optional<Box>& reach) const {
    const Box box = reach ? clipped(*reach, {0, 0, width, height}) : Box{0, 0, 0, 0};
    // Replaced by zeros before narrowing: a crossed box may hold a negative edge, and -5 would
    // wrap to 65531 and pass for a real reach.
    if (isEmpty(box)) {
        return {0, 0, 0, 0};
    }
    const auto narrow = [](int pixel) { return static_cast<std::uint16_t>(pixel); };
    return {narrow(box.left), narrow(box.top), narrow(box.right), narrow(box.bottom)};
}

// The reach must lie inside the window and not be empty. Right and bottom are exclusive, hence the
// -1: a reach from 0 to 64 stays in the first tile of 64. An empty one at 0 would still visit tile
// 0, as -1 / 64 is 0.
template <typename Visit> void FrameTiles::forEachTile(const Box& reach, Visit visit) const {
    for (int row = reach.top / tileHeight; row <= (reach.bottom - 1) / tileHeight; ++row) {
        for (int column = reach.left / tileWidth; column <= (reach.right - 1) / tileWidth; ++column) {
            visit(static_cast<std::size_t>(row * columns + column));
        }
    }
}

// Counted first, then filled: filling moves each tile's start up to the next one's, and the last step moves them
// back.
void FrameTiles::listGlyphsByTile() {
    std::vector<std::uint32_t>& starts = tileStarts;
    starts.assign(static_cast<std::size_t>(tileCount()) + 1, 0);
    for (const Reach& reach : glyphReaches) {
        if (!isEmpty(boxOf(reach))) {
            // Counted one slot late, so that the running sum leaves in each slot the total of the
            // tiles before it: counts 2, 0, 3 become starts 0, 2, 2, 5.
            forEachTile(boxOf(reach), [&starts](std::size_t tile) { ++starts[tile + 1]; });
        }
    }
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    tileGlyphs.resize(starts.back());
    // Going through the glyphs by rising index is what keeps each tile's list in drawing order.
    for (std::uint32_t index = 0; index < glyphReaches.size(); ++index) {
        const Box reach = boxOf(glyphReaches[index]);
        if (!isEmpty(reach)) {
            forEachTile(reach, [&](std::size_t tile) { tileGlyphs[starts[tile]++] = index; });
        }
    }
    // Filling has turned 0, 2, 2, 5 into 2, 2, 5, 5; moving up one slot and zeroing the first
    // restores it. The copy runs backward because source and target overlap.
    std::copy_backward(starts.begin(), starts.end() - 1, starts.end());
    starts.front() = 0;
}

Box FrameTiles::tileBox(int column, int row) const {
    return {column * tileWidth, row * tileHeight, std::min((column + 1) * tileWidth, width),
            std::min((row + 1) * tileHeight, height)};
}

FrameTiles::Range FrameTiles::tile(int column, int row) const {
    const auto index = static_cast<std::size_t>(row * columns + column);
    return {tileStarts[index], tileStarts[index + 1]};
}

// An unchanged tile ends a run, and each change is clipped to its tile, so the boxes returned
// never overlap.
std::vector<Box> FrameTiles::changedAreas(const FrameTiles& shown) const {
    if (shown.width != width || shown.height != height || shown.tileWidth != tileWidth ||
        shown.tileHeight != tileHeight) {
        return {Box{0, 0, width, height}};
    }
    std::vector<Box> areas;
    for (int row = 0; row < rows; ++row) {
        std::optional<Box> run;
        for (int column = 0; column < columns; ++column) {
            const std::optional<Box> change = changeWithin(shown, column, row);
            if (change) {
                run = run ? joined(*run, *change) : *change;
            } else if (run) {
                areas.push_back(*run);
                run.reset();
            }
        }
        if (run) {
            areas.push_back(*run);
        }
    }
    return areas;
}

// Outside what the glyphs between the common beginning and the common end of the two tiles' lists can paint, the same
// glyphs paint every pixel of the tile in the same order.
std::optional<Box> FrameTiles::changeWithin(const FrameTiles& shown, int column, int row) const {
    const Range now = tile(column, row);
    const Range before = shown.tile(column, row);
    std::uint32_t same = 0;
    while (now.begin + same < now.end && before.begin + same < before.end &&
           sameGlyph(tileGlyphs[now.begin + same], shown, shown.tileGlyphs[before.begin + same])) {
        ++same;
    }
    if (now.begin + same == now.end && before.begin + same == before.end) {
        return std::nullopt;
    }
    // The common end may not reach back into the common beginning. With A now and A, A before, the
    // beginning takes one A and the end none, leaving one A as the difference; otherwise the spans
    // below would run backwards.
    std::uint32_t sameEnd = 0;
    while (now.end - sameEnd > now.begin + same && before.end - sameEnd > before.begin + same &&
           sameGlyph(tileGlyphs[now.end - sameEnd - 1], shown, shown.tileGlyphs[before.end - sameEnd - 1])) {
        ++sameEnd;
    }
    // Both frames count: the old glyphs' pixels must be painted over, the new ones' painted.
    std::optional<Box> change;
    extendByReaches(change, tileGlyphs.data() + now.begin + same, tileGlyphs.data() + now.end - sameEnd);
    shown.extendByReaches(change, shown.tileGlyphs.data() + before.begin + same,
                          shown.tileGlyphs.data() + before.end - sameEnd);
    // At least one differing glyph is left on one side, so there is a box here, and it meets the
    // tile because its glyphs are listed there.
    return clipped(*change, tileBox(column, row));
}

bool FrameTiles::sameGlyph(std::uint32_t index, const FrameTiles& shown, std::uint32_t shownIndex) const {
    return same(frameGlyphs[index], shown.frameGlyphs[shownIndex]);
}

// Reaches are not compared, so both frames need theirs measured the same way.
bool FrameTiles::same(const Canvas::Glyph& glyph, const Canvas::Glyph& other) {
    return glyph.character == other.character && glyph.color == other.color &&
           sameBits(glyph.position.x, other.position.x) && sameBits(glyph.position.y, other.position.y);
}

bool FrameTiles::sameGlyphs(const std::vector<Canvas::Glyph>& glyphs, const std::vector<Canvas::Glyph>& others) {
    return std::equal(glyphs.begin(), glyphs.end(), others.begin(), others.end(), same);
}

// Takes only glyphs listed in a tile: the all-zero reach of an unlisted one would stretch the box
// to the window's corner.
void FrameTiles::extendByReaches(std::optional<Box>& area, const std::uint32_t* first,
                                 const std::uint32_t* last) const {
    for (; first != last; ++first) {
        const Box reach = boxOf(glyphReaches[*first]);
        area = area ? joined(*area, reach) : reach;
    }
}

// A glyph reaching several areas counts once for each, which is how the total can pass the frame's
// own. On false the plan stops partway and is not to be drawn from. An area may have no glyphs,
// where old ones only vanished.
bool FrameTiles::planRedraws(const FrameTiles& shown, RedrawPlan& plan) const {
    plan.areas = changedAreas(shown);
    plan.glyphs.clear();
    plan.glyphsEnd.clear();
    for (const Box& area : plan.areas) {
        addGlyphsReaching(area, plan.glyphs);
        plan.glyphsEnd.push_back(plan.glyphs.size());
        if (plan.glyphs.size() > frameGlyphs.size()) {
            return false;
        }
    }
    return true;
}

void FrameTiles::addGlyphsReaching(const Box& area, std::vector<std::uint32_t>& glyphs) const {
    const Box inWindow = clipped(area, {0, 0, width, height});
    if (isEmpty(inWindow)) {
        return;
    }
    // An offset rather than an iterator, since appending may move the vector's storage; what
    // earlier areas added before it stays untouched.
    const auto first = static_cast<std::ptrdiff_t>(glyphs.size());
    for (int row = inWindow.top / tileHeight; row <= (inWindow.bottom - 1) / tileHeight; ++row) {
        for (int column = inWindow.left / tileWidth; column <= (inWindow.right - 1) / tileWidth; ++column) {
            const Range inTile = tile(column, row);
            for (std::uint32_t at = inTile.begin; at < inTile.end; ++at) {
                if (overlaps(boxOf(glyphReaches[tileGlyphs[at]]), inWindow)) {
                    glyphs.push_back(tileGlyphs[at]);
                }
            }
        }
    }
    // A glyph spanning tiles is found once in each: 3, 7, 5, 7 becomes 3, 5, 7, in drawing order
    // again.
    std::sort(glyphs.begin() + first, glyphs.end());
    glyphs.erase(std::unique(glyphs.begin() + first, glyphs.end()), glyphs.end());
}

} // namespace qm
