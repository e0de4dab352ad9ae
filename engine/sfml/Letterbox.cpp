/*
 * Fits the picture to the window side that limits it, derives the other side from the aspect, and
 * centres the result once in the constructor. The lookups then run the scaling backwards from a
 * window pixel to a picture pixel, differing only in what they do outside the picture's place.
 */
#include "Letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

int atLeastOne(int pixels) {
    return std::max(pixels, 1);
}

// a * b / c rounded to the nearest whole number, in 64 bits so that no window size overflows it.
int scaled(int a, int b, int c) {
    // Adding half the divisor before dividing rounds halves up: 7 * 1 / 2 gives (14 + 2) / 4 = 4.
    // This holds for operands that are not negative, as the sides clamped to at least one are.
    const long long product = static_cast<long long>(a) * b;
    return static_cast<int>((2 * product + c) / (2 * static_cast<long long>(c)));
}

} // namespace

Letterbox::Letterbox(int windowWide, int windowHigh, int pictureWide, int pictureHigh)
    : windowWidth(atLeastOne(windowWide)), windowHeight(atLeastOne(windowHigh)), pictureWidth(atLeastOne(pictureWide)),
      pictureHeight(atLeastOne(pictureHigh)) {
    // The window is narrower than the picture's aspect when width / height < picture width / picture height.
    const bool narrower =
        static_cast<long long>(windowWidth) * pictureHeight <= static_cast<long long>(windowHeight) * pictureWidth;
    // A 1000x600 window with an 800x600 picture is not narrower, so the place is 800 wide and 600
    // high, and starts at column 100.
    placeWidth = narrower ? windowWidth : atLeastOne(scaled(windowHeight, pictureWidth, pictureHeight));
    placeHeight = narrower ? atLeastOne(scaled(windowWidth, pictureHeight, pictureWidth)) : windowHeight;
    // An odd remainder leaves the extra pixel on the right, or at the bottom for the rows.
    placeLeft = (windowWidth - placeWidth) / 2;
    placeTop = (windowHeight - placeHeight) / 2;
}

bool Letterbox::isOneToOne() const {
    return windowWidth == pictureWidth && windowHeight == pictureHeight;
}

bool Letterbox::scalesByWholePixels() const {
    // A shrunk picture fails here, since its place is smaller than the picture and leaves a
    // remainder.
    return placeWidth % pictureWidth == 0 && placeHeight % pictureHeight == 0 &&
           placeWidth / pictureWidth == placeHeight / pictureHeight;
}

std::optional<Vec2> Letterbox::pictureAt(Vec2 windowPixel) const {
    const float x = std::floor(windowPixel.x);
    const float y = std::floor(windowPixel.y);
    // Written as a negated test so that a NaN coordinate, which fails each comparison, counts as
    // outside.
    if (!(x >= static_cast<float>(placeLeft) && x < static_cast<float>(placeLeft + placeWidth) &&
          y >= static_cast<float>(placeTop) && y < static_cast<float>(placeTop + placeHeight))) {
        return std::nullopt;
    }
    return pictureAtInside(x, y);
}

Vec2 Letterbox::nearestPictureAt(Vec2 windowPixel) const {
    const auto nearest = [](float value, int first, int length) {
        // std::clamp cannot place a NaN, so it becomes the first pixel; infinities end up at the
        // nearer edge.
        const float inside = std::isnan(value) ? static_cast<float>(first) : std::floor(value);
        return std::clamp(inside, static_cast<float>(first), static_cast<float>(first + length - 1));
    };
    return pictureAtInside(nearest(windowPixel.x, placeLeft, placeWidth),
                           nearest(windowPixel.y, placeTop, placeHeight));
}

// The picture pixel whose area holds the window pixel's top-left corner, in whole picture pixels.
Vec2 Letterbox::pictureAtInside(float windowX, float windowY) const {
    const auto along = [](float window, int first, int length, int pictureLength) {
        const double offset = static_cast<double>(window) - first;
        // With a place 1280 wide starting at 100 and a picture 640 wide, window pixel 105 gives 5
        // * 640 / 1280 = 2.5, so picture pixel 2. The offset is at most length - 1, which keeps
        // the result below the picture's length.
        return static_cast<float>(std::floor(offset * pictureLength / length));
    };
    return {along(windowX, placeLeft, placeWidth, pictureWidth), along(windowY, placeTop, placeHeight, pictureHeight)};
}

} // namespace qm
