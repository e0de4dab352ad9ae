/*
 * Talks to the X server over connections of its own, to read what a window has told the window
 * manager and to send it input as another client would. Each public function opens a connection,
 * does its work and closes it again. With no display to open, the reader returns its properties as
 * constructed and the others do nothing. The pointer and key senders fill their shared fields
 * through placeAt, and what changes or sends something runs inside onOwnConnection.
 */
#include "XWindowProperties.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace {

// Gives the property's items, or an empty list when it is absent or not made of 32-bit items. The
// length asked for is in 32-bit units, so at most 16 items come back.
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
        // Xlib hands 32-bit items over as an array of long, even where a long has 64 bits, so they
        // must be read as long.
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    XFree(data);
    return items;
}

void readTitle(Display* x, Window window, XWindowProperties& properties) {
    char* title = nullptr;
    // A window without a title leaves the field as it was.
    if (XFetchName(x, window, &title) && title) {
        properties.title = title;
        XFree(title);
    }
}

void readSizeHints(Display* x, Window window, XWindowProperties& properties) {
    XSizeHints sizes{};
    long supplied = 0;
    // Both limits must have been given for the sizes to mean anything. A minimum and maximum of
    // 800 x 600 alike make the size fixed; a maximum of 1024 x 600 would not.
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
        // The first item's bits say which later items count: flags of 2 give functions -1 and take
        // decorations from the third item, flags of 3 take both.
        properties.functions = hints[0] & FunctionsGiven ? hints[1] : -1;
        properties.decorations = hints[0] & DecorationsGiven ? hints[2] : -1;
    }
}

// Runs the action on a connection of its own, synced before it closes.
template <typename Action> void onOwnConnection(Action action) {
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        return;
    }
    action(x);
    // Xlib buffers requests; this sends them and waits until the server has handled them.
    XSync(x, False);
    XCloseDisplay(x);
}

// The fields every synthetic pointer and key event shares, placed at the window pixel.
template <typename Event> void placeAt(Display* x, Window window, Event& event, int px, int py) {
    event.display = x;
    event.window = window;
    event.root = DefaultRootWindow(x);
    event.subwindow = None;
    event.time = CurrentTime;
    event.x = px;
    event.y = py;
    // The root position repeats the window position, so it does not tell where the window lies on
    // the screen.
    event.x_root = px;
    event.y_root = py;
    event.same_screen = True;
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
    onOwnConnection([&](Display* x) {
        // First to the window: a window of a test running beside this one may hold the focus, and then taking it
        // away from this one would tell it nothing.
        XSetInputFocus(x, window, RevertToPointerRoot, CurrentTime);
        XSync(x, False);
        // The focus now follows the root window the pointer is on, so this window loses it.
        XSetInputFocus(x, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(x, False);
        XSetInputFocus(x, window, RevertToPointerRoot, CurrentTime);
    });
}

void resizeXWindow(unsigned long window, int width, int height) {
    onOwnConnection(
        [&](Display* x) { XResizeWindow(x, window, static_cast<unsigned>(width), static_cast<unsigned>(height)); });
}

void sendButtonPress(unsigned long window, int px, int py) {
    onOwnConnection([&](Display* x) {
        XEvent event{};
        event.xbutton.type = ButtonPress;
        placeAt(x, window, event.xbutton, px, py);
        event.xbutton.button = Button1;
        // Goes to clients that selected button presses on this window; with propagation on, if
        // there are none, it is passed up to the window's ancestors.
        XSendEvent(x, window, True, ButtonPressMask, &event);
    });
}

void sendPointerMove(unsigned long window, int px, int py) {
    onOwnConnection([&](Display* x) {
        XEvent event{};
        event.xmotion.type = MotionNotify;
        placeAt(x, window, event.xmotion, px, py);
        XSendEvent(x, window, True, PointerMotionMask, &event);
    });
}

void sendKeyPress(unsigned long window, const char* keyName, bool withAlt) {
    onOwnConnection([&](Display* x) {
        XEvent event{};
        event.xkey.type = KeyPress;
        placeAt(x, window, event.xkey, 1, 1);
        event.xkey.state = withAlt ? Mod1Mask : 0;
        // A key event carries a keycode, so the name is turned into a keysym and then looked up in
        // this server's keyboard mapping.
        event.xkey.keycode = XKeysymToKeycode(x, XStringToKeysym(keyName));
        XSendEvent(x, window, True, KeyPressMask, &event);
    });
}

// Asks the window to close as a window manager does, with a WM_PROTOCOLS message whose first item
// is the WM_DELETE_WINDOW atom. The window is not destroyed here; the program that owns it
// decides.
void sendCloseRequest(unsigned long window) {
    onOwnConnection([&](Display* x) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty mask the event goes to the client that created the window, whatever events
        // it selected.
        XSendEvent(x, window, False, NoEventMask, &event);
    });
}
