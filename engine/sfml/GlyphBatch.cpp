#include "GlyphBatch.hpp"

#include "SfmlCompat.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace qm {

namespace {

// The one pixel sf::Text adds around a glyph's bounds and its texture rectangle.
constexpr float Padding = 1.0f;
// Every font page keeps a white square at its corner; a background quad sampling it shows its own colour.
constexpr float WhiteTexel = 1.0f;
const sf::Color OpaqueBlack(0, 0, 0, 255);
// A quad ending this near inside a window edge is taken for reaching past it: more than rounding moves a vertex.
constexpr float EdgeMargin = 1.0f / 1024.0f;
// An edge this near a pixel's centre is taken for lying on it: more than the renderer's roundings move one.
constexpr float CentreMargin = 1.0f / 64.0f;

bool nearPixelCentre(float edge) {
    return std::abs(edge - std::floor(edge) - 0.5f) < CentreMargin;
}

} // namespace

GlyphBatch::GlyphBatch(sf::RenderTarget& drawTarget, const sf::Font* glyphFont, unsigned glyphSize,
                       sf::Vector2f cellBackgroundOffset, sf::Vector2f cellBackgroundSize)
    : target(drawTarget), font(glyphFont), characterSize(glyphSize), backgroundOffset(cellBackgroundOffset),
      backgroundSize(cellBackgroundSize),
      painted(static_cast<int>(drawTarget.getSize().x), static_cast<int>(drawTarget.getSize().y)) {
    if (font) {
        preloadPrintableGlyphs();
    }
}

// Where a glyph lands in the font's texture depends on the order glyphs are first asked for. Asking for them all
// in one fixed order makes that texture the same whatever a run draws first.
void GlyphBatch::preloadPrintableGlyphs() {
    for (char32_t character = U'!'; character <= U'~'; ++character) {
        quadOf(character);
    }
}

// The quad sf::Text builds for a text of this one character, bold, with its pen at the baseline.
const GlyphBatch::GlyphQuad& GlyphBatch::quadOf(char32_t character) {
    GlyphQuad& quad = character < quads.size() ? quads[character] : otherQuads[character];
    if (quad.measured) {
        return quad;
    }
    quad.measured = true;
    if (sfml::textLeavesBlank(character)) {
        return quad;
    }
    const sf::Glyph& glyph = font->getGlyph(character, characterSize, true);
    const sf::Vector2f corner = sfml::cornerOf(glyph.bounds);
    const sf::Vector2f size = sfml::sizeOf(glyph.bounds);
    const sf::Vector2i texelCorner = sfml::cornerOf(glyph.textureRect);
    const sf::Vector2i texelSize = sfml::sizeOf(glyph.textureRect);
    const auto baseline = static_cast<float>(characterSize);
    quad.inked = true;
    quad.box = {corner.x - Padding, baseline + (corner.y - Padding), corner.x + size.x + Padding,
                baseline + (corner.y + size.y + Padding)};
    quad.texture = {static_cast<float>(texelCorner.x) - Padding, static_cast<float>(texelCorner.y) - Padding,
                    static_cast<float>(texelCorner.x + texelSize.x) + Padding,
                    static_cast<float>(texelCorner.y + texelSize.y) + Padding};
    return quad;
}

// Two triangles in the order and winding sf::Text gives a glyph.
void GlyphBatch::appendQuad(const Quad& box, const Quad& texture, sf::Color color) {
    const sf::Vertex topLeft{{box.left, box.top}, color, {texture.left, texture.top}};
    const sf::Vertex topRight{{box.right, box.top}, color, {texture.right, texture.top}};
    const sf::Vertex bottomLeft{{box.left, box.bottom}, color, {texture.left, texture.bottom}};
    const sf::Vertex bottomRight{{box.right, box.bottom}, color, {texture.right, texture.bottom}};
    vertices.insert(vertices.end(), {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight});
}

// The queued cells go first, then the quad in a draw of its own.
void GlyphBatch::drawAlone(const Quad& box, const Quad& texture, sf::Color color) {
    flush();
    appendQuad(box, texture, color);
    flush();
}

// The renderer takes a draw that holds a vertex past an edge of the window along another path, whose roundings
// differ in the last bit for every vertex in the draw; a lone glyph reaching past an edge takes it alone.
bool GlyphBatch::reachesPastWindow(const Quad& inWindow) const {
    const sf::Vector2u window = target.getSize();
    return inWindow.left < EdgeMargin || inWindow.top < EdgeMargin ||
           inWindow.right > static_cast<float>(window.x) - EdgeMargin ||
           inWindow.bottom > static_cast<float>(window.y) - EdgeMargin;
}

