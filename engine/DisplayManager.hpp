// Owns the window and turns the 80 x 24 character-cell world into pixels, one bold glyph on a black cell at a time.
#pragma once

#include "Common.hpp"
#include "FrameRecord.hpp"
#include "Manager.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace sf {
class Font;
class RenderWindow;
class Window;
}

namespace qm {

extern const char* const FontFileName;
extern const char* const WindowTitle;

struct Rgba {
    std::uint8_t r, g, b, a;
};

// The fill colour of a glyph of the given colour; values outside the table draw white.
Rgba rgbaOf(Color color);

class DisplayManager : public Manager {
public:
    static DisplayManager& instance();
    ~DisplayManager() override;

    // Opens the window and loads the font; -1 (window open, not started) when the font cannot be opened.
    int start() override;

    // -1 and nothing drawn while there is no window, or at a position that is not a finite number.
    int drawGlyph(Vec2 position, char character, Color color);
    // Centred on the position; always 0.
    int drawText(Vec2 position, const std::string& text, Color color);
    // Shows the frame drawn so far and clears the back buffer to black.
    void presentFrame();

    // The window with every glyph drawn so far in it (glyphs reach it in batches), so that whatever is then drawn
    // into it or read from it comes after them.
    sf::RenderWindow* renderWindow() const;
    // The same window for its input events and settings only: nothing is drawn into it or read back from it this
    // way, so glyphs on their way to it may stay queued.
    sf::Window* inputWindow() const;
    // The font glyphs are drawn with, absent until it has been opened.
    const sf::Font* glyphFont() const;

    int cellsWide() const { return widthCells; }
    int cellsHigh() const { return heightCells; }
    int pixelsWide() const { return widthPixels; }
    int pixelsHigh() const { return heightPixels; }
    float cellWidth() const { return static_cast<float>(widthPixels) / static_cast<float>(widthCells); }
    float cellHeight() const { return static_cast<float>(heightPixels) / static_cast<float>(heightCells); }
    Vec2 pixelsToCells(Vec2 pixels) const { return {pixels.x / cellWidth(), pixels.y / cellHeight()}; }
    Vec2 cellsToPixels(Vec2 cells) const { return {cells.x * cellWidth(), cells.y * cellHeight()}; }
    // Twice the smaller cell side, truncated: 25 for the standard window.
    unsigned glyphSize() const;

    // What has been drawn since the last presented frame.
    const FrameRecord& currentFrame() const { return frame; }

private:
    DisplayManager();

    struct Backend; // the SFML window, the font and the glyphs waiting for the window
    std::unique_ptr<Backend> backend;
    std::int32_t widthPixels = 1024;
    std::int32_t heightPixels = 768;
    std::int32_t widthCells = 80;
    std::int32_t heightCells = 24;
    FrameRecord frame;
};

} // namespace qm
