// The one SFML window: draws each canvas the display hands over, glyph by glyph through the batch, and reports the
// window's input.
#pragma once

#include "AudioSlots.hpp"
#include "GlyphBatch.hpp"
#include "WindowSystem.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <cstddef>
#include <memory>

namespace qm {

class SfmlWindow : public PlatformWindow {
public:
    explicit SfmlWindow(const WindowRequest& request);

    bool openFont(const std::string& fileName) override;
    void present(const Canvas& canvas) override;
    std::optional<InputEvent> nextInputEvent() override;
    void setKeyRepeatEnabled(bool enabled) override;

    // The window with the canvas's glyphs drawn into it so far, so that whatever is then drawn into it or read
    // from it comes after them.
    sf::RenderWindow& windowAfter(const Canvas& canvas);
    // Absent until it has been opened.
    const sf::Font* font() const { return fontOpen ? &glyphFont : nullptr; }

private:
    void makeBatch();
    void drawGlyphsSinceLast(const Canvas& canvas);

    WindowRequest request;
    std::unique_ptr<sf::RenderWindow> window;
    sf::Font glyphFont;
    bool fontOpen = false;
    std::unique_ptr<GlyphBatch> batch;
    std::size_t glyphsDrawn = 0; // of the canvas being drawn
    AudioSlots audio;
};

// The SFML window the display opened, or nullptr.
SfmlWindow* openSfmlWindow();

} // namespace qm