// A run's heights go to its draw's transform, not into the vertices, so that the renderer computes every vertex's
// height exactly as for a glyph drawn on its own; across, acrossRun does the same.
void GlyphBatch::add(sf::Vector2f origin, char32_t character, sf::Color color) {
    if (!reachesTarget(origin, character)) {
        return;
    }
    if (!vertices.empty() && origin.y != runTop) {
        flush();
    }
    runTop = origin.y;
    appendBackground(origin);
    if (!font) {
        return;
    }
    const GlyphQuad& glyph = quadOf(character);
    if (!glyph.inked) {
        return;
    }
    const float penX = sfml::glyphOriginAcross(origin.x);
    const Quad box{acrossRun(penX, glyph.box.left), glyph.box.top, acrossRun(penX, glyph.box.right), glyph.box.bottom};
    const Quad inWindow{penX + glyph.box.left, origin.y + glyph.box.top, penX + glyph.box.right,
                        origin.y + glyph.box.bottom};
    if (reachesPastWindow(inWindow)) {
        drawAlone(box, glyph.texture, color);
    } else {
        appendQuad(box, glyph.texture, color);
    }
    painted.mark(inWindow.left, inWindow.top, inWindow.right, inWindow.bottom);
}

// A cell wholly outside the window changes no pixel; far out, or at a position that is not a number, its vertices
// would lose every fraction or turn into NaN on their way to the renderer, so it is left out.
bool GlyphBatch::reachesTarget(sf::Vector2f origin, char32_t character) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) {
        return false;
    }
    return overlapsTarget(reachOf(origin, character));
}

bool GlyphBatch::overlapsTarget(const Quad& reach) const {
    const sf::Vector2u window = target.getSize();
    return reach.right > 0.0f && reach.left < static_cast<float>(window.x) && reach.bottom > 0.0f &&
           reach.top < static_cast<float>(window.y);
}

GlyphBatch::Quad GlyphBatch::backgroundOf(sf::Vector2f origin) const {
    const float left = origin.x + backgroundOffset.x;
    const float top = origin.y + backgroundOffset.y;
    return {left, top, left + backgroundSize.x, top + backgroundSize.y};
}

std::optional<GlyphBatch::Quad> GlyphBatch::inkOf(sf::Vector2f origin, char32_t character) {
    const GlyphQuad* glyph = font ? &quadOf(character) : nullptr;
    if (!glyph || !glyph->inked) {
        return std::nullopt;
    }
    const Quad& box = glyph->box;
    const float penX = sfml::glyphOriginAcross(origin.x);
    return Quad{penX + box.left, origin.y + box.top, penX + box.right, origin.y + box.bottom};
}

GlyphBatch::Quad GlyphBatch::reachOf(sf::Vector2f origin, char32_t character) {
    Quad reach = backgroundOf(origin);
    if (const std::optional<Quad> ink = inkOf(origin, character)) {
        reach = {std::min(reach.left, ink->left), std::min(reach.top, ink->top), std::max(reach.right, ink->right),
                 std::max(reach.bottom, ink->bottom)};
    }
    return reach;
}

// Whole pixels around the bounds, clipped to the target before they are turned into integers.
std::optional<PaintedPixels::Box> GlyphBatch::pixelsReached(sf::Vector2f origin, char32_t character) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) {
        return std::nullopt;
    }
    const Quad reach = reachOf(origin, character);
    if (!overlapsTarget(reach)) {
        return std::nullopt;
    }
    const sf::Vector2u size = target.getSize();
    const auto boundary = [](float edge, unsigned limit, float (*round)(float)) {
        return static_cast<int>(std::clamp(round(edge), 0.0f, static_cast<float>(limit)));
    };
    const auto down = [](float edge) { return std::floor(edge); };
    const auto up = [](float edge) { return std::ceil(edge); };
    return PaintedPixels::Box{boundary(reach.left, size.x, down), boundary(reach.top, size.y, down),
                              boundary(reach.right, size.x, up), boundary(reach.bottom, size.y, up)};
}

// A shape changes only the pixels whose centres it covers; an edge within the margin of a centre may go either way.
std::optional<PaintedPixels::Box> GlyphBatch::pixelCentresWithin(const Quad& bounds, float margin) const {
    const sf::Vector2u size = target.getSize();
    const auto first = [margin](float edge, unsigned limit) {
        return std::clamp(std::ceil(edge - margin - 0.5f), 0.0f, static_cast<float>(limit));
    };
    const auto end = [margin](float edge, unsigned limit) {
        return std::clamp(std::floor(edge + margin - 0.5f) + 1.0f, 0.0f, static_cast<float>(limit));
    };
    const PaintedPixels::Box box{
        static_cast<int>(first(bounds.left, size.x)), static_cast<int>(first(bounds.top, size.y)),
        static_cast<int>(end(bounds.right, size.x)), static_cast<int>(end(bounds.bottom, size.y))};
    if (box.left >= box.right || box.top >= box.bottom) {
        return std::nullopt;
    }
    return box;
}

std::optional<PaintedPixels::Box> GlyphBatch::pixelsChanged(sf::Vector2f origin, char32_t character) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) {
        return std::nullopt;
    }
    return pixelCentresWithin(reachOf(origin, character), CentreMargin);
}

std::optional<PaintedPixels::Box> GlyphBatch::pixelsInked(sf::Vector2f origin, char32_t character) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) {
        return std::nullopt;
    }
    const std::optional<Quad> ink = inkOf(origin, character);
    return ink ? pixelCentresWithin(*ink, CentreMargin) : std::nullopt;
}

