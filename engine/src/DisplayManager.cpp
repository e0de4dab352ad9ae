#include <quillmote/DisplayManager.hpp>

#include "Platform.hpp"
#include "WindowSystem.hpp"
#include <quillmote/LogManager.hpp>
#include <quillmote/Utf8.hpp>
#include <quillmote/WorldManager.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace qm {

const char* const FontFileName = "qm-font.ttf";
const char* const WindowTitle = "Title - Quillmote";

namespace {

std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

// In the makers' own words where they gave them, else what is most often missing.
std::string noWindowSystemLine(WindowSystemChoice choice) {
    const WindowSystemRefusals said = windowSystemRefusals();
    const std::string window = said.window.empty() ? "no X display answers" : said.window;
    const std::string terminal = said.terminal.empty() ? "standard input and output are not a terminal" : said.terminal;
    switch (choice) {
    case WindowSystemChoice::Window:
        return capitalised(window) + ": the window asked for cannot be opened";
    case WindowSystemChoice::Terminal:
        return capitalised(terminal) + ": the terminal asked for cannot be used";
    default:
        return "Needs an X display or a terminal: " + window + " and " + terminal;
    }
}

// Enough for any grid a game can read on a screen, few enough that a frame's cells fit in memory many times over.
constexpr std::int32_t MostCellsASide = 1000;
constexpr std::int32_t MostPixelsASide = 16384;
constexpr std::uint32_t MostGlyphPixels = 1024;

std::int32_t cellsASide(std::int32_t cells) {
    return std::clamp(cells, 1, MostCellsASide);
}

// The cells at their size, rounded to whole pixels; a size that is not a positive number takes the default's.
std::int32_t pixelsASide(std::int32_t cells, float cellPixels, float defaultCellPixels) {
    const float size = std::isfinite(cellPixels) && cellPixels > 0.0f ? cellPixels : defaultCellPixels;
    const float pixels = std::round(static_cast<float>(cells) * size);
    return static_cast<std::int32_t>(std::clamp(pixels, 1.0f, static_cast<float>(MostPixelsASide)));
}

} // namespace

Rgba rgbaOf(Rgb color) {
    return {color.r, color.g, color.b, 255};
}

DisplayManager& DisplayManager::instance() {
    static DisplayManager manager;
    return manager;
}

int DisplayManager::start() {
    if (platformWindow()) {
        return 0;
    }
    // Before the window, so the renderer's per-frame buffers are never handed back between frames.
    keepHeapAcrossFrames();
    PlatformWindow* window = openPlatformWindow(
        {widthPixels, heightPixels, windowTitle, {cellWidth(), cellHeight()}, glyphSize()}, windowSystem);
    if (!window) {
        if (!windowSystemsInstalled() || windowSystem == WindowSystemChoice::None) {
            LogManager::instance().writeLine("No window system to open a window with");
            return -1;
        }
        windowSystemMissing = true;
        const std::string line = noWindowSystemLine(windowSystem);
        std::fprintf(stderr, "%s\n", line.c_str());
        LogManager::instance().writeLine("%s", line.c_str());
        return -1;
    }
    if (!window->openFont(fontFile)) {
        LogManager::instance().writeLine("Failed to open font file");
        return -1;
    }
    return Manager::start();
}

void DisplayManager::setGrid(const GridSettings& grid) {
    const GridSettings defaults;
    widthCells = cellsASide(grid.columns);
    heightCells = cellsASide(grid.rows);
    if (grid.windowWidth > 0 && grid.windowHeight > 0) {
        widthPixels = std::min(grid.windowWidth, MostPixelsASide);
        heightPixels = std::min(grid.windowHeight, MostPixelsASide);
    } else {
        widthPixels = pixelsASide(widthCells, grid.cellWidth, defaults.cellWidth);
        heightPixels = pixelsASide(heightCells, grid.cellHeight, defaults.cellHeight);
    }
    chosenGlyphSize = std::min(grid.glyphSize, MostGlyphPixels);
    if (frames[0].columns() != widthCells || frames[0].rows() != heightCells) {
        for (Canvas& frame : frames) {
            frame = Canvas(widthCells, heightCells);
        }
    }
}

bool DisplayManager::hasWindow() const {
    return platformWindow() != nullptr;
}

unsigned DisplayManager::glyphSize() const {
    if (chosenGlyphSize > 0) {
        return chosenGlyphSize;
    }
    const float smaller = cellHeight() > cellWidth() ? cellWidth() : cellHeight();
    return static_cast<unsigned>(2.0f * smaller);
}

int DisplayManager::drawGlyph(Vec2 position, char character, Rgb color) {
    return drawGlyph(position, codePointOf(character), color);
}

int DisplayManager::drawGlyph(Vec2 position, char32_t character, Rgb color) {
    const BoundingBox view = WorldManager::instance().getViewport();
    const Vec2 relative{position.x - view.corner.x, position.y - view.corner.y};
    frames[drawing].record(relative, character, color);
    // A position that is not a finite number has no cell to draw in.
    return hasWindow() && isFinite(relative) ? 0 : -1;
}

// Code points one after another, the text's next one each time `next` is called, until `textLeft` says the text
// has ended: a UTF-8 text and a string of code points draw their rows alike.
template <typename TextLeft, typename NextCodePoint>
int DisplayManager::recordRow(Vec2 origin, int firstColumn, TextLeft textLeft, NextCodePoint next, Rgb color) {
    const BoundingBox view = WorldManager::instance().getViewport();
    const float y = origin.y - view.corner.y;
    Canvas& frame = frames[drawing];
    bool finite = true;
    for (std::size_t i = 0; textLeft(); ++i) {
        const Vec2 relative{origin.x + static_cast<float>(firstColumn + static_cast<int>(i)) - view.corner.x, y};
        frame.record(relative, next(), color);
        finite = finite && isFinite(relative);
    }
    return hasWindow() && finite ? 0 : -1;
}

int DisplayManager::drawRow(Vec2 origin, int firstColumn, std::string_view characters, Rgb color) {
    std::size_t at = 0;
    // ASCII, which nearly every text is, without a call a character.
    const auto next = [&characters, &at]() -> char32_t {
        const auto byte = static_cast<unsigned char>(characters[at]);
        if (byte < 0x80) {
            ++at;
            return byte;
        }
        return decodeUtf8(characters, at);
    };
    return recordRow(
        origin, firstColumn, [&characters, &at] { return at < characters.size(); }, next, color);
}

int DisplayManager::drawRow(Vec2 origin, int firstColumn, std::u32string_view characters, Rgb color) {
    std::size_t at = 0;
    return recordRow(
        origin, firstColumn, [&characters, &at] { return at < characters.size(); },
        [&characters, &at] { return characters[at++]; }, color);
}

int DisplayManager::drawText(Vec2 position, const std::string& text, Rgb color) {
    const auto length = static_cast<std::int32_t>(codePointCount(text));
    drawRow({position.x - static_cast<float>(length / 2), position.y}, 0, text, color);
    return 0;
}

void DisplayManager::presentFrame() {
    if (PlatformWindow* window = platformWindow()) {
        window->present(frames[drawing]);
    }
    drawing = 1 - drawing;
    frames[drawing].clear();
}

} // namespace qm
