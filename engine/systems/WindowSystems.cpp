#include <quillmote/WindowSystems.hpp>

#include "SfmlWindow.hpp"
#include "WindowSystem.hpp"
#if QM_HAVE_TERMINAL
#include "TerminalWindow.hpp"
#endif
#if QM_CHECK_X_DISPLAY
#include <X11/Xlib.h> // last: its macros (None, Bool, Status) would rewrite names in the headers above
#endif

namespace qm {

namespace {

// SFML aborts the program when it cannot open its display, so the display is asked first.
bool displayAnswers() {
#if QM_CHECK_X_DISPLAY
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    XCloseDisplay(display);
#endif
    return true;
}

std::unique_ptr<PlatformWindow> openWindow(const WindowRequest& request) {
    return displayAnswers() ? std::make_unique<SfmlWindow>(request) : nullptr;
}

} // namespace

void useWindowSystems() {
    WindowSystemMakers makers;
    makers.window = &openWindow;
#if QM_HAVE_TERMINAL
    makers.terminal = &TerminalWindow::open;
#endif
    installWindowSystems(makers);
}

} // namespace qm
