#include "WindowSystem.hpp"

namespace qm {

namespace {

PlatformWindowMaker installedMaker = nullptr;

// Lives until the process ends, like the window it holds.
std::unique_ptr<PlatformWindow>& theWindow() {
    static std::unique_ptr<PlatformWindow> window;
    return window;
}

} // namespace

void installWindowMaker(PlatformWindowMaker maker) {
    installedMaker = maker;
}

PlatformWindow* openPlatformWindow(const WindowRequest& request) {
    std::unique_ptr<PlatformWindow>& window = theWindow();
    if (!window && installedMaker) {
        window = installedMaker(request);
    }
    return window.get();
}

PlatformWindow* platformWindow() {
    return theWindow().get();
}

} // namespace qm
