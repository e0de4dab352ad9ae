#include "WindowSystem.hpp"

namespace qm {

namespace {

WindowSystemMakers installedMakers;
bool installed = false;
std::string saidByMaker;
WindowSystemRefusals refusals;

std::unique_ptr<PlatformWindow> make(PlatformWindowMaker maker, const WindowRequest& request, std::string& refusal) {
    saidByMaker.clear();
    std::unique_ptr<PlatformWindow> window = maker ? maker(request) : nullptr;
    refusal = window ? std::string() : saidByMaker;
    return window;
}

std::unique_ptr<PlatformWindow> makeChosen(const WindowRequest& request, WindowSystemChoice choice) {
    refusals = {};
    switch (choice) {
    case WindowSystemChoice::Automatic: {
        std::unique_ptr<PlatformWindow> window = make(installedMakers.window, request, refusals.window);
        return window ? std::move(window) : make(installedMakers.terminal, request, refusals.terminal);
    }
    case WindowSystemChoice::Window:
        return make(installedMakers.window, request, refusals.window);
    case WindowSystemChoice::Terminal:
        return make(installedMakers.terminal, request, refusals.terminal);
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

void sayWhyNotOpened(const std::string& reason) {
    saidByMaker = reason;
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
    if (!window) {
        window = makeChosen(request, choice);
    }
    return window.get();
}

PlatformWindow* platformWindow() {
    return theWindow().get();
}

WindowSystemRefusals windowSystemRefusals() {
    return refusals;
}

} // namespace qm
