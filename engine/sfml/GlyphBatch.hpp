// Sends cell glyphs to the window in runs: the cells drawn one after another at the same pixel height become one
// vertex array, each cell's background before its glyph and every cell in the order it came. A background is drawn
// only over the pixels that something drawn since the window was cleared may have reached: elsewhere the window is
// black already.
#pragma once

#include "PaintedPixels.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qm {

class GlyphBatch {
public:
    // Glyphs are the font's bold ones at the character size; without a font only the backgrounds are drawn.
    // A cell's opaque black background is the rectangle of the given size at the offset from the glyph's origin.
    // The target must have just been cleared to opaque black.
    GlyphBatch(sf::RenderTarget& target, const sf::Font* font, unsigned characterSize, sf::Vector2f backgroundOffset,
               sf::Vector2f backgroundSize);

    // Queues one cell whose glyph has its origin at the pixel position. A cell at another height than the queued
    // ones sends those to the target first; one wholly outside the target, or not at a finite position, is left out.
    void add(sf::Vector2f origin, char32_t character, sf::Color color);
    // Sends the queued cells to the target.
    void flush();
    // Every target pixel that the cell, background or glyph, may paint; none when it can paint none.
    std::optional<PaintedPixels::Box> pixelsReached(sf::Vector2f origin, char32_t character);
    // The pixels the cell, background or glyph, may change: those whose centres may lie within either; none when
    // none. Tighter than pixelsReached, which holds every pixel the bounds touch.
    std::optional<PaintedPixels::Box> pixelsChanged(sf::Vector2f origin, char32_t character);
    // The pixels the cell's glyph quad may change; none when it has no ink or changes no pixel.
    std::optional<PaintedPixels::Box> pixelsInked(sf::Vector2f origin, char32_t character);
    // The pixels the cell's background paints over whatever the renderer's last roundings; none when none.
    std::optional<PaintedPixels::Box> pixelsCovered(sf::Vector2f origin) const;
    // Whether the target's view puts one unit on one pixel, as the pixel boxes above take it to.
    bool viewsPixelForPixel() const;
    // Sends the queued cells before the target is used directly: whatever is drawn into it then is not known here.
    void handOverTarget();
    // The target has just been cleared to opaque black.
    void targetCleared();
    // The block of the target's pixels has just been cleared to opaque black.
    void areaCleared(const PaintedPixels::Box& block);

private:
    struct Quad {
        float left, top, right, bottom;
    };
    struct GlyphQuad {
        bool measured = false;
        bool inked = false; // whitespace has no quad
        Quad box;           // relative to the glyph's origin
        Quad texture;       // in the font's texture, in pixels
    };

    void preloadPrintableGlyphs();
    // The bounds of the cell's background and glyph together, relative to the target.
    Quad reachOf(sf::Vector2f origin, char32_t character);
    // The bounds of the glyph's quad, relative to the target; none without ink.
    std::optional<Quad> inkOf(sf::Vector2f origin, char32_t character);
    Quad backgroundOf(sf::Vector2f origin) const;
    // The pixels whose centres lie within the bounds widened (or narrowed) by the margin, clipped to the target.
    std::optional<PaintedPixels::Box> pixelCentresWithin(const Quad& bounds, float margin) const;
    // Whether any pixel of the cell, background or glyph, can land in the target.
    bool reachesTarget(sf::Vector2f origin, char32_t character);
    bool overlapsTarget(const Quad& reach) const;
    const GlyphQuad& quadOf(char32_t character);
    void appendBackground(sf::Vector2f origin);
    void drawWholeBackground(sf::Vector2f corner);
    // Where across the run a vertex goes to land on the corner at that offset from a pixel position.
    float acrossRun(float position, float corner) const;
    void appendQuad(const Quad& box, const Quad& texture, sf::Color color);
    void drawAlone(const Quad& box, const Quad& texture, sf::Color color);
    bool reachesPastWindow(const Quad& inWindow) const;

    sf::RenderTarget& target;
    const sf::Font* font;
    unsigned characterSize;
    sf::Vector2f backgroundOffset;
    sf::Vector2f backgroundSize;
    std::array<GlyphQuad, 256> quads{}; // the code points below 256, looked up most often
    std::unordered_map<char32_t, GlyphQuad> otherQuads;
    std::vector<sf::Vertex> vertices;
    float runTop = 0.0f; // the pixel height of the queued cells' origins
    PaintedPixels painted;
};

} // namespace qm
