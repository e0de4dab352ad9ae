#include "SfmlWindow.hpp"

#include "InputTranslation.hpp"
#include "SfmlCompat.hpp"
#include <quillmote/DisplayManager.hpp>

namespace qm {

namespace {

const sf::Color OpaqueBlack(0, 0, 0, 255);

sf::Color toSfColor(Rgba rgba) {
    return sf::Color(rgba.r, rgba.g, rgba.b, rgba.a);
}

std::unique_ptr<PlatformWindow> makeSfmlWindow(const WindowRequest& request) {
    return std::make_unique<SfmlWindow>(request);
}

// Linking the SFML side in is what gives the engine its window.
const bool installed = (installWindowMaker(&makeSfmlWindow), true);

} // namespace

SfmlWindow::SfmlWindow(const WindowRequest& windowRequest)
    : request(windowRequest), window(sfml::createWindow(static_cast<unsigned>(request.widthPixels),
                                                        static_cast<unsigned>(request.heightPixels), request.title)) {
    // A new window's back buffer holds whatever was left there; the first frame starts from black like every other.
    window->clear(OpaqueBlack);
    window->setMouseCursorVisible(false);
    window->setVerticalSyncEnabled(true);
    window->setKeyRepeatEnabled(false);
    makeBatch();
}

// Without a font SFML would still paint a 2 x 2 dot from the font's empty glyph page: cells stay black.
void SfmlWindow::makeBatch() {
    const sf::Vector2f cell(request.cellSize.x, request.cellSize.y);
    batch = std::make_unique<GlyphBatch>(*window, font(), request.glyphSize,
                                         sf::Vector2f(-cell.x / 10.0f, cell.y / 5.0f), cell);
}

bool SfmlWindow::openFont(const std::string& fileName) {
    fontOpen = sfml::openFont(glyphFont, fileName);
    if (fontOpen) {
        makeBatch();
    }
    return fontOpen;
}

void SfmlWindow::drawGlyphsSinceLast(const Canvas& canvas) {
    const std::vector<Canvas::Glyph>& glyphs = canvas.glyphs();
    for (; glyphsDrawn < glyphs.size(); ++glyphsDrawn) {
        const Canvas::Glyph& glyph = glyphs[glyphsDrawn];
        const sf::Vector2f origin(glyph.position.x * request.cellSize.x, glyph.position.y * request.cellSize.y);
        batch->add(origin, glyph.character, toSfColor(rgbaOf(glyph.color)));
    }
}

void SfmlWindow::present(const Canvas& canvas) {
    drawGlyphsSinceLast(canvas);
    batch->flush();
    window->display();
    window->clear(OpaqueBlack);
    batch->targetCleared();
    glyphsDrawn = 0;
}

sf::RenderWindow& SfmlWindow::windowAfter(const Canvas& canvas) {
    drawGlyphsSinceLast(canvas);
    batch->handOverTarget();
    return *window;
}

std::optional<InputEvent> SfmlWindow::nextInputEvent() {
    while (const std::optional<sf::Event> windowEvent = sfml::nextEvent(*window)) {
        if (std::optional<InputEvent> input = translateWindowEvent(*windowEvent)) {
            return input;
        }
    }
    return std::nullopt;
}

void SfmlWindow::setKeyRepeatEnabled(bool enabled) {
    window->setKeyRepeatEnabled(enabled);
}

SfmlWindow* openSfmlWindow() {
    return dynamic_cast<SfmlWindow*>(platformWindow());
}

} // namespace qm
