#include "TerminalWindow.hpp"

#include "Printable.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// Function-like macros such as clear() and erase() would rewrite the engine's own names.
#define NCURSES_NOMACROS
#include <curses.h>

namespace qm {

namespace {

// A key counts as down this long after its press or its last repeat: longer than the gaps between a held key's
// repeats, short enough that a tap is a tap.
constexpr std::int64_t KeyHoldMilliseconds = 150;

// Any-motion mouse tracking in the SGR form, turned on after the terminal is set up and off before it is given back.
const char MouseOn[] = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
const char MouseOff[] = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";

// Colour n draws with pair n + 1; pair 0 is the terminal's own and never used.
constexpr int WhitePair = static_cast<int>(Color::White) + 1;

// What the signal handlers need, set up before the terminal is taken and read with async-signal-safe calls only.
struct TerminalKeeping {
    termios modes{};
    bool haveModes = false;
    char leave[512] = {};
    std::size_t leaveLength = 0;
};
TerminalKeeping keeping;
volatile std::sig_atomic_t resizedSeen = 0;
volatile std::sig_atomic_t resumedSeen = 0;
volatile std::sig_atomic_t hangUpSeen = 0;

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
// A hang-up ends the game as a close request does, through its own shutdown.
constexpr int OtherSignals[] = {SIGWINCH, SIGTSTP, SIGHUP};
struct sigaction previousActions[NSIG];
bool handled[NSIG] = {};

bool isFault(int signal) {
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
}

void giveModesBack() {
    if (keeping.haveModes) {
        tcsetattr(STDIN_FILENO, TCSANOW, &keeping.modes);
    }
}

// From a signal handler too: the leave sequence goes out only if it can at once, since output may be stopped and
// a write or a drain would then wait for ever; the modes are set again without waiting for the output.
void giveTerminalBack() {
    if (keeping.leaveLength > 0) {
        const int flags = fcntl(STDOUT_FILENO, F_GETFL);
        fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
        ssize_t written = write(STDOUT_FILENO, keeping.leave, keeping.leaveLength);
        static_cast<void>(written);
        fcntl(STDOUT_FILENO, F_SETFL, flags);
    }
    giveModesBack();
}

// The terminal first, then whatever would have happened without us: a fault returns and happens again.
void onEndingSignal(int signal, siginfo_t* info, void*) {
    giveTerminalBack();
    sigaction(signal, &previousActions[signal], nullptr);
    if (!isFault(signal) || info == nullptr || info->si_code <= 0) {
        raise(signal);
    }
}

void onOtherSignal(int signal) {
    if (signal == SIGWINCH) {
        resizedSeen = 1;
        return;
    }
    if (signal == SIGHUP) {
        hangUpSeen = 1;
        return;
    }
    // Suspended (Ctrl+Z): the shell gets its terminal back; the picture comes back on resuming.
    giveTerminalBack();
    kill(getpid(), SIGSTOP);
    resumedSeen = 1;
}

void handle(int signal, void (*handler)(int, siginfo_t*, void*), void (*plain)(int)) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    if (handler) {
        action.sa_sigaction = handler;
        action.sa_flags = SA_SIGINFO;
    } else {
        action.sa_handler = plain;
        action.sa_flags = SA_RESTART;
    }
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    // A signal the program was started to ignore (nohup) stays ignored.
    if (previous.sa_handler == SIG_IGN && !(previous.sa_flags & SA_SIGINFO)) {
        return;
    }
    sigaction(signal, &action, &previousActions[signal]);
    handled[signal] = true;
}

void handleSignals() {
    for (int signal : EndingSignals) {
        handle(signal, &onEndingSignal, nullptr);
    }
    for (int signal : OtherSignals) {
        handle(signal, nullptr, &onOtherSignal);
    }
}

void restoreSignals() {
    for (int signal = 0; signal < NSIG; ++signal) {
        if (handled[signal]) {
            sigaction(signal, &previousActions[signal], nullptr);
            handled[signal] = false;
        }
    }
}

std::string capability(const char* name) {
    const char* value = tigetstr(name);
    return value && value != reinterpret_cast<const char*>(-1) ? std::string(value) : std::string();
}

// TERM as it is set, to be named in a line on the terminal.
std::string termSetting() {
    const char* name = std::getenv("TERM");
    return "TERM=" + escapedForTerminal(name ? name : "");
}

std::string whyCursesCannotStart() {
    return std::getenv("TERM") ? "the terminal database does not know " + termSetting() : "TERM is not set";
}

// Mouse reports are asked for only where the terminal database gives the terminal a mouse: elsewhere the codes
// could show as text, or mean something else.
const char* mouseOnFor(bool mouse) {
    return mouse ? MouseOn : "";
}
const char* mouseOffFor(bool mouse) {
    return mouse ? MouseOff : "";
}

void keepLeaveSequence(bool mouse) {
    const std::string leave = mouseOffFor(mouse) + capability("sgr0") + capability("cnorm") + capability("rmcup");
    keeping.leaveLength = std::min(leave.size(), sizeof keeping.leave);
    std::memcpy(keeping.leave, leave.data(), keeping.leaveLength);
}

void writeAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

// Ctrl+S would stop the output, and the game with it, until Ctrl+Q: it is a key like any other.
void turnFlowControlOff() {
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
        modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    }
}

