#include <quillmote/WindowSystems.hpp>

#include "SfmlWindow.hpp"
#include "WindowSystem.hpp"
#if QM_HAVE_TERMINAL
#include "TerminalWindow.hpp"
#endif
#if QM_CHECK_X_DISPLAY
#include "XDisplayCheck.hpp"
#endif

namespace qm {

namespace {

#if QM_CHECK_X_DISPLAY
// Long enough for a loaded machine's server, short enough that a player waits for no silent one.
constexpr std::chrono::milliseconds DisplayAnswersWithin(2000);
#endif

// SFML aborts or crashes where the display does not give what its window needs, so the display is asked first.
std::string whyDisplayCannotHoldWindow() {
#if QM_CHECK_X_DISPLAY
    return whyXDisplayCannotHoldWindow(DisplayAnswersWithin);
#else
    return {};
#endif
}

std::unique_ptr<PlatformWindow> openWindow(const WindowRequest& request) {
    const std::string whyNot = whyDisplayCannotHoldWindow();
    if (!whyNot.empty()) {
        sayWhyNotOpened(whyNot);
        return nullptr;
    }
    std::unique_ptr<SfmlWindow> window = SfmlWindow::open(request);
    if (!window) {
        sayWhyNotOpened("SFML cannot open its window");
    }
    return window;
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
