/*
 * Shows a caption and a number at an anchored place on the screen, optionally framed. Anchor and
 * border together determine the position, which setAnchor computes from the viewport's size, while
 * draw adds the viewport's corner. View events carrying the same caption set or change the number.
 */
#include <quillmote/ViewObject.hpp>

#include <quillmote/DisplayManager.hpp>
#include <quillmote/Event.hpp>
#include <quillmote/Utf8.hpp>
#include <quillmote/WorldManager.hpp>

#include <string>

namespace qm {

// With a border, the top and bottom lines leave a row free for the dashes. In a view 80 by 24, a
// bordered TopCenter is at (40, 1) and BottomCenter at (40, 22); without a border they are at rows
// 0 and 21. The middle row, 12, is the same either way.
Vec2 anchorPosition(ScreenAnchor anchor, float width, float height, bool bordered) {
    const float border = bordered ? 0.0f : -1.0f;
    const float top = 1.0f + border;
    const float middle = height * 3.0f / 6.0f;
    const float bottom = height * 11.0f / 12.0f + border;
    switch (anchor) {
    case ScreenAnchor::TopLeft:
        return {width / 6.0f, top};
    case ScreenAnchor::TopCenter:
        return {width * 3.0f / 6.0f, top};
    case ScreenAnchor::TopRight:
        return {width * 5.0f / 6.0f, top};
    case ScreenAnchor::CenterLeft:
        return {width / 6.0f, middle};
    case ScreenAnchor::Center:
        return {width * 3.0f / 6.0f, middle};
    case ScreenAnchor::CenterRight:
        return {width * 5.0f / 6.0f, middle};
    case ScreenAnchor::BottomLeft:
        return {width * 2.0f / 12.0f, bottom};
    case ScreenAnchor::BottomCenter:
        return {width * 3.0f / 6.0f, bottom};
    case ScreenAnchor::BottomRight:
        return {width * 10.0f / 12.0f, bottom};
    }
    return {0.0f, 0.0f};
}

ViewObject::ViewObject() {
    setType("ViewObject");
    markAsScreenObject();
    setSolidity(Solidity::Intangible);
    setAnchor(ScreenAnchor::TopCenter);
}

void ViewObject::setAnchor(ScreenAnchor newAnchor) {
    // The size is read at this moment: a viewport resized later does not move the view until the
    // anchor is set again or the border changes.
    const BoundingBox view = WorldManager::instance().getViewport();
    setPosition(anchorPosition(newAnchor, view.width, view.height, bordered));
    anchor = newAnchor;
}

void ViewObject::setBordered(bool newBordered) {
    if (newBordered != bordered) {
        bordered = newBordered;
        // The border is part of the anchor's arithmetic, so the place is computed anew; a position
        // set by hand is lost here.
        setAnchor(anchor);
    }
}

int ViewObject::draw() {
    const std::string body = caption + " " + std::to_string(value);
    const std::string line = bordered ? "|" + body + "|" : body;

    // A view belongs to the screen: the display takes the viewport's corner off every glyph, so it is put back.
    const BoundingBox view = WorldManager::instance().getViewport();
    const Vec2 at{getPosition().x + view.corner.x, getPosition().y + view.corner.y};
    DisplayManager& display = DisplayManager::instance();
    display.drawText(at, line, color);
    if (bordered) {
        const std::string dashes(codePointCount(line), '-');
        display.drawText({at.x, at.y - 1.0f}, dashes, color);
        display.drawText({at.x, at.y + 1.0f}, dashes, color);
    }
    return 0;
}

// Returns 0 for a view event with this caption and -1 otherwise, whatever the base handler
// answered. With 10 shown, a relative 5 gives 15 and an absolute 5 gives 5.
int ViewObject::handleEvent(const Event& event) {
    const EventView* view = asViewEvent(event);
    if (!view || view->caption != caption) {
        // A subclass may still want its steps, keys and the other captions.
        Object::handleEvent(event);
        return -1;
    }
    // Wraps around instead of overflowing: the shown value is never clamped.
    value = view->relative ? wrappingAdd(value, view->value) : view->value;
    return 0;
}

} // namespace qm
