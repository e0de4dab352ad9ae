// Turns the character-cell world into the frame being drawn, and hands each finished frame to the window.
#pragma once

#include "Canvas.hpp"
#include "Common.hpp"
#include "Manager.hpp"
#include "Settings.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// The fill colour of a glyph of the given colour, opaque; a named colour's is its own.
Rgba rgbaOf(Rgb color);

class DisplayManager : public Manager {
public:
    static DisplayManager& instance();

    // Opens the window and its font; -1 (window open, not started) when the font cannot be opened, and -1 with
    // no window when no window systems are in use or none of those chosen can open.
    int start() override;
    // True after a start that found window systems in use but none of those chosen able to open: it has said so
    // on standard error and in the log, and the program cannot be shown.
    bool lacksWindowSystem() const { return windowSystemMissing; }

    // For the window opened by the next start; a window already open keeps its own.
    void setWindowTitle(const std::string& title) { windowTitle = title; }
    void setFontFile(const std::string& fileName) { fontFile = fileName; }
    void setWindowSystem(WindowSystemChoice choice) { windowSystem = choice; }
    // The cells and their size from now on, each side kept to its limits; frames of another size start again empty.
    void setGrid(const GridSettings& grid);

    // Lands in the frame being drawn, window or not; -1 while there is no window, or at a position that is not a
    // finite number. A char is the character it always was (codePointOf).
    int drawGlyph(Vec2 position, char character, Rgb color);
    int drawGlyph(Vec2 position, char32_t character, Rgb color);
    // The characters side by side, the i-th at `firstColumn + i` cells right of the origin: the same glyphs as
    // drawing each so, for a fraction of the cost. Sprites and texts draw their rows this way. A text is UTF-8:
    // one cell a code point, and one replacement character for each stretch of bytes that is not UTF-8.
    int drawRow(Vec2 origin, int firstColumn, std::string_view characters, Rgb color);
    int drawRow(Vec2 origin, int firstColumn, std::u32string_view characters, Rgb color);
    // Centred on the position, by its code points; always 0.
    int drawText(Vec2 position, const std::string& text, Rgb color);
    // Shows the frame drawn so far when there is a window, and starts the next frame empty.
    void presentFrame();

    bool hasWindow() const;

    int cellsWide() const { return widthCells; }
    int cellsHigh() const { return heightCells; }
    int pixelsWide() const { return widthPixels; }
    int pixelsHigh() const { return heightPixels; }
    float cellWidth() const { return static_cast<float>(widthPixels) / static_cast<float>(widthCells); }
    float cellHeight() const { return static_cast<float>(heightPixels) / static_cast<float>(heightCells); }
    Vec2 pixelsToCells(Vec2 pixels) const { return {pixels.x / cellWidth(), pixels.y / cellHeight()}; }
    Vec2 cellsToPixels(Vec2 cells) const { return {cells.x * cellWidth(), cells.y * cellHeight()}; }
    // As the grid chose, or else twice the smaller cell side, truncated: 25 for the standard window.
    unsigned glyphSize() const;

    // What has been drawn since the last presented frame.
    const Canvas& canvas() const { return frames[drawing]; }
    // The frame presented last.
    const Canvas& presentedCanvas() const { return frames[1 - drawing]; }

private:
    DisplayManager() = default;

    template <typename TextLeft, typename NextCodePoint>
    int recordRow(Vec2 origin, int firstColumn, TextLeft textLeft, NextCodePoint next, Rgb color);

    std::string windowTitle = WindowTitle;
    std::string fontFile = FontFileName;
    WindowSystemChoice windowSystem = WindowSystemChoice::Automatic;
    bool windowSystemMissing = false;
    std::int32_t widthPixels = 1024;
    std::int32_t heightPixels = 768;
    std::int32_t widthCells = 80;
    std::int32_t heightCells = 24;
    std::uint32_t chosenGlyphSize = 0; // 0: from the cell's size
    Canvas frames[2];
    int drawing = 0;
};

} // namespace qm
