// The seam between the engine and a window system: what the display and input managers ask of the one window.
// The window system's side installs its maker; without one the engine runs with no window at all.
#pragma once

#include <quillmote/Canvas.hpp>
#include <quillmote/Common.hpp>
#include <quillmote/InputManager.hpp>

#include <memory>
#include <optional>
#include <string>

namespace qm {

struct WindowRequest {
    int widthPixels = 0;
    int heightPixels = 0;
    std::string title;
    Vec2 cellSize;          // pixels
    unsigned glyphSize = 0; // character size of the glyphs
};

class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;

    // False when the font cannot be opened: cells are then drawn without their glyphs.
    virtual bool openFont(const std::string& fileName) = 0;
    // Draws the canvas's glyphs, shows the frame and starts the next one from black.
    virtual void present(const Canvas& canvas) = 0;
    // What the window reported next that the engine has an event for; nothing once drained.
    virtual std::optional<InputEvent> nextInputEvent() = 0;
    virtual void setKeyRepeatEnabled(bool enabled) = 0;
};

using PlatformWindowMaker = std::unique_ptr<PlatformWindow> (*)(const WindowRequest& request);

void installWindowMaker(PlatformWindowMaker maker);
// Opens the one window the first time; nullptr without a window system.
PlatformWindow* openPlatformWindow(const WindowRequest& request);
// The window opened, or nullptr.
PlatformWindow* platformWindow();

} // namespace qm
