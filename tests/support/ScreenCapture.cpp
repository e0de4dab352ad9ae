/*
 * Copies the window's back buffer into an image and answers questions about its pixels. A capture
 * is taken either from the canvas drawn so far or while a frame is being presented, and it keeps
 * its own picture, which later drawing does not change. The counts go through countWhere, which
 * clips the area to the picture first, whereas reading a single pixel checks nothing.
 */
#include "ScreenCapture.hpp"

#include "SfmlTestCompat.hpp"
#include "SfmlWindowProbe.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A pixel belongs to a filled shape when its centre lies inside it, the shape's right and bottom edges excluded.
int firstPixelFrom(float edge) {
    // Pixel n has its centre at n + 0.5, so an edge at 10.5 gives 10 and one at 10.6 gives 11. For
    // a right or bottom edge the result is the first pixel outside, the end of a half-open range.
    return static_cast<int>(std::ceil(edge - 0.5f));
}

} // namespace

PixelRect cellBackgroundPixels(const qm::DisplayManager& display, int column, int row) {
    const qm::Vec2 origin = display.cellsToPixels({static_cast<float>(column), static_cast<float>(row)});
    const float left = origin.x - display.cellWidth() / 10.0f;
    const float top = origin.y + display.cellHeight() / 5.0f;
    return {firstPixelFrom(left), firstPixelFrom(top), firstPixelFrom(left + display.cellWidth()),
            firstPixelFrom(top + display.cellHeight())};
}

ScreenCapture::ScreenCapture(const qm::DisplayManager& display)
    : image(qm::sfml::copyBackBuffer(qm::SfmlWindowProbe(*qm::openSfmlWindow()).windowAfter(display.canvas()))) {}

ScreenCapture ScreenCapture::ofFrameShown(qm::DisplayManager& display) {
    qm::SfmlWindowProbe window(*qm::openSfmlWindow());
    std::optional<sf::Image> shown;
    window.watchFramesShown([&shown](const sf::RenderWindow& drawn) { shown = qm::sfml::copyBackBuffer(drawn); });
    display.presentFrame();
    // The watcher refers to the local picture above, so it is taken off before that goes away.
    window.watchFramesShown(nullptr);
    return ScreenCapture(std::move(*shown));
}

int ScreenCapture::width() const {
    return static_cast<int>(image.getSize().x);
}

int ScreenCapture::height() const {
    return static_cast<int>(image.getSize().y);
}

qm::Rgba ScreenCapture::at(int x, int y) const {
    // Four bytes a pixel, row after row: in a picture 800 wide, (2, 1) starts at byte 4 * (800 +
    // 2) = 3208.
    const std::uint8_t* pixel = image.getPixelsPtr() + 4 * (static_cast<std::size_t>(y) * image.getSize().x + x);
    return {pixel[0], pixel[1], pixel[2], 255};
}

PixelRect ScreenCapture::onScreen(const PixelRect& area) const {
    // An area wholly off the screen comes out with an end at or before its start, so loops over it
    // count nothing.
    return {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width()),
            std::min(area.bottom, height())};
}

int ScreenCapture::countNonBlack(const PixelRect& area) const {
    return countWhere(area, [](qm::Rgba pixel) { return pixel.r != 0 || pixel.g != 0 || pixel.b != 0; });
}

int ScreenCapture::countNonBlackOutside(const PixelRect& area) const {
    return countNonBlack({0, 0, width(), height()}) - countNonBlack(area);
}

int ScreenCapture::countExactly(const PixelRect& area, qm::Rgba color) const {
    return countWhere(
        area, [color](qm::Rgba pixel) { return pixel.r == color.r && pixel.g == color.g && pixel.b == color.b; });
}

PixelDifference ScreenCapture::differenceFrom(const ScreenCapture& other) const {
    PixelDifference difference;
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            const qm::Rgba here = at(x, y);
            const qm::Rgba there = other.at(x, y);
            if (here.r == there.r && here.g == there.g && here.b == there.b) {
                continue;
            }
            // The first difference is stored with its place and colours and a count of 1; later
            // ones only raise the count.
            if (difference.count++ == 0) {
                difference = {1, x, y, here, there};
            }
        }
    }
    return difference;
}
