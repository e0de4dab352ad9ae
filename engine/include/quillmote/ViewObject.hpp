// A heads-up value: a caption and a number at one of nine screen places, changed by view events.
#pragma once

#include "Object.hpp"

#include <cstdint>
#include <string>

namespace qm {

enum class ScreenAnchor : std::int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    CenterLeft = 3,
    Center = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

class ViewObject : public Object {
public:
    ViewObject();

    int draw() override;
    ~ViewObject() override = default;
    // A view event of its caption sets the value (0); every other event goes on to the kind-wise handlers (-1).
    int handleEvent(const Event& event) override;

    // Places the object at the anchor's screen place (outside 0 to 8: at (0, 0)) and remembers the anchor.
    void setAnchor(ScreenAnchor newAnchor);
    ScreenAnchor getAnchor() const { return anchor; }

    void setCaption(const std::string& newCaption) { caption = newCaption; }
    const std::string& getCaption() const { return caption; }
    void setValue(std::int32_t newValue) { value = newValue; }
    std::int32_t getValue() const { return value; }
    void setColor(Rgb newColor) { color = newColor; }
    Rgb getColor() const { return color; }
    // Re-applies the anchor when the flag changes, since the top and bottom rows depend on it.
    void setBordered(bool newBordered);
    bool isBordered() const { return bordered; }

protected:
    // Remembers an anchor without moving the object.
    void storeAnchor(ScreenAnchor newAnchor) { anchor = newAnchor; }

private:
    std::string caption;
    std::int32_t value = 0;
    bool bordered = true;
    Rgb color = Color::White;
    ScreenAnchor anchor = ScreenAnchor::TopCenter;
};

// The position of an anchor on a viewport of the given size.
Vec2 anchorPosition(ScreenAnchor anchor, float viewportWidth, float viewportHeight, bool bordered);

} // namespace qm
