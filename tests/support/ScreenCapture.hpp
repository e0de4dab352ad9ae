// Reads back the display's pixels, drawn so far or shown, so tests can look at real pixels.
#pragma once

#include <quillmote/DisplayManager.hpp>

#include <SFML/Graphics/Image.hpp>

#include <utility>

// A half-open block of pixels: columns [left, right), rows [top, bottom).
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// How two captures of the same size differ: the number of pixels whose colour differs, and the first of them.
struct PixelDifference {
    int count = 0;
    int x = -1;
    int y = -1;
    qm::Rgba here{};
    qm::Rgba there{};
};

// The pixels a cell's background rectangle paints: those whose centres fall inside it.
PixelRect cellBackgroundPixels(const qm::DisplayManager& display, int column, int row);

class ScreenCapture {
public:
    // What the display has drawn since its last presented frame; the display must have a window.
    explicit ScreenCapture(const qm::DisplayManager& display);
    // Presents the frame drawn so far, as the game does, and keeps the picture shown: the back buffer right before
    // the window shows it.
    static ScreenCapture ofFrameShown(qm::DisplayManager& display);

    int width() const;
    int height() const;
    // Red, green and blue as drawn; the back buffer's alpha is not part of what is shown.
    qm::Rgba at(int x, int y) const;

    // Pixels of the area, clipped to the screen, for which the predicate on their colour holds.
    template <typename Predicate> int countWhere(const PixelRect& area, Predicate predicate) const {
        const PixelRect visible = onScreen(area);
        int count = 0;
        for (int y = visible.top; y < visible.bottom; ++y) {
            for (int x = visible.left; x < visible.right; ++x) {
                count += predicate(at(x, y)) ? 1 : 0;
            }
        }
        return count;
    }
    int countNonBlack(const PixelRect& area) const;
    int countNonBlackOutside(const PixelRect& area) const;
    // Pixels in the area that are exactly the colour, alpha aside.
    int countExactly(const PixelRect& area, qm::Rgba color) const;

    // Compared with another capture of the same size, pixel by pixel, row by row.
    PixelDifference differenceFrom(const ScreenCapture& other) const;

    // The part of the area that lies on the screen.
    PixelRect onScreen(const PixelRect& area) const;

private:
    explicit ScreenCapture(sf::Image picture) : image(std::move(picture)) {}

    sf::Image image;
};
