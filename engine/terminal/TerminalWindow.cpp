#include "TerminalWindow.hpp"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>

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

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int OtherSignals[] = {SIGWINCH, SIGTSTP};
struct sigaction previousActions[NSIG];
bool handled[NSIG] = {};

bool isFault(int signal) {
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
}

void giveTerminalBack() {
    if (keeping.leaveLength > 0) {
        ssize_t written = write(STDOUT_FILENO, keeping.leave, keeping.leaveLength);
        static_cast<void>(written);
    }
    if (keeping.haveModes) {
        tcsetattr(STDIN_FILENO, TCSADRAIN, &keeping.modes);
    }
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

void keepLeaveSequence() {
    const std::string leave = MouseOff + capability("sgr0") + capability("cnorm") + capability("rmcup");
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
    def_prog_mode();
}

int fieldCells(int pixels, float cellPixels) {
    return static_cast<int>(static_cast<float>(pixels) / cellPixels + 0.5f);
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
        return nullptr;
    }
    keeping.haveModes = tcgetattr(STDIN_FILENO, &keeping.modes) == 0;
    // Before ncurses starts, so that it leaves these signals to us.
    handleSignals();
    screen* terminalScreen = newterm(nullptr, stdout, stdin);
    if (!terminalScreen) {
        restoreSignals();
        return nullptr;
    }
    set_term(terminalScreen);
    setUpScreen();
    keepLeaveSequence();
    return std::unique_ptr<PlatformWindow>(new TerminalWindow(request, terminalScreen));
}

TerminalWindow::TerminalWindow(const WindowRequest& request, screen* openedScreen)
    : terminalScreen(openedScreen), columns(fieldCells(request.widthPixels, request.cellSize.x)),
      rows(fieldCells(request.heightPixels, request.cellSize.y)), cellPixels(request.cellSize),
      input(columns, rows, cellPixels), keyHold(KeyHoldMilliseconds), shown(static_cast<std::size_t>(columns * rows)),
      opened(std::chrono::steady_clock::now()) {
    refresh();
    writeAll(MouseOn);
}

TerminalWindow::~TerminalWindow() {
    writeAll(MouseOff);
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
        writeAll(capability("smcup") + capability("civis") + MouseOn);
        drawAgain();
    }
    if (resizedSeen) {
        resizedSeen = 0;
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
            resizeterm(size.ws_row, size.ws_col);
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
        "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ": please make it larger.",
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
    while (tooSmall()) {
        pollfd terminalInput{STDIN_FILENO, POLLIN, 0};
        if (poll(&terminalInput, 1, 200) > 0) {
            char dropped[256];
            if (read(STDIN_FILENO, dropped, sizeof dropped) <= 0) {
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
        if (event.kind != InputEvent::Kind::KeyPressed || keyHold.press(event.key, now)) {
            waiting.push_back(event);
        }
    }
}

void TerminalWindow::readInput() {
    for (KeyCode key : keyHold.releasesDue(nowMilliseconds())) {
        waiting.push_back(InputEvent{InputEvent::Kind::KeyReleased, key, MouseButton::Undefined, {}});
    }
    bool anyRead = false;
    pollfd terminalInput{STDIN_FILENO, POLLIN, 0};
    while (poll(&terminalInput, 1, 0) > 0 && (terminalInput.revents & POLLIN)) {
        char bytes[4096];
        const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count <= 0) {
            break;
        }
        anyRead = true;
        queue(input.translate(std::string_view(bytes, static_cast<std::size_t>(count))));
    }
    if (!anyRead) {
        queue(input.flush());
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
