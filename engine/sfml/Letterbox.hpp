// Where a picture of a fixed size lies in a window of another: as large as fits with its aspect kept, centred, with
// black bars on the other two sides; and which of the picture's pixels a window pixel shows.
#pragma once

#include <quillmote/Common.hpp>

#include <optional>

namespace qm {

class Letterbox {
public:
    // A window or picture side under one pixel counts as one.
    Letterbox(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

    // The picture's place in the window, in whole window pixels.
    int left() const { return placeLeft; }
    int top() const { return placeTop; }
    int width() const { return placeWidth; }
    int height() const { return placeHeight; }
    // The picture fills the window pixel for pixel.
    bool isOneToOne() const;
    // Window pixels per picture pixel are a whole number.
    bool scalesByWholePixels() const;

    // The picture's pixel under the window pixel; none on the bars or past the window.
    std::optional<Vec2> pictureAt(Vec2 windowPixel) const;
    // The picture's pixel under the window pixel, or under the nearest window pixel that shows the picture.
    Vec2 nearestPictureAt(Vec2 windowPixel) const;

private:
    Vec2 pictureAtInside(float windowX, float windowY) const;

    int windowWidth, windowHeight;
    int pictureWidth, pictureHeight;
    int placeLeft = 0, placeTop = 0, placeWidth = 0, placeHeight = 0;
};

} // namespace qm
