#include <quillmote/DisplayManager.hpp>

#include "Platform.hpp"
#include "WindowSystem.hpp"
#include <quillmote/LogManager.hpp>
#include <quillmote/WorldManager.hpp>

#include <cstdio>

namespace qm {

const char* const FontFileName = "qm-font.ttf";
const char* const WindowTitle = "Title - Quillmote";

namespace {

constexpr Rgba ColorTable[] = {
    {0, 0, 0, 255},   {255, 0, 0, 255},   {0, 255, 0, 255},   {255, 255, 0, 255},
    {0, 0, 255, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}, {255, 255, 255, 255},
};

std::string noWindowSystemLine(WindowSystemChoice choice) {
    switch (choice) {
    case WindowSystemChoice::Window:
        return (whyNotOpened().empty() ? std::string("No X display answers") : whyNotOpened()) +
               ": the window asked for cannot be opened";
    case WindowSystemChoice::Terminal:
        return "Standard input and output are not a terminal: the terminal asked for cannot be used";
    default:
        return "Needs an X display or a terminal: no X display answers and standard input and output are not a "
               "terminal";
    }
}

} // namespace

Rgba rgbaOf(Color color) {
    const auto index = static_cast<std::int32_t>(color);
    return index >= 0 && index < 8 ? ColorTable[index] : ColorTable[static_cast<int>(Color::White)];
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

bool DisplayManager::hasWindow() const {
    return platformWindow() != nullptr;
}

unsigned DisplayManager::glyphSize() const {
    const float smaller = cellHeight() > cellWidth() ? cellWidth() : cellHeight();
    return static_cast<unsigned>(2.0f * smaller);
}

int DisplayManager::drawGlyph(Vec2 position, char character, Color color) {
    const BoundingBox view = WorldManager::instance().getViewport();
    const Vec2 relative{position.x - view.corner.x, position.y - view.corner.y};
    frames[drawing].record(relative, character, color);
    // A position that is not a finite number has no cell to draw in.
    return hasWindow() && isFinite(relative) ? 0 : -1;
}

int DisplayManager::drawRow(Vec2 origin, int firstColumn, std::string_view characters, Color color) {
    const BoundingBox view = WorldManager::instance().getViewport();
    const float y = origin.y - view.corner.y;
    Canvas& frame = frames[drawing];
    bool finite = true;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const Vec2 relative{origin.x + static_cast<float>(firstColumn + static_cast<int>(i)) - view.corner.x, y};
        frame.record(relative, characters[i], color);
        finite = finite && isFinite(relative);
    }
    return hasWindow() && finite ? 0 : -1;
}

int DisplayManager::drawText(Vec2 position, const std::string& text, Color color) {
    const auto length = static_cast<std::int32_t>(text.size());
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