void setUpScreen() {
    cbreak(); // Ctrl+C and Ctrl+Z stay signals
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE); // the bytes are read and translated by TerminalInput
    typeahead(-1);
    leaveok(stdscr, TRUE);
    curs_set(0);
    if (has_colors()) {
        start_color();
        for (short color = 0; color < 8; ++color) {
            init_pair(static_cast<short>(color + 1), color, COLOR_BLACK);
        }
    }
    bkgdset(static_cast<chtype>(' ') | static_cast<chtype>(COLOR_PAIR(WhitePair)));
    erase();
    // Last, as curses sets the modes from its own copy, and then kept as the game's modes.
    turnFlowControlOff();
    def_prog_mode();
}

int fieldCells(int pixels, float cellPixels) {
    return static_cast<int>(static_cast<float>(pixels) / cellPixels + 0.5f);
}

TerminalWindow::CellCount fieldOf(const WindowRequest& request) {
    return {fieldCells(request.widthPixels, request.cellSize.x), fieldCells(request.heightPixels, request.cellSize.y)};
}

std::optional<TerminalWindow::CellCount> terminalSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return std::nullopt;
    }
    return TerminalWindow::CellCount{size.ws_col, size.ws_row};
}

// What curses is told of the terminal: at most one cell wider and higher than the field. Curses keeps copies of the
// whole screen, so a huge terminal cost minutes and gigabytes for a picture of 80 x 24; the spare cell keeps the
// field off the right margin and the last row, where wrapping and scrolling differ from terminal to terminal.
TerminalWindow::CellCount cursesSize(TerminalWindow::CellCount terminal, TerminalWindow::CellCount field) {
    return {std::min(terminal.columns, field.columns + 1), std::min(terminal.rows, field.rows + 1)};
}

// An environment variable set for as long as this lives, then put back as it was.
class EnvironmentSetting {
public:
    EnvironmentSetting(const char* settingName, int value) : name(settingName) {
        if (const char* before = std::getenv(name)) {
            previous = before;
        }
        setenv(name, std::to_string(value).c_str(), 1);
    }
    ~EnvironmentSetting() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

// Curses takes LINES and COLUMNS from the environment over the terminal's own size, and reads them as it starts.
screen* newScreenOfAtMost(TerminalWindow::CellCount size) {
    const EnvironmentSetting lines("LINES", size.rows);
    const EnvironmentSetting columns("COLUMNS", size.columns);
    return newterm(nullptr, stdout, stdin);
}

char printable(const Canvas::Cell& cell) {
    return cell.drawn && cell.character >= U' ' && cell.character < U'\x7f' ? static_cast<char>(cell.character) : ' ';
}

int pairOf(const Canvas::Cell& cell) {
    return cell.drawn ? static_cast<int>(nearestNamedColor(cell.color)) + 1 : WhitePair;
}

} // namespace

