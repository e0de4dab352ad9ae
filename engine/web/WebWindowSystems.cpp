// The web build's window systems: the page's canvas is the one window; a browser has no terminal.
#include <quillmote/WindowSystems.hpp>

#include "WebWindow.hpp"
#include "WindowSystem.hpp"

namespace qm {

void useWindowSystems() {
    WindowSystemMakers makers;
    makers.window = &WebWindow::open;
    installWindowSystems(makers);
}

} // namespace qm
