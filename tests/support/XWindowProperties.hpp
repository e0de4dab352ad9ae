// What the X server knows about a window, asked directly, for checking the window the engine asks SFML for; and the
// input focus, the window's size, clicks, keys and close requests given by hand, as a window system gives them.
#pragma once

#include <string>

struct XWindowProperties {
    bool found = false;
    std::string title;
    bool fixedSize = false; // minimum and maximum size hints given and equal
    int minWidth = 0;
    int minHeight = 0;
    // The window-manager hints' allowed functions and decorations, -1 when not given.
    long functions = -1;
    long decorations = -1;
};

constexpr long MoveFunction = 4, ResizeFunction = 2, CloseFunction = 32;
constexpr long TitleDecoration = 8, ResizeHandleDecoration = 4;

// Opens its own connection to the display named by DISPLAY.
XWindowProperties readXWindowProperties(unsigned long window);

// Takes the input focus from the window and gives it back, as when the window comes back to the front; on its own
// connection, which it syncs before it returns.
void moveFocusAwayAndBack(unsigned long window);

// Each on its own connection, which it syncs before it returns; the window hears of it when it next polls.
void resizeXWindow(unsigned long window, int width, int height);
// A press of the left button at the window pixel, and a move of the pointer there.
void sendButtonPress(unsigned long window, int x, int y);
void sendPointerMove(unsigned long window, int x, int y);
// The key of the X key name ("F11", "Return"), pressed with Alt or not.
void sendKeyPress(unsigned long window, const char* keyName, bool withAlt = false);
// The request a window manager sends when the player closes the window (WM_DELETE_WINDOW).
void sendCloseRequest(unsigned long window);
