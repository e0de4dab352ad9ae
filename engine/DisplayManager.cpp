#include "DisplayManager.hpp"

#include "GlyphBatch.hpp"
#include "LogManager.hpp"
#include "Platform.hpp"
#include "SfmlCompat.hpp"
#include "WorldManager.hpp"

namespace qm {

const char* const FontFileName = "qm-font.ttf";
const char* const WindowTitle = "Title - Quillmote";

namespace {

constexpr Rgba ColorTable[] = {
    {0, 0, 0, 255},     {255, 0, 0, 255},   {0, 255, 0, 255},   {255, 255, 0, 255},
    {0, 0, 255, 255},   {255, 0, 255, 255}, {0, 255, 255, 255}, {255, 255, 255, 255},
};

sf::Color toSfColor(Rgba rgba) { return sf::Color(rgba.r, rgba.g, rgba.b, rgba.a); }

} // namespace

Rgba rgbaOf(Color color) {
    const auto index = static_cast<std::int32_t>(color);
    return index >= 0 && index < 8 ? ColorTable[index] : ColorTable[static_cast<int>(Color::White)];
}

struct DisplayManager::Backend {
    sf::Font font;
    bool fontOpen = false;
    std::unique_ptr<sf::RenderWindow> window;
    // Glyphs queued for the window; made with it.
    std::unique_ptr<GlyphBatch> batch;
};

DisplayManager::DisplayManager() : backend(std::make_unique<Backend>()) {}

DisplayManager::~DisplayManager() = default;

DisplayManager& DisplayManager::instance() {
    static DisplayManager manager;
    return manager;
}

int DisplayManager::start() {
    if (backend->window) {
        return 0;
    }
    // Before the window, so the renderer's per-frame buffers are never handed back between frames.
    keepHeapAcrossFrames();
    backend->window = sfml::createWindow(static_cast<unsigned>(widthPixels), static_cast<unsigned>(heightPixels),
                                         WindowTitle);
    // A new window's back buffer holds whatever was left there; the first frame starts from black like every other.
    backend->window->clear(sf::Color(0, 0, 0, 255));
    backend->window->setMouseCursorVisible(false);
    backend->window->setVerticalSyncEnabled(true);
    backend->window->setKeyRepeatEnabled(false);
    backend->fontOpen = sfml::openFont(backend->font, FontFileName);
    // Without a font SFML would still paint a 2 x 2 dot from the font's empty glyph page: cells stay black.
    backend->batch = std::make_unique<GlyphBatch>(*backend->window, backend->fontOpen ? &backend->font : nullptr,
                                                  glyphSize(), sf::Vector2f(-cellWidth() / 10.0f, cellHeight() / 5.0f),
                                                  sf::Vector2f(cellWidth(), cellHeight()));
    if (!backend->fontOpen) {
        LogManager::instance().writeLine("Failed to open font file");
        return -1;
    }
    return Manager::start();
}

sf::RenderWindow* DisplayManager::renderWindow() const {
    if (backend->batch) {
        backend->batch->handOverTarget();
    }
    return backend->window.get();
}

sf::Window* DisplayManager::inputWindow() const { return backend->window.get(); }

const sf::Font* DisplayManager::glyphFont() const { return backend->fontOpen ? &backend->font : nullptr; }

unsigned DisplayManager::glyphSize() const {
    const float smaller = cellHeight() > cellWidth() ? cellWidth() : cellHeight();
    return static_cast<unsigned>(2.0f * smaller);
}

int DisplayManager::drawGlyph(Vec2 position, char character, Color color) {
    const BoundingBox view = WorldManager::instance().getViewport();
    const Vec2 relative{position.x - view.corner.x, position.y - view.corner.y};
    // A position that is not a finite number has no cell: nothing is drawn or recorded, as without a window.
    if (!backend->window || !isFinite(relative)) {
        return -1;
    }
    const Vec2 pixels = cellsToPixels(relative);
    backend->batch->add({pixels.x, pixels.y}, character, toSfColor(rgbaOf(color)));
    frame.record(relative, character, color);
    return 0;
}

int DisplayManager::drawText(Vec2 position, const std::string& text, Color color) {
    const auto length = static_cast<std::int32_t>(text.size());
    const float firstColumn = position.x - static_cast<float>(length / 2);
    for (std::int32_t i = 0; i < length; ++i) {
        drawGlyph({firstColumn + static_cast<float>(i), position.y}, text[static_cast<std::size_t>(i)], color);
    }
    return 0;
}

void DisplayManager::presentFrame() {
    if (!backend->window) {
        return;
    }
    backend->batch->flush();
    backend->window->display();
    backend->window->clear(sf::Color(0, 0, 0, 255));
    backend->batch->targetCleared();
    frame.clear();
}

} // namespace qm
