/*
 * Carries input from the browser to the game and finished canvases from the game to the page. The
 * html5.h callbacks translate browser events and call the window's public methods, which append to
 * one queue that nextInputEvent empties from the front. A set of keys held down decides which
 * releases are reported, including those made up when the page loses focus. In the other
 * direction, present packs the canvas into a byte buffer whose colour bytes index the table given
 * to the page at construction.
 */
#include "WebWindow.hpp"

#include <quillmote/DisplayManager.hpp>

#include <emscripten/html5.h>

#include <cstring>
#include <utility>

extern "C" {
int qm_page_open(int width, int height, unsigned glyphSize);
void qm_page_set_colour(int index, int red, int green, int blue, int alpha);
void qm_page_present(const unsigned char* cells, std::size_t length);
}

namespace qm {

namespace {

const char CanvasSelector[] = "#qm-canvas";

struct NamedKey {
    const char* code;
    KeyCode key;
};

// KeyboardEvent.code names of the keys that have a code of their own besides letters, digits and F1 to F12.
constexpr NamedKey NamedKeys[] = {
    {"Space", KeyCode::Space},
    {"Enter", KeyCode::Enter},
    {"NumpadEnter", KeyCode::Enter},
    {"Escape", KeyCode::Escape},
    {"Tab", KeyCode::Tab},
    {"ArrowLeft", KeyCode::Left},
    {"ArrowRight", KeyCode::Right},
    {"ArrowUp", KeyCode::Up},
    {"ArrowDown", KeyCode::Down},
    {"Pause", KeyCode::Pause},
    {"Minus", KeyCode::Hyphen},
    {"Equal", KeyCode::Equal},
    {"Backquote", KeyCode::Grave},
    {"Period", KeyCode::Period},
    {"Comma", KeyCode::Comma},
    {"Slash", KeyCode::Slash},
    {"ControlLeft", KeyCode::LControl},
    {"ControlRight", KeyCode::RControl},
    {"ShiftLeft", KeyCode::LShift},
    {"ShiftRight", KeyCode::RShift},
};

// Relies on KeyCode numbering the letters, Num1 to Num9 and F1 to F12 consecutively; a gap in any
// of these runs would yield wrong keys.
KeyCode offsetKey(KeyCode first, int offset) {
    return static_cast<KeyCode>(static_cast<std::int32_t>(first) + offset);
}

// Both cases give the same key, so a letter pressed with Shift and released without it still
// matches its entry among the held keys.
KeyCode letterKey(char letter) {
    if (letter >= 'a' && letter <= 'z') {
        return offsetKey(KeyCode::A, letter - 'a');
    }
    return letter >= 'A' && letter <= 'Z' ? offsetKey(KeyCode::A, letter - 'A') : KeyCode::Undefined;
}

// A letter by what the keyboard's layout types, as the window reports it; the other keys by their place on the
// keyboard, as "KeyA", "Digit1", "F5" name it.
KeyCode translateKey(const EmscriptenKeyboardEvent& event) {
    // Only a one-byte key string can be a letter here. Names such as "Shift" and letters beyond
    // ASCII, which take several bytes in UTF-8, fall through to the physical code.
    if (event.key[0] != '\0' && event.key[1] == '\0' && letterKey(event.key[0]) != KeyCode::Undefined) {
        return letterKey(event.key[0]);
    }
    const char* code = event.code;
    if (std::strncmp(code, "Key", 3) == 0 && code[4] == '\0') {
        return letterKey(code[3]);
    }
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == '\0') {
        // Zero is mapped apart because the offsets start at Num1: "Digit7" gives Num1 + 6.
        return code[5] == '0' ? KeyCode::Num0 : offsetKey(KeyCode::Num1, code[5] - '1');
    }
    if (code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        // "F5" gives 5 and "F12" gives 1 * 10 + 2 = 12, hence F1 + 11. "F13" gives 13, fails the
        // range check and ends as Undefined.
        const int number = code[2] == '\0' ? code[1] - '0' : (code[1] - '0') * 10 + (code[2] - '0');
        if (number >= 1 && number <= 12 && (code[2] == '\0' || code[3] == '\0')) {
            return offsetKey(KeyCode::F1, number - 1);
        }
    }
    for (const NamedKey& named : NamedKeys) {
        if (std::strcmp(code, named.code) == 0) {
            return named.key;
        }
    }
    return KeyCode::Undefined;
}

// Takes the DOM's button numbers. Further buttons become Undefined, yet their presses are still
// queued.
MouseButton translateButton(unsigned short button) {
    switch (button) {
    case 0:
        return MouseButton::Left;
    case 1:
        return MouseButton::Middle;
    case 2:
        return MouseButton::Right;
    default:
        return MouseButton::Undefined;
    }
}

bool isFunctionKey(KeyCode key) {
    return key >= KeyCode::F1 && key <= KeyCode::F12;
}

// Keys the game knows stay with it, not with the browser (scrolling, moving the focus, searching); the browser's
// own shortcuts keep working, and so do the function keys (reload, full screen), which the game sees as well.
bool keepFromPage(KeyCode key, const EmscriptenKeyboardEvent& event) {
    // A true result makes Emscripten suppress the browser's default action. The game is told of
    // the key either way, even with Ctrl or Meta down.
    return key != KeyCode::Undefined && !isFunctionKey(key) && !event.ctrlKey && !event.metaKey;
}

// The void pointer is the WebWindow that registered the callback, so it must outlive the
// registration.
EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void* window) {
    const KeyCode key = translateKey(*event);
    static_cast<WebWindow*>(window)->keyPressed(key, event->repeat);
    return keepFromPage(key, *event);
}

