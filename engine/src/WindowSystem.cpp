/*
 * Holds the installed makers and the one window they produce, which the rest of the engine reaches
 * through platformWindow. Makers must be installed before openPlatformWindow is called, or it has
 * nothing to try and gives nullptr.
 */
#include "WindowSystem.hpp"

namespace qm {

namespace {

WindowSystemMakers installedMakers;
bool installed = false;
std::string whyNot;

// A maker that was not installed counts the same as one that could not open, so Automatic moves on
// to the terminal in both cases.
std::unique_ptr<PlatformWindow> make(PlatformWindowMaker maker, const WindowRequest& request) {
    return maker ? maker(request) : nullptr;
}

std::unique_ptr<PlatformWindow> makeChosen(const WindowRequest& request, WindowSystemChoice choice) {
    switch (choice) {
    case WindowSystemChoice::Automatic: {
        std::unique_ptr<PlatformWindow> window = make(installedMakers.window, request);
        return window ? std::move(window) : make(installedMakers.terminal, request);
    }
    case WindowSystemChoice::Window:
        return make(installedMakers.window, request);
    case WindowSystemChoice::Terminal:
        return make(installedMakers.terminal, request);
    case WindowSystemChoice::None:
        break;
    }
    return nullptr;
}

// Lives until the process ends, like the window it holds.
std::unique_ptr<PlatformWindow>& theWindow() {
    static std::unique_ptr<PlatformWindow> window;
    return window;
}

} // namespace

void tellWhyNotOpened(std::string why) {
    whyNot = std::move(why);
}

const std::string& whyNotOpened() {
    return whyNot;
}

void installWindowSystems(const WindowSystemMakers& makers) {
    installedMakers = makers;
    installed = true;
}

bool windowSystemsInstalled() {
    return installed;
}

PlatformWindow* openPlatformWindow(const WindowRequest& request, WindowSystemChoice choice) {
    std::unique_ptr<PlatformWindow>& window = theWindow();
    // Once a window is open, later requests and choices are ignored and the same window is
    // returned. A failed attempt leaves it null, so the next call tries again.
    if (!window) {
        window = makeChosen(request, choice);
    }
    return window.get();
}

PlatformWindow* platformWindow() {
    return theWindow().get();
}

} // namespace qm
