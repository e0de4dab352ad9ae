// The seam between the engine and the window systems: what the display and input managers ask of the one window.
// The window systems' side installs its makers; without them the engine runs with no window at all.
#pragma once

#include <quillmote/Canvas.hpp>
#include <quillmote/Common.hpp>
#include <quillmote/InputManager.hpp>
#include <quillmote/Settings.hpp>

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

// Gives nullptr where its window system cannot open here (no display answers, no terminal), without aborting.
using PlatformWindowMaker = std::unique_ptr<PlatformWindow> (*)(const WindowRequest& request);

// A maker that gives nullptr may first say why, in a few words the display puts in its line; empty when none did.
void tellWhyNotOpened(std::string why);
const std::string& whyNotOpened();

struct WindowSystemMakers {
    PlatformWindowMaker window = nullptr;
    PlatformWindowMaker terminal = nullptr;
};

void installWindowSystems(const WindowSystemMakers& makers);
bool windowSystemsInstalled();
// Opens the one window the first time, as chosen: Automatic tries the window, then the terminal. nullptr when
// the choice is None, when no window systems are installed, or when none of those chosen can open.
PlatformWindow* openPlatformWindow(const WindowRequest& request, WindowSystemChoice choice);
// The window opened, or nullptr.
PlatformWindow* platformWindow();

} // namespace qm
