// The game in a web page: each presented canvas handed to the page's script (engine/web/quillmote-page.js), which
// draws it on an HTML canvas in the 3270 font; keys, pointer moves and button presses read back through html5.h
// as the window's InputEvents, in the 1024 x 768 pixels the desktop window uses.
#pragma once

#include "WindowSystem.hpp"

#include <array>
#include <deque>
#include <memory>
#include <set>
#include <string>

namespace qm {

class WebWindow : public PlatformWindow {
public:
    static std::unique_ptr<PlatformWindow> open(const WindowRequest& request);
    ~WebWindow() override;

    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // The page loads the font itself (@font-face); the file is not read here.
    bool openFont(const std::string& fileName) override;
    void present(const Canvas& canvas) override;
    std::optional<InputEvent> nextInputEvent() override;
    void setKeyRepeatEnabled(bool enabled) override;

    // The window's pixels under a point given in the page's pixels from the canvas's corner, whatever size the
    // page gives the canvas.
    Vec2 windowPixelsAt(double pageX, double pageY) const;
    // Called from the html5.h callbacks.
    void keyPressed(KeyCode key, bool repeated);
    void keyReleased(KeyCode key);
    void pointerMoved(Vec2 pixels);
    void buttonPressed(MouseButton button, Vec2 pixels);
    void focusLost();

private:
    explicit WebWindow(const WindowRequest& request);

    Vec2 windowPixels;
    std::deque<InputEvent> waiting;
    std::set<KeyCode> held; // keys down, released on focus loss
    bool keyRepeat = true;
    // Per cell: the character, then the colour; handed to the page each frame.
    std::array<unsigned char, 2 * Canvas::Columns * Canvas::Rows> cells{};
};

} // namespace qm
