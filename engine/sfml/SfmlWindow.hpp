// The one SFML window: draws each canvas the display hands over, glyph by glyph through the batch, and reports the
// window's input. Only the parts of the picture whose glyphs changed are drawn again, over the frame before, where
// the window system promises that the back buffer holds it: by telling its age, or by showing the back buffer
// without swapping it away. Elsewhere every frame is drawn whole. A window of another size than asked for, or
// fullscreen, keeps the picture in a texture and shows it scaled with its aspect kept, and pointer positions in the
// picture's pixels.
#pragma once

#include "AudioSlots.hpp"
#include "BackBufferAge.hpp"
#include "FrameTiles.hpp"
#include "GlyphBatch.hpp"
#include "Letterbox.hpp"
#include "ScaledPicture.hpp"
#include "VisibleGlyphs.hpp"
#include "WindowSystem.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class SfmlWindow : public PlatformWindow {
public:
    // Nothing when SFML's window has no OpenGL context it can draw with.
    static std::unique_ptr<SfmlWindow> open(const WindowRequest& request);

    bool openFont(const std::string& fileName) override;
    void present(const Canvas& canvas) override;
    std::optional<InputEvent> nextInputEvent() override;
    void setKeyRepeatEnabled(bool enabled) override;

private:
    // Tests and benchmarks read and steer the window through it, from their own support code: the engine needs none
    // of the members it reaches.
    friend class SfmlWindowProbe;

    SfmlWindow(const WindowRequest& request, std::unique_ptr<sf::RenderWindow> opened);

    // The window with the canvas's glyphs drawn into it so far, so that whatever is then drawn into it or read
    // from it comes after them. The frame after is drawn whole.
    sf::RenderWindow& windowAfter(const Canvas& canvas);
    // Absent until it has been opened.
    const sf::Font* font() const { return fontOpen ? &glyphFont : nullptr; }

    // The next frame is drawn whole, from black.
    void forgetPicture();
    // How finely the window is cut to look for changes; the next frame is drawn whole.
    void setTileSize(int widthPixels, int heightPixels);
    // Called with the window right before each frame is shown, its back buffer holding the frame's picture; an
    // empty function stops the calls.
    void watchFramesShown(std::function<void(const sf::RenderWindow&)> watcher);
    // What the window system is taken to promise of the back buffer from now on: its age as told, or else its
    // picture kept by the show, or else nothing.
    void keepPicturesBy(BackBufferAge age, KeepingShow show);
    // The age where the window system tells it, else its keeping show where it offers one.
    void keepPicturesAsTheWindowSystemSays();

    struct ShownFrame {
        std::uint64_t number = 0;           // 0: none
        std::vector<Canvas::Glyph> visible; // the glyphs that show, in drawing order
        FrameTiles tiles;
        bool sorted = false; // the tiles describe the visible glyphs: sorted only once a later frame compares
    };

    void makeBatch();
    void applyWindowSettings();
    // Scaled into a letterbox when the window's size is not the one asked for.
    void fitPictureToWindow();
    // A texture for the picture while the window is scaled.
    void choosePictureKeeping();
    void toggleFullscreen();
    void startOverAtWindowSize();
    // False for a press on the bars around a scaled picture, which hits nothing.
    bool placeInPicture(InputEvent& input) const;
    sf::Vector2f originOf(const Canvas::Glyph& glyph) const;
    void makeCulling();
    // Where the frame's picture is drawn: the kept texture, or else the window itself.
    GlyphBatch& pictureBatch();
    sf::RenderTarget& pictureTarget();
    void drawGlyph(GlyphBatch& into, const Canvas::Glyph& glyph);
    void drawGlyphsSinceLast(const Canvas& canvas);
    // Brings the picture to the canvas so far, drawing only what changed when it still holds a frame shown. False
    // when the frame is not to be kept.
    bool drawFrame(const Canvas& canvas);
    void selectVisible(const Canvas& canvas);
    void sortIntoTiles(ShownFrame& frame);
    // The frame the picture holds; none when unknown.
    ShownFrame* frameHeld();
    void drawWhole();
    // The plan's glyphs from glyphsBegin to glyphsEnd, drawn again kept to the area.
    void redrawArea(const FrameTiles::Box& area, std::size_t glyphsBegin, std::size_t glyphsEnd);
    // After a hand-over the canvas's later glyphs go straight into the window; a scaled picture is drawn again.
    bool drawsStraightIntoWindow() const { return handedOver && !scaledPicture; }
    bool drawPicture(const Canvas& canvas);
    void keepAsShown(bool keptAsShown);
    // The picture, when it is kept in a texture, into the window's back buffer.
    void showScaledPicture();
    void showBackBuffer();
    void startNextFrame();

    WindowRequest request;
    std::unique_ptr<sf::RenderWindow> window;
    std::vector<char> fontFile; // what glyphFont reads its glyphs from, so it goes after it
    sf::Font glyphFont;
    bool fontOpen = false;
    std::unique_ptr<GlyphBatch> batch; // draws into the window
    std::size_t glyphsDrawn = 0;       // of the canvas being drawn
    bool handedOver = false;           // someone may have drawn into the window this frame
    BackBufferAge backBufferAge;       // empty when the window system does not tell
    KeepingShow keepingShow;           // empty when the window system offers none, or tells the age
    bool swapNextShow = false;         // the back buffer takes a new size at the next swap
    std::unique_ptr<ScaledPicture> scaledPicture;
    std::uint64_t frameNumber = 1;
    std::unique_ptr<VisibleGlyphs> culling;
    ShownFrame drawing;
    FrameTiles::RedrawPlan plan; // kept for its room
    // The last two frames shown: a window system that swaps two buffers hands back the older one.
    std::array<ShownFrame, 2> shown;
    std::function<void(const sf::RenderWindow&)> frameWatcher;
    // Present while the window's size is not the one asked for and the picture can be kept to be scaled.
    std::optional<Letterbox> letterbox;
    sf::Vector2u fittedSize; // of the window, when the picture was last fitted to it
    bool fullscreen = false;
    bool keyRepeat = false;
    AudioSlots audio;
};

// The SFML window the display opened, or nullptr.
SfmlWindow* openSfmlWindow();

} // namespace qm
