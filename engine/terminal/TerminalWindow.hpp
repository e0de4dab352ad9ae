// The game in the terminal it was started from, through ncurses: each presented canvas drawn cell for cell in the
// eight ANSI colours, bold, on black, only the cells that changed sent; keys and xterm mouse reports read back as
// the window's InputEvents. The terminal is given back as found on every way out, signals and crashes included.
#pragma once

#include "TerminalInput.hpp"
#include "WindowSystem.hpp"

#include <chrono>
#include <deque>
#include <memory>
#include <vector>

struct screen;

namespace qm {

class TerminalWindow : public PlatformWindow {
public:
    struct CellCount {
        int columns;
        int rows;
    };

    // nullptr unless standard input and output are both a terminal that the terminal database knows and that can
    // move its cursor; it then says why not.
    static std::unique_ptr<PlatformWindow> open(const WindowRequest& request);
    ~TerminalWindow() override;

    TerminalWindow(const TerminalWindow&) = delete;
    TerminalWindow& operator=(const TerminalWindow&) = delete;

    // The terminal's own font draws the glyphs.
    bool openFont(const std::string& fileName) override;
    // While the terminal is smaller than the field, the game waits here, showing the sizes, until it is not.
    void present(const Canvas& canvas) override;
    std::optional<InputEvent> nextInputEvent() override;
    // A terminal has no key repeat to turn off: every key it sends is a press.
    void setKeyRepeatEnabled(bool enabled) override;

private:
    TerminalWindow(const WindowRequest& request, screen* terminalScreen, CellCount terminalSize, bool hasMouse);

    struct Shown {
        char character = ' ';
        int pair = 0;
    };

    void drawAgain();
    void takeSignalsSeen();
    bool tooSmall() const;
    void showSizeMessage();
    void waitUntilLargeEnough();
    void drawCells(const Canvas& canvas);
    void readInput();
    // Once the terminal has hung up or its input ended, the game is asked to close, as a window is.
    void requestCloseOnceGone();
    void queue(const std::vector<InputEvent>& events);
    std::int64_t nowMilliseconds() const;

    screen* terminalScreen;
    int columns; // the field's
    int rows;
    CellCount terminal; // the terminal's own size, which curses is told only up to the field's and one more
    bool mouse;         // whether the terminal database gives the terminal a mouse
    Vec2 cellPixels;
    TerminalInput input;
    KeyHold keyHold;
    std::deque<InputEvent> waiting;
    std::vector<Shown> shown; // what the terminal shows of the field; a pair of 0 marks a cell to draw again
    std::chrono::steady_clock::time_point opened;
    bool readSinceFrame = false;
    bool inputEnded = false;
    bool closeRequested = false;
};

} // namespace qm
