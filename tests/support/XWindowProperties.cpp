#include "XWindowProperties.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace {

std::vector<long> propertyItems(Display* x, Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(x, window, XInternAtom(x, name, False), 0, 16, False, AnyPropertyType, &type, &format, &count,
                       &remaining, &data);
    std::vector<long> items;
    if (data && format == 32) {
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    XFree(data);
    return items;
}

void readTitle(Display* x, Window window, XWindowProperties& properties) {
    char* title = nullptr;
    if (XFetchName(x, window, &title) && title) {
        properties.title = title;
        XFree(title);
    }
}

void readSizeHints(Display* x, Window window, XWindowProperties& properties) {
    XSizeHints sizes{};
    long supplied = 0;
    if (XGetWMNormalHints(x, window, &sizes, &supplied) && (sizes.flags & PMinSize) && (sizes.flags & PMaxSize)) {
        properties.fixedSize = sizes.min_width == sizes.max_width && sizes.min_height == sizes.max_height;
        properties.minWidth = sizes.min_width;
        properties.minHeight = sizes.min_height;
    }
}

// _MOTIF_WM_HINTS: flags, functions, decorations, ...
void readManagerHints(Display* x, Window window, XWindowProperties& properties) {
    constexpr long FunctionsGiven = 1, DecorationsGiven = 2;
    const std::vector<long> hints = propertyItems(x, window, "_MOTIF_WM_HINTS");
    if (hints.size() >= 3) {
        properties.functions = hints[0] & FunctionsGiven ? hints[1] : -1;
        properties.decorations = hints[0] & DecorationsGiven ? hints[2] : -1;
    }
}

} // namespace

XWindowProperties readXWindowProperties(unsigned long window) {
    XWindowProperties properties;
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        return properties;
    }
    properties.found = true;
    readTitle(x, window, properties);
    readSizeHints(x, window, properties);
    readManagerHints(x, window, properties);
    XCloseDisplay(x);
    return properties;
}

void moveFocusAwayAndBack(unsigned long window) {
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        return;
    }
    XSetInputFocus(x, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(x, False);
    XSetInputFocus(x, window, RevertToPointerRoot, CurrentTime);
    XSync(x, False);
    XCloseDisplay(x);
}