EM_BOOL onKeyUp(int, const EmscriptenKeyboardEvent* event, void* window) {
    const KeyCode key = translateKey(*event);
    static_cast<WebWindow*>(window)->keyReleased(key);
    return keepFromPage(key, *event);
}

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* event, void* window) {
    auto* web = static_cast<WebWindow*>(window);
    web->pointerMoved(web->windowPixelsAt(event->targetX, event->targetY));
    return EM_TRUE;
}

EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* event, void* window) {
    auto* web = static_cast<WebWindow*>(window);
    web->buttonPressed(translateButton(event->button), web->windowPixelsAt(event->targetX, event->targetY));
    return EM_TRUE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* window) {
    static_cast<WebWindow*>(window)->focusLost();
    return EM_FALSE;
}

// The page's colours are the engine's: the table is handed over once.
void giveColoursToPage() {
    // The index sent here is the same number present writes as a cell's colour byte, so the two
    // must keep the same Color values.
    for (int index = 0; index < 8; ++index) {
        const Rgba rgba = rgbaOf(static_cast<Color>(index));
        qm_page_set_colour(index, rgba.r, rgba.g, rgba.b, rgba.a);
    }
}

} // namespace

std::unique_ptr<PlatformWindow> WebWindow::open(const WindowRequest& request) {
    // A zero from the page means failure; returning before construction leaves no callbacks
    // registered.
    if (qm_page_open(request.widthPixels, request.heightPixels, request.glyphSize) == 0) {
        return nullptr;
    }
    return std::unique_ptr<PlatformWindow>(new WebWindow(request));
}

WebWindow::WebWindow(const WindowRequest& request)
    : windowPixels{static_cast<float>(request.widthPixels), static_cast<float>(request.heightPixels)} {
    giveColoursToPage();
    // Keys are listened for on the whole browser window, so the canvas needs no focus. The mouse
    // is listened for on the canvas, which makes targetX and targetY relative to its corner.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &onKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &onKeyUp);
    emscripten_set_mousemove_callback(CanvasSelector, this, EM_TRUE, &onMouseMove);
    emscripten_set_mousedown_callback(CanvasSelector, this, EM_TRUE, &onMouseDown);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &onBlur);
}

// Null callbacks unregister the handlers; otherwise the browser would go on calling them with a
// pointer to a destroyed window.
WebWindow::~WebWindow() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(CanvasSelector, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(CanvasSelector, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

bool WebWindow::openFont(const std::string&) {
    return true;
}

void WebWindow::present(const Canvas& canvas) {
    for (int row = 0; row < Canvas::Rows; ++row) {
        for (int column = 0; column < Canvas::Columns; ++column) {
            const Canvas::Cell& cell = canvas.at(column, row);
            // Cells go row by row, two bytes apiece: column 3 of row 1 starts at 2 * (Columns +
            // 3).
            const std::size_t index = 2 * static_cast<std::size_t>(row * Canvas::Columns + column);
            // One byte holds codes up to 0xFF; a higher character becomes a space but keeps its
            // colour.
            cells[index] = static_cast<unsigned char>(cell.drawn && cell.character < 0x100 ? cell.character : U' ');
            cells[index + 1] =
                static_cast<unsigned char>(cell.drawn ? static_cast<int>(nearestNamedColor(cell.color)) : 0);
        }
    }
    // The buffer belongs to the window and is overwritten by the next present.
    qm_page_present(cells.data(), cells.size());
}

std::optional<InputEvent> WebWindow::nextInputEvent() {
    if (waiting.empty()) {
        return std::nullopt;
    }
    InputEvent event = waiting.front();
    waiting.pop_front();
    return event;
}

void WebWindow::setKeyRepeatEnabled(bool enabled) {
    keyRepeat = enabled;
}

void WebWindow::keyPressed(KeyCode key, bool repeated) {
    // Dropping repeats before the queue is touched leaves the first press unaffected by the
    // setting.
    if (repeated && !keyRepeat) {
        return;
    }
    held.insert(key);
    waiting.push_back({InputEvent::Kind::KeyPressed, key, MouseButton::Undefined, {}});
}

void WebWindow::keyReleased(KeyCode key) {
    // Only a key still held is released, so a late key-up after focusLost adds no second release.
    if (held.erase(key) > 0) {
        waiting.push_back({InputEvent::Kind::KeyReleased, key, MouseButton::Undefined, {}});
    }
}

void WebWindow::pointerMoved(Vec2 pixels) {
    waiting.push_back({InputEvent::Kind::PointerMoved, KeyCode::Undefined, MouseButton::Undefined, pixels});
}

void WebWindow::buttonPressed(MouseButton button, Vec2 pixels) {
    waiting.push_back({InputEvent::Kind::ButtonPressed, KeyCode::Undefined, button, pixels});
}

Vec2 WebWindow::windowPixelsAt(double pageX, double pageY) const {
    double width = 0.0;
    double height = 0.0;
    emscripten_get_element_css_size(CanvasSelector, &width, &height);
    // A canvas without a size would mean dividing by zero, so the origin is returned.
    if (width <= 0.0 || height <= 0.0) {
        return {};
    }
    // With a 1024-pixel window shown 512 wide, pageX 256 becomes 256 * 1024 / 512 = 512.
    return {static_cast<float>(pageX * windowPixels.x / width), static_cast<float>(pageY * windowPixels.y / height)};
}

void WebWindow::focusLost() {
    // Key-ups that happen while the page lacks focus don't arrive here, so releases are queued
    // now. The clear is needed because a moved-from set has unspecified contents.
    const std::set<KeyCode> released = std::move(held);
    held.clear();
    for (KeyCode key : released) {
        waiting.push_back({InputEvent::Kind::KeyReleased, key, MouseButton::Undefined, {}});
    }
}

} // namespace qm