std::unique_ptr<PlatformWindow> TerminalWindow::open(const WindowRequest& request) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        sayWhyNotOpened("standard input and output are not a terminal");
        return nullptr;
    }
    keeping.haveModes = tcgetattr(STDIN_FILENO, &keeping.modes) == 0;
    // Before ncurses starts, so that it leaves these signals to us.
    handleSignals();
    const CellCount field = fieldOf(request);
    const std::optional<CellCount> size = terminalSize();
    screen* terminalScreen = size ? newScreenOfAtMost(cursesSize(*size, field)) : newterm(nullptr, stdout, stdin);
    if (!terminalScreen) {
        restoreSignals();
        sayWhyNotOpened(whyCursesCannotStart());
        return nullptr;
    }
    set_term(terminalScreen);
    // Nothing is drawn on a terminal that cannot place a character, such as TERM=dumb: it is refused, untouched.
    if (capability("cup").empty()) {
        delscreen(terminalScreen);
        giveModesBack();
        restoreSignals();
        sayWhyNotOpened("this terminal (" + termSetting() + ") cannot move its cursor");
        return nullptr;
    }
    const bool mouse = !capability("kmous").empty();
    setUpScreen();
    keepLeaveSequence(mouse);
    return std::unique_ptr<PlatformWindow>(
        new TerminalWindow(request, terminalScreen, size.value_or(CellCount{COLS, LINES}), mouse));
}

TerminalWindow::TerminalWindow(const WindowRequest& request, screen* openedScreen, CellCount terminalSize,
                               bool hasMouse)
    : terminalScreen(openedScreen), columns(fieldOf(request).columns), rows(fieldOf(request).rows),
      terminal(terminalSize), mouse(hasMouse), cellPixels(request.cellSize), input(columns, rows, cellPixels),
      keyHold(KeyHoldMilliseconds), shown(static_cast<std::size_t>(columns * rows)),
      opened(std::chrono::steady_clock::now()) {
    refresh();
    writeAll(mouseOnFor(mouse));
}

TerminalWindow::~TerminalWindow() {
    writeAll(mouseOffFor(mouse));
    endwin();
    delscreen(terminalScreen);
    if (keeping.haveModes) {
        tcsetattr(STDIN_FILENO, TCSADRAIN, &keeping.modes);
    }
    keeping.leaveLength = 0;
    restoreSignals();
}

bool TerminalWindow::openFont(const std::string&) {
    return true;
}

void TerminalWindow::setKeyRepeatEnabled(bool) {}

std::int64_t TerminalWindow::nowMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - opened).count();
}

void TerminalWindow::drawAgain() {
    for (Shown& cell : shown) {
        cell.pair = 0;
    }
    erase();
    clearok(curscr, TRUE);
}

void TerminalWindow::takeSignalsSeen() {
    if (resumedSeen) {
        resumedSeen = 0;
        reset_prog_mode();
        writeAll(capability("smcup") + capability("civis") + mouseOnFor(mouse));
        drawAgain();
    }
    if (resizedSeen) {
        resizedSeen = 0;
        if (const std::optional<CellCount> size = terminalSize()) {
            terminal = *size;
            const CellCount told = cursesSize(terminal, {columns, rows});
            resizeterm(told.rows, told.columns);
        }
        drawAgain();
    }
}

bool TerminalWindow::tooSmall() const {
    return COLS < columns || LINES < rows;
}