std::optional<PaintedPixels::Box> GlyphBatch::pixelsCovered(sf::Vector2f origin) const {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) {
        return std::nullopt;
    }
    return pixelCentresWithin(backgroundOf(origin), -CentreMargin);
}

bool GlyphBatch::viewsPixelForPixel() const {
    const sf::View& view = target.getView();
    const sf::View& whole = target.getDefaultView();
    const sf::FloatRect viewport = view.getViewport();
    return whole.getSize() == sf::Vector2f(target.getSize()) && view.getTransform() == whole.getTransform() &&
           sfml::cornerOf(viewport) == sf::Vector2f(0.0f, 0.0f) && sfml::sizeOf(viewport) == sf::Vector2f(1.0f, 1.0f);
}

// Black over black changes no pixel, so only the part of the background over painted pixels is drawn. It keeps the
// background's own edges wherever it reaches them, so it paints exactly the pixels the whole background would paint
// there; its other edges lie on pixel boundaries.
void GlyphBatch::appendBackground(sf::Vector2f origin) {
    const float left = origin.x + backgroundOffset.x;
    const float right = left + backgroundSize.x;
    const float top = origin.y + backgroundOffset.y;
    const float bottom = top + backgroundSize.y;
    const std::optional<PaintedPixels::Box> under = painted.markedWithin(left, top, right, bottom);
    if (!under) {
        return;
    }
    const auto pixel = [](int boundary) { return static_cast<float>(boundary); };
    const bool ownLeft = pixel(under->left) <= left;
    const bool ownTop = pixel(under->top) <= top;
    const bool ownRight = pixel(under->right) >= right;
    const bool ownBottom = pixel(under->bottom) >= bottom;
    if ((ownLeft && nearPixelCentre(left)) || (ownRight && nearPixelCentre(right)) ||
        (ownTop && nearPixelCentre(top)) || (ownBottom && nearPixelCentre(bottom))) {
        drawWholeBackground({left, top});
        return;
    }
    const Quad inWindow{ownLeft ? left : pixel(under->left), ownTop ? top : pixel(under->top),
                        ownRight ? right : pixel(under->right), ownBottom ? bottom : pixel(under->bottom)};
    const Quad box{ownLeft ? acrossRun(left, 0.0f) : acrossRun(inWindow.left, 0.0f),
                   ownTop ? backgroundOffset.y : inWindow.top - origin.y,
                   ownRight ? acrossRun(left, backgroundSize.x) : acrossRun(inWindow.right, 0.0f),
                   ownBottom ? backgroundOffset.y + backgroundSize.y : inWindow.bottom - origin.y};
    const Quad white{WhiteTexel, WhiteTexel, WhiteTexel, WhiteTexel};
    if (reachesPastWindow(inWindow)) {
        drawAlone(box, white, OpaqueBlack);
    } else {
        appendQuad(box, white, OpaqueBlack);
    }
}

// An edge right on a pixel's centre covers that pixel or not by the renderer's last rounding, which follows the shape
// it belongs to: such a background is drawn as sf::RectangleShape draws one, a fan around its centre, on its own.
void GlyphBatch::drawWholeBackground(sf::Vector2f corner) {
    flush();
    const sf::Vector2f size = backgroundSize;
    const sf::Vertex fan[] = {
        {{size.x / 2.0f, size.y / 2.0f}, OpaqueBlack},
        {{0.0f, 0.0f}, OpaqueBlack},
        {{size.x, 0.0f}, OpaqueBlack},
        {{size.x, size.y}, OpaqueBlack},
        {{0.0f, size.y}, OpaqueBlack},
        {{0.0f, 0.0f}, OpaqueBlack},
    };
    sf::RenderStates states;
    states.transform.translate(corner);
    target.draw(fan, std::size(fan), sf::PrimitiveType::TriangleFan, states);
}

// The renderer folds the view and a draw's position into one single-precision matrix, so a lone shape's corner lands
// across at  scale * corner + (scale * position + shift)  in the view's range. A run is drawn at the view's centre,
// which that matrix sends to exactly 0; a vertex at that value over the scale then lands on the very same spot, the
// scale being a power of two (2 / 1024 pixels).
float GlyphBatch::acrossRun(float position, float corner) const {
    const sf::View& view = target.getView();
    const float scale = 2.0f / view.getSize().x;
    const float shift = -scale * view.getCenter().x;
    return (scale * corner + (scale * position + shift)) / scale;
}

void GlyphBatch::flush() {
    if (vertices.empty()) {
        return;
    }
    sf::RenderStates states;
    states.transform.translate(sf::Vector2f(target.getView().getCenter().x, runTop));
    states.texture = font ? &font->getTexture(characterSize) : nullptr;
    target.draw(vertices.data(), vertices.size(), sf::PrimitiveType::Triangles, states);
    vertices.clear();
}

void GlyphBatch::handOverTarget() {
    flush();
    painted.markAll();
}

void GlyphBatch::targetCleared() {
    painted.clear();
}

void GlyphBatch::areaCleared(const PaintedPixels::Box& block) {
    painted.clearWithin(block);
}

} // namespace qm
