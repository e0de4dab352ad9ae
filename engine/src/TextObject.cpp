/*
 * Draws one line of text at a fixed screen cell, with an optional frame of bars and dashes around
 * it. The position stays in screen cells, and draw works out the first column from the alignment
 * and adds the viewport's corner each time.
 */
#include <quillmote/TextObject.hpp>

#include <quillmote/DisplayManager.hpp>
#include <quillmote/Utf8.hpp>
#include <quillmote/WorldManager.hpp>

namespace qm {

namespace {

// For cell 10 and length 5, Center starts at 8 and Right at 6, so that the last character falls on
// 10.
float firstColumn(float cell, std::size_t length, TextAlign align) {
    const auto cells = static_cast<std::int32_t>(length);
    switch (align) {
    case TextAlign::Center:
        return cell - static_cast<float>(cells / 2);
    case TextAlign::Right:
        return cell - static_cast<float>(cells - 1);
    case TextAlign::Left:
        break;
    }
    return cell;
}

} // namespace

TextObject::TextObject(const std::string& shown, Vec2 cell, TextAlign textAlign, Rgb textColor)
    : text(shown), align(textAlign), color(textColor) {
    setType("TextObject");
    markAsScreenObject();
    setSolidity(Solidity::Intangible);
    setPosition(cell);
}

// The display draws relative to the viewport's corner, so a place on the screen is that corner further on.
int TextObject::draw() {
    const std::string line = bordered ? "|" + text + "|" : text;
    const BoundingBox view = WorldManager::instance().getViewport();
    // Counted in code points with the bars included, so accented text stays aligned and the dashes
    // span the whole line.
    const std::size_t cells = codePointCount(line);
    const Vec2 start{firstColumn(getPosition().x, cells, align) + view.corner.x, getPosition().y + view.corner.y};
    DisplayManager& display = DisplayManager::instance();
    display.drawRow(start, 0, line, color);
    if (bordered) {
        const std::string dashes(cells, '-');
        display.drawRow({start.x, start.y - 1.0f}, 0, dashes, color);
        display.drawRow({start.x, start.y + 1.0f}, 0, dashes, color);
    }
    return 0;
}

} // namespace qm