void TerminalWindow::showSizeMessage() {
    erase();
    const std::string lines[] = {
        "This game needs a terminal of " + std::to_string(columns) + " x " + std::to_string(rows) + ".",
        "This one is " + std::to_string(terminal.columns) + " x " + std::to_string(terminal.rows) +
            ": please make it larger.",
    };
    const int top = std::max(0, LINES / 2 - 1);
    for (int i = 0; i < 2; ++i) {
        const std::string& line = lines[i];
        const int left = std::max(0, (COLS - static_cast<int>(line.size())) / 2);
        attr_set(A_BOLD, static_cast<short>(WhitePair), nullptr);
        mvaddnstr(top + i, left, line.c_str(), COLS - left);
    }
    refresh();
}

// The game stands still meanwhile; what is typed is dropped, since nobody sees what it would do.
void TerminalWindow::waitUntilLargeEnough() {
    showSizeMessage();
    while (tooSmall() && !hangUpSeen) {
        pollfd terminalInput{STDIN_FILENO, POLLIN, 0};
        if (poll(&terminalInput, 1, 200) > 0) {
            char dropped[256];
            if (read(STDIN_FILENO, dropped, sizeof dropped) <= 0) {
                inputEnded = true;
                return;
            }
        }
        if (resizedSeen || resumedSeen) {
            takeSignalsSeen();
            showSizeMessage();
        }
    }
    input = TerminalInput(columns, rows, cellPixels);
    drawAgain();
}

void TerminalWindow::drawCells(const Canvas& canvas) {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Canvas::Cell& cell = canvas.at(column, row);
            const Shown now{printable(cell), pairOf(cell)};
            Shown& before = shown[static_cast<std::size_t>(row * columns + column)];
            if (before.character == now.character && before.pair == now.pair) {
                continue;
            }
            before = now;
            mvaddch(row, column,
                    static_cast<chtype>(static_cast<unsigned char>(now.character)) | A_BOLD |
                        static_cast<chtype>(COLOR_PAIR(now.pair)));
        }
    }
}

void TerminalWindow::present(const Canvas& canvas) {
    takeSignalsSeen();
    if (tooSmall()) {
        waitUntilLargeEnough();
    }
    drawCells(canvas);
    refresh();
    readSinceFrame = false;
}

void TerminalWindow::queue(const std::vector<InputEvent>& events) {
    const std::int64_t now = nowMilliseconds();
    for (const InputEvent& event : events) {
        if (event.kind == InputEvent::Kind::KeyPressed) {
            keyHold.press(event.key, now);
        }
        waiting.push_back(event);
    }
}

void TerminalWindow::readInput() {
    for (KeyCode key : keyHold.releasesDue(nowMilliseconds())) {
        waiting.push_back(InputEvent{InputEvent::Kind::KeyReleased, key, MouseButton::Undefined, {}});
    }
    bool anyRead = false;
    pollfd terminalInput{STDIN_FILENO, POLLIN, 0};
    // A hung-up terminal polls ready too; its read then says it is gone.
    while (!inputEnded && poll(&terminalInput, 1, 0) > 0) {
        char bytes[4096];
        const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            break;
        }
        if (count <= 0) {
            inputEnded = true; // end of file, or EIO once the terminal has closed
            break;
        }
        anyRead = true;
        queue(input.translate(std::string_view(bytes, static_cast<std::size_t>(count))));
    }
    if (!anyRead) {
        queue(input.flush());
    }
    requestCloseOnceGone();
}

void TerminalWindow::requestCloseOnceGone() {
    if (!closeRequested && (inputEnded || hangUpSeen)) {
        closeRequested = true;
        waiting.push_back(InputEvent{InputEvent::Kind::CloseRequested, KeyCode::Undefined, MouseButton::Undefined, {}});
    }
}

// Everything that came since the last frame, taken once a frame, as a window's event queue is drained.
std::optional<InputEvent> TerminalWindow::nextInputEvent() {
    if (waiting.empty() && !readSinceFrame) {
        readSinceFrame = true;
        readInput();
    }
    if (waiting.empty()) {
        return std::nullopt;
    }
    const InputEvent next = waiting.front();
    waiting.pop_front();
    return next;
}

} // namespace qm
