#include "DisplayManager.hpp"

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
    // Shared by every glyph and made at the first one; each call only re-parameterises them.
    std::unique_ptr<sf::RectangleShape> background;
    std::unique_ptr<sf::Text> glyph;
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
    backend->window->setMouseCursorVisible(false);
    backend->window->setVerticalSyncEnabled(true);
    backend->window->setKeyRepeatEnabled(false);
    backend->fontOpen = sfml::openFont(backend->font, FontFileName);
    if (!backend->fontOpen) {
        LogManager::instance().writeLine("Failed to open font file");
        return -1;
    }
    return Manager::start();
}

sf::RenderWindow* DisplayManager::renderWindow() const { return backend->window.get(); }

unsigned DisplayManager::glyphSize() const {
    const float smaller = cellHeight() > cellWidth() ? cellWidth() : cellHeight();
    return static_cast<unsigned>(2.0f * smaller);
}

int DisplayManager::drawGlyph(Vec2 position, char character, Color color) {
    const BoundingBox view = WorldManager::instance().getViewport();
    const Vec2 relative{position.x - view.corner.x, position.y - view.corner.y};
    if (!backend->window) {
        return -1;
    }
    if (!backend->glyph) {
        backend->background = std::make_unique<sf::RectangleShape>();
        backend->glyph = sfml::createText(backend->font, 30);
    }
    const Vec2 pixels = cellsToPixels(relative);

    sf::RectangleShape& background = *backend->background;
    background.setSize({cellWidth(), cellHeight()});
    background.setFillColor(sf::Color(0, 0, 0, 255));
    background.setPosition({pixels.x - cellWidth() / 10.0f, pixels.y + cellHeight() / 5.0f});
    backend->window->draw(background);

    sf::Text& glyph = *backend->glyph;
    glyph.setString(sf::String(character));
    glyph.setStyle(sf::Text::Bold);
    glyph.setCharacterSize(glyphSize());
    glyph.setFillColor(toSfColor(rgbaOf(color)));
    glyph.setPosition({pixels.x, pixels.y});
    // Without a font SFML would still paint a 2 x 2 dot from the font's empty glyph page: the cell stays black.
    if (backend->fontOpen) {
        backend->window->draw(glyph);
    }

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
    backend->window->display();
    backend->window->clear(sf::Color(0, 0, 0, 255));
    frame.clear();
}

} // namespace qm
