#include "SfmlWindow.hpp"

#include "InputTranslation.hpp"
#include "Platform.hpp"
#include "SfmlCompat.hpp"
#include <quillmote/DisplayManager.hpp>

namespace qm {

namespace {

const sf::Color OpaqueBlack(0, 0, 0, 255);

// Changes are looked for in tiles of this many pixels; see DisplayBench for what finer and coarser ones cost.
constexpr int TileWidth = 128;
constexpr int TileHeight = 32;
// A frame piled deeper than this many glyphs a cell, on average, is drawn whole and not kept: each of the three frames
// kept costs some 34 bytes a glyph, and only piles of game-over pictures come near.
constexpr std::size_t MostGlyphsKeptPerCell = 64;

// Font files run to a few megabytes at most; a larger file counts as no font.
constexpr std::size_t MostFontBytes = 64 * 1024 * 1024;

bool inksEveryPrintable(const sf::Font& font, unsigned characterSize) {
    for (char32_t codePoint = U'!'; codePoint <= U'~'; ++codePoint) {
        const sf::Vector2f ink = sfml::sizeOf(font.getGlyph(codePoint, characterSize, true).bounds);
        if (ink.x <= 0.0f || ink.y <= 0.0f) {
            return false;
        }
    }
    return true;
}

sf::Color toSfColor(Rgba rgba) {
    return sf::Color(rgba.r, rgba.g, rgba.b, rgba.a);
}

FrameTiles tilesOf(const WindowRequest& request, int width = TileWidth, int height = TileHeight) {
    return FrameTiles(request.widthPixels, request.heightPixels, width, height);
}

int cellsAcross(const WindowRequest& request) {
    return static_cast<int>(static_cast<float>(request.widthPixels) / request.cellSize.x);
}

int cellsDown(const WindowRequest& request) {
    return static_cast<int>(static_cast<float>(request.heightPixels) / request.cellSize.y);
}

std::size_t mostGlyphsKept(const WindowRequest& request) {
    return MostGlyphsKeptPerCell * static_cast<std::size_t>(cellsAcross(request) * cellsDown(request));
}

} // namespace

std::unique_ptr<SfmlWindow> SfmlWindow::open(const WindowRequest& request) {
    std::unique_ptr<sf::RenderWindow> window = sfml::createWindow(
        static_cast<unsigned>(request.widthPixels), static_cast<unsigned>(request.heightPixels), request.title);
    if (!window->isOpen() || !window->setActive(true)) {
        return nullptr;
    }
    return std::unique_ptr<SfmlWindow>(new SfmlWindow(request, std::move(window)));
}

SfmlWindow::SfmlWindow(const WindowRequest& windowRequest, std::unique_ptr<sf::RenderWindow> opened)
    : request(windowRequest),
      window(std::move(opened)), drawing{0, {}, tilesOf(request)}, shown{ShownFrame{0, {}, tilesOf(request)},
                                                                         ShownFrame{0, {}, tilesOf(request)}} {
    applyWindowSettings();
    makeBatch();
    fitPictureToWindow();
    keepPicturesAsTheWindowSystemSays();
}

void SfmlWindow::applyWindowSettings() {
    window->setMouseCursorVisible(false);
    window->setVerticalSyncEnabled(true);
    window->setKeyRepeatEnabled(keyRepeat);
}

// Without a font SFML would still paint a 2 x 2 dot from the font's empty glyph page: cells stay black.
void SfmlWindow::makeBatch() {
    const sf::Vector2f cell(request.cellSize.x, request.cellSize.y);
    batch = std::make_unique<GlyphBatch>(*window, font(), request.glyphSize,
                                         sf::Vector2f(-cell.x / 10.0f, cell.y / 5.0f), cell);
    makeCulling();
    forgetPicture();
}

// The grid's cells, with the pixels their backgrounds cover as the batch draws them.
void SfmlWindow::makeCulling() {
    const auto coveredBy = [this](float column, float row, bool across) {
        const std::optional<PaintedPixels::Box> covered = batch->pixelsCovered(originOf({{column, row}, ' ', {}}));
        if (!covered) {
            return VisibleGlyphs::Span{0, 0};
        }
        return across ? VisibleGlyphs::Span{covered->left, covered->right}
                      : VisibleGlyphs::Span{covered->top, covered->bottom};
    };
    std::vector<VisibleGlyphs::Span> columns;
    for (int column = 0; column < cellsAcross(request); ++column) {
        columns.push_back(coveredBy(static_cast<float>(column), 0.0f, true));
    }
    std::vector<VisibleGlyphs::Span> rows;
    for (int row = 0; row < cellsDown(request); ++row) {
        rows.push_back(coveredBy(0.0f, static_cast<float>(row), false));
    }
    culling = std::make_unique<VisibleGlyphs>(request.widthPixels, request.heightPixels, columns, rows);
}

// Read whole and boundedly first, so a pipe or a device of the name never holds the program up. A file the font
// library accepts may still be cut short or broken inside; one without ink for a printable glyph counts as no font.
bool SfmlWindow::openFont(const std::string& fileName) {
    std::optional<std::vector<char>> bytes = readRegularFile(fileName, MostFontBytes);
    const bool accepted = bytes && sfml::openFont(glyphFont, *bytes);
    if (accepted) {
        fontFile = std::move(*bytes); // a move leaves the bytes where the font reads them
    }
    fontOpen = accepted && inksEveryPrintable(glyphFont, request.glyphSize);
    makeBatch();
    scaledPicture.reset(); // its batch holds the font too
    fitPictureToWindow();
    return fontOpen;
}

sf::Vector2f SfmlWindow::originOf(const Canvas::Glyph& glyph) const {
    return {glyph.position.x * request.cellSize.x, glyph.position.y * request.cellSize.y};
}

GlyphBatch& SfmlWindow::pictureBatch() {
    return scaledPicture ? scaledPicture->batch() : *batch;
}

sf::RenderTarget& SfmlWindow::pictureTarget() {
    return scaledPicture ? scaledPicture->target() : *window;
}

void SfmlWindow::drawGlyph(GlyphBatch& into, const Canvas::Glyph& glyph) {
    into.add(originOf(glyph), glyph.character, toSfColor(rgbaOf(glyph.color)));
}

// Straight into the window, after what was drawn into it behind the picture's back.
void SfmlWindow::drawGlyphsSinceLast(const Canvas& canvas) {
    const BlockList<Canvas::Glyph>& glyphs = canvas.glyphs();
    for (; glyphsDrawn < glyphs.size(); ++glyphsDrawn) {
        drawGlyph(*batch, glyphs[glyphsDrawn]);
    }
}

// Only the glyphs that show are drawn, compared and kept. A frame the same as the one held, as a still screen gives,
// draws nothing; a frame drawn whole sorts nothing into tiles until a later frame compares with it.
bool SfmlWindow::drawFrame(const Canvas& canvas) {
    selectVisible(canvas);
    if (drawing.visible.size() > mostGlyphsKept(request)) {
        drawWhole();
        return false;
    }
    ShownFrame* held = frameHeld();
    if (held && FrameTiles::sameGlyphs(held->visible, drawing.visible)) {
        return true;
    }
    if (!held) {
        drawWhole();
        return true;
    }
    sortIntoTiles(*held);
    sortIntoTiles(drawing);
    if (!drawing.tiles.planRedraws(held->tiles, plan)) {
        drawWhole();
        return true;
    }
    std::size_t glyphsBegin = 0;
    for (std::size_t area = 0; area < plan.areas.size(); ++area) {
        redrawArea(plan.areas[area], glyphsBegin, plan.glyphsEnd[area]);
        glyphsBegin = plan.glyphsEnd[area];
    }
    return true;
}

// Leaving glyphs out takes pixel boxes, which hold only while the view puts a unit on a pixel.
void SfmlWindow::selectVisible(const Canvas& canvas) {
    drawing.sorted = false;
    GlyphBatch& drawn = pictureBatch();
    if (!drawn.viewsPixelForPixel()) {
        drawing.visible.assign(canvas.glyphs().begin(), canvas.glyphs().end());
        return;
    }
    culling->select(
        canvas.glyphs(),
        [this, &drawn](const Canvas::Glyph& glyph) { return drawn.pixelsChanged(originOf(glyph), glyph.character); },
        [this, &drawn](const Canvas::Glyph& glyph) { return drawn.pixelsInked(originOf(glyph), glyph.character); },
        [this, &drawn](const Canvas::Glyph& glyph) { return drawn.pixelsCovered(originOf(glyph)); }, drawing.visible);
}

void SfmlWindow::sortIntoTiles(ShownFrame& frame) {
    if (frame.sorted) {
        return;
    }
    const std::vector<Canvas::Glyph>& glyphs = frame.visible;
    GlyphBatch& drawn = pictureBatch();
    frame.tiles.assign(glyphs, [this, &glyphs, &drawn](std::size_t index) {
        return drawn.pixelsReached(originOf(glyphs[index]), glyphs[index].character);
    });
    frame.sorted = true;
}

// The texture of a scaled picture and a back buffer shown without a swap hold the frame before; a swapped back buffer
// holds what the window system says, and nothing known without its word.
SfmlWindow::ShownFrame* SfmlWindow::frameHeld() {
    const std::uint64_t age = scaledPicture || keepingShow ? 1 : backBufferAge ? backBufferAge() : 0;
    for (ShownFrame& frame : shown) {
        if (age != 0 && frame.number != 0 && frame.number + age == frameNumber) {
            return &frame;
        }
    }
    return nullptr;
}

void SfmlWindow::drawWhole() {
    GlyphBatch& into = pictureBatch();
    pictureTarget().clear(OpaqueBlack);
    into.targetCleared();
    for (const Canvas::Glyph& glyph : drawing.visible) {
        drawGlyph(into, glyph);
    }
    into.flush();
}

// Every glyph that can paint a pixel of the area is drawn again, in order, kept to the area: there it paints what
// drawing the whole frame from black would.
void SfmlWindow::redrawArea(const FrameTiles::Box& area, std::size_t glyphsBegin, std::size_t glyphsEnd) {
    GlyphBatch& into = pictureBatch();
    sf::RenderTarget& target = pictureTarget();
    sfml::clipTo(target, area.left, area.top, area.right, area.bottom);
    target.clear(OpaqueBlack);
    into.areaCleared(area);
    for (std::size_t at = glyphsBegin; at < glyphsEnd; ++at) {
        drawGlyph(into, drawing.visible[plan.glyphs[at]]);
    }
    into.flush();
    sfml::clipNothing(target);
}

void SfmlWindow::present(const Canvas& canvas) {
    if (drawsStraightIntoWindow()) {
        drawGlyphsSinceLast(canvas);
        batch->flush();
        forgetPicture();
    } else {
        keepAsShown(drawPicture(canvas));
        showScaledPicture();
    }
    if (frameWatcher) {
        frameWatcher(*window);
    }
    showBackBuffer();
    startNextFrame();
}

// The older of the two frames kept makes room; its room is reused for the next frame.
void SfmlWindow::keepAsShown(bool keptAsShown) {
    ShownFrame& older = shown[frameNumber % shown.size()];
    std::swap(older, drawing);
    older.number = keptAsShown ? frameNumber : 0;
}

// A scaled picture is drawn whole again once the window was handed over: what was drawn into it is not shown.
bool SfmlWindow::drawPicture(const Canvas& canvas) {
    if (handedOver) {
        forgetPicture();
    }
    return drawFrame(canvas);
}

void SfmlWindow::showScaledPicture() {
    if (scaledPicture) {
        scaledPicture->showIn(*window, *letterbox);
    }
}

// A swap in place of a refused keeping show leaves a back buffer nothing is known of.
void SfmlWindow::showBackBuffer() {
    if (keepingShow && !swapNextShow && keepingShow()) {
        return;
    }
    swapNextShow = false;
    window->display();
    if (keepingShow) {
        forgetPicture();
    }
}

void SfmlWindow::startNextFrame() {
    ++frameNumber;
    handedOver = false;
    glyphsDrawn = 0;
}

void SfmlWindow::forgetPicture() {
    for (ShownFrame& frame : shown) {
        frame.number = 0;
    }
}

sf::RenderWindow& SfmlWindow::windowAfter(const Canvas& canvas) {
    if (drawsStraightIntoWindow()) {
        drawGlyphsSinceLast(canvas);
    } else {
        drawPicture(canvas);
        showScaledPicture();
        glyphsDrawn = canvas.glyphs().size();
        handedOver = true;
    }
    batch->handOverTarget();
    return *window;
}

void SfmlWindow::setTileSize(int widthPixels, int heightPixels) {
    drawing = ShownFrame{0, {}, tilesOf(request, widthPixels, heightPixels)};
    for (ShownFrame& frame : shown) {
        frame = ShownFrame{0, {}, tilesOf(request, widthPixels, heightPixels)};
    }
}

void SfmlWindow::watchFramesShown(std::function<void(const sf::RenderWindow&)> watcher) {
    frameWatcher = std::move(watcher);
}

void SfmlWindow::keepPicturesAsTheWindowSystemSays() {
    BackBufferAge age = askWindowSystemForAge(*window);
    KeepingShow show = age ? KeepingShow() : askWindowSystemForKeepingShow(*window);
    keepPicturesBy(std::move(age), std::move(show));
}

void SfmlWindow::keepPicturesBy(BackBufferAge age, KeepingShow show) {
    backBufferAge = std::move(age);
    keepingShow = std::move(show);
    forgetPicture();
}

std::optional<InputEvent> SfmlWindow::nextInputEvent() {
    while (const std::optional<sf::Event> windowEvent = sfml::nextEvent(*window)) {
        if (sfml::mayLosePicture(*windowEvent)) {
            forgetPicture();
        }
        // SFML reports the size the window opened at too.
        if (sfml::resizedTo(*windowEvent) && window->getSize() != fittedSize) {
            startOverAtWindowSize();
        }
        const WindowAction action = windowActionOf(*windowEvent);
        if (action == WindowAction::ToggleFullscreen) {
            toggleFullscreen();
        }
        if (action != WindowAction::None) {
            continue;
        }
        std::optional<InputEvent> input = translateWindowEvent(*windowEvent);
        if (input && placeInPicture(*input)) {
            return input;
        }
    }
    return std::nullopt;
}

void SfmlWindow::setKeyRepeatEnabled(bool enabled) {
    keyRepeat = enabled;
    window->setKeyRepeatEnabled(enabled);
}

// At the size asked for the picture is drawn straight into the window, exactly as ever.
void SfmlWindow::fitPictureToWindow() {
    const sf::Vector2u size = window->getSize();
    fittedSize = size;
    const Letterbox fitted(static_cast<int>(size.x), static_cast<int>(size.y), request.widthPixels,
                           request.heightPixels);
    const sf::Vector2f pictureSize(static_cast<float>(request.widthPixels), static_cast<float>(request.heightPixels));
    window->setView(letterboxView(fitted, size, pictureSize));
    letterbox = fitted.isOneToOne() ? std::nullopt : std::optional<Letterbox>(fitted);
    choosePictureKeeping();
}

// Without a texture a scaled window shows the picture drawn through the view.
void SfmlWindow::choosePictureKeeping() {
    const sf::Vector2u size(static_cast<unsigned>(request.widthPixels), static_cast<unsigned>(request.heightPixels));
    if (!letterbox) {
        scaledPicture.reset();
    } else if (!scaledPicture) {
        const sf::Vector2f cell(request.cellSize.x, request.cellSize.y);
        scaledPicture = ScaledPicture::make(size.x, size.y, font(), request.glyphSize,
                                            sf::Vector2f(-cell.x / 10.0f, cell.y / 5.0f), cell);
    }
    if (!scaledPicture) {
        letterbox.reset();
    }
    forgetPicture();
}

// The window is opened again, with a new back buffer and its settings given again.
void SfmlWindow::toggleFullscreen() {
    fullscreen = !fullscreen;
    sfml::reopenWindow(*window, static_cast<unsigned>(request.widthPixels), static_cast<unsigned>(request.heightPixels),
                       request.title, fullscreen);
    applyWindowSettings();
    startOverAtWindowSize();
}

// All that is kept of earlier frames holds for the window as it was: the batch's painted pixels, the letterbox, the
// scaled picture and the frames the back buffer held. A keeping show never swaps, and some window systems give the
// back buffer the window's new size only at a swap: the first frame at the new size swaps.
void SfmlWindow::startOverAtWindowSize() {
    makeBatch();
    scaledPicture.reset();
    fitPictureToWindow();
    swapNextShow = true;
}

// A move over the bars puts the pointer at the picture's nearest edge, where the player sees it leave.
bool SfmlWindow::placeInPicture(InputEvent& input) const {
    if (!letterbox) {
        return true;
    }
    if (input.kind == InputEvent::Kind::PointerMoved) {
        input.position = letterbox->nearestPictureAt(input.position);
    } else if (input.kind == InputEvent::Kind::ButtonPressed) {
        const std::optional<Vec2> inPicture = letterbox->pictureAt(input.position);
        if (!inPicture) {
            return false;
        }
        input.position = *inPicture;
    }
    return true;
}

SfmlWindow* openSfmlWindow() {
    return dynamic_cast<SfmlWindow*>(platformWindow());
}

} // namespace qm
