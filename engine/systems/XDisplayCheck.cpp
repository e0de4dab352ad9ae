/*
 * Tries a display in steps, so that one that cannot serve is turned down with a short reason. The
 * display name is parsed to an address, a plain socket connects there and sends the X set-up
 * request, and connecting and waiting for the answer share one deadline. Xlib then opens the
 * display, and a GL context is made on a throwaway window. A display that passes is kept in a
 * static, so later calls return at once, while a failure is checked afresh. That static, the X
 * error flag and Xlib's error handler belong to the whole process, so calls must not overlap.
 */
#include "XDisplayCheck.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Last: their macros (None, Bool, Status) would rewrite names in the headers above.
#include <GL/glx.h>
#include <X11/Xlib.h>

namespace qm {

namespace {

using Clock = std::chrono::steady_clock;

bool allDigits(const std::string& text) {
    // Empty text fails here, as all_of alone would accept it: "host:" and "host:0." are refused
    // that way.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The protocol named before a slash, as in "tcp/host:0"; the rest of the name is left.
std::string takeProtocol(std::string& name) {
    const std::size_t slash = name.find('/');
    // A leading slash names no protocol and stays in the name, so xServerAddressOf refuses a path
    // such as "/dir/x:0".
    if (slash == std::string::npos || slash == 0) {
        return {};
    }
    std::string protocol = name.substr(0, slash);
    name.erase(0, slash + 1);
    return protocol;
}

// A file descriptor closed when it goes.
class Socket {
public:
    explicit Socket(int descriptor = -1) : fd(descriptor) {}
    Socket(Socket&& other) noexcept : fd(other.fd) { other.fd = -1; }
    Socket& operator=(Socket&& other) noexcept {
        // The old descriptor goes to the expiring source, whose destructor closes it.
        std::swap(fd, other.fd);
        return *this;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (fd >= 0) {
            close(fd);
        }
    }
    int get() const { return fd; }
    bool isOpen() const { return fd >= 0; }

private:
    int fd;
};

int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative, as poll would take that for no limit at all; at 0 it only looks and returns.
    return left > 0 ? static_cast<int>(left) : 0;
}

bool waitFor(int fd, short events, Clock::time_point deadline) {
    pollfd watched{fd, events, 0};
    int ready = 0;
    do {
        // The time left is worked out again on each try, so signals cannot stretch the wait past
        // the deadline.
        ready = poll(&watched, 1, millisecondsLeft(deadline));
    } while (ready < 0 && errno == EINTR);
    // poll also returns for errors and hang-ups nobody asked for; these alone do not count as
    // ready.
    return ready > 0 && (watched.revents & events) != 0;
}

// A connection begun without blocking, finished by the deadline.
bool connectBy(int fd, const sockaddr* address, socklen_t length, Clock::time_point deadline) {
    if (connect(fd, address, length) == 0) {
        return true;
    }
    if (errno != EINPROGRESS || !waitFor(fd, POLLOUT, deadline)) {
        return false;
    }
    // Writable only means the attempt has ended; SO_ERROR tells whether it succeeded.
    int error = 0;
    socklen_t errorLength = sizeof error;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) == 0 && error == 0;
}

Socket connectLocal(int display, Clock::time_point deadline) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
    // The abstract name first, as Xlib tries them on Linux: a silent socket at one of the two is then met by both.
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An abstract name starts with a zero byte: the path is copied in from index 1, behind the
        // byte the initialiser cleared.
        const std::size_t start = abstract ? 1 : 0;
        if (start + path.size() >= sizeof address.sun_path) {
            return Socket();
        }
        std::memcpy(address.sun_path + start, path.data(), path.size());
        // Each byte within the length is part of an abstract name, so the unused tail must not be
        // counted. For display 0 the path has 17 characters, giving 18 bytes past the offset with
        // the leading zero, 17 without.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size());
        Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (socket.isOpen() && connectBy(socket.get(), reinterpret_cast<const sockaddr*>(&address), length, deadline)) {
            return socket;
        }
    }
    return Socket();
}

Socket connectTcp(const XServerAddress& server, Clock::time_point deadline) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Display 1 is port 6001.
    const std::string port = std::to_string(6000 + server.display);
    if (getaddrinfo(server.host.c_str(), port.c_str(), &hints, &found) != 0) {
        return Socket();
    }
    Socket connected;
    for (const addrinfo* at = found; at && !connected.isOpen(); at = at->ai_next) {
        Socket socket(::socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol));
        if (socket.isOpen() && connectBy(socket.get(), at->ai_addr, at->ai_addrlen, deadline)) {
            connected = std::move(socket);
        }
    }
    freeaddrinfo(found);
    return connected;
}

// The connection set-up's opening request, least significant byte first, protocol 11.0, with no authorisation: any
// server answers it, be it to refuse.
bool sendSetupRequest(int fd) {
    const unsigned char request[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Without MSG_NOSIGNAL, a server that has already hung up would end the program with SIGPIPE.
    return send(fd, request, sizeof request, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof request);
}

Socket connectTo(const XServerAddress& server, Clock::time_point deadline) {
    return server.host.empty() ? connectLocal(server.display, deadline) : connectTcp(server, deadline);
}

// Whatever the server answers, by the deadline.
bool answersBy(int fd, Clock::time_point deadline) {
    unsigned char status = 0;
    // One byte of any value will do; a connection closed without an answer gives 0 from recv and
    // fails.
    return sendSetupRequest(fd) && waitFor(fd, POLLIN, deadline) && recv(fd, &status, 1, 0) == 1;
}

bool xRequestFailed = false;

int noteFailedRequest(Display*, XErrorEvent*) {
    xRequestFailed = true;
    return 0;
}

// Whether a GL context can be made current on a window of the display, as SFML's window will need. X errors are
// noted, not fatal as they are by default.
bool makesGlContext(Display* display) {
    // Errors of earlier requests are brought in first, so they go to the previous handler and are
    // not blamed on this test.
    XSync(display, False);
    const XErrorHandler previous = XSetErrorHandler(noteFailedRequest);
    xRequestFailed = false;
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    bool made = false;
    if (visual) {
        const Window root = RootWindow(display, visual->screen);
        XSetWindowAttributes windowAttributes{};
        // The visual may differ from the root window's; a colormap and border copied from the
        // parent could then make the server refuse the window.
        windowAttributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
        const Window window = XCreateWindow(display, root, 0, 0, 1, 1, 0, visual->depth, InputOutput, visual->visual,
                                            CWColormap | CWBorderPixel, &windowAttributes);
        const GLXContext context = glXCreateContext(display, visual, nullptr, True);
        // Requests are buffered and errors come back later: only after this round trip does the
        // flag speak for the window and the context.
        XSync(display, False);
        made = context && !xRequestFailed && glXMakeCurrent(display, window, context);
        // Released first, as a context that is still current is not destroyed until it stops being
        // so.
        glXMakeCurrent(display, None, nullptr);
        if (context) {
            glXDestroyContext(display, context);
        }
        XDestroyWindow(display, window);
        XFreeColormap(display, windowAttributes.colormap);
        XFree(visual);
    }
    // Late errors must arrive while the noting handler is still in place; they too turn the result
    // to false.
    XSync(display, False);
    XSetErrorHandler(previous);
    return made && !xRequestFailed;
}

std::string whyDisplayCannot(Display* display) {
    int errorBase = 0;
    int eventBase = 0;
    if (!glXQueryExtension(display, &errorBase, &eventBase)) {
        return "the X display has no GLX";
    }
    if (!makesGlContext(display)) {
        return "the X display cannot make an OpenGL context";
    }
    return {};
}

} // namespace

// "tcp/box:1.0" gives host "box" and display 1, the screen after the dot being checked and
// dropped. ":0" and "unix:0" give the local socket, "tcp/:0" gives localhost.
std::optional<XServerAddress> xServerAddressOf(const std::string& displayName) {
    std::string name = displayName;
    const std::string protocol = takeProtocol(name);
    const std::size_t colon = name.rfind(':');
    // The last colon counts, since an IPv6 host has its own: "::1:0" is host "::1", display 0. A
    // double colon just before the number, as in "box::0", is DECnet's form.
    if (colon == std::string::npos || name.find('/') != std::string::npos || (colon > 0 && name[colon - 1] == ':')) {
        return std::nullopt;
    }
    std::string number = name.substr(colon + 1);
    const std::size_t dot = number.find('.');
    if (dot != std::string::npos) {
        if (!allDigits(number.substr(dot + 1))) {
            return std::nullopt;
        }
        number.erase(dot);
    }
    // Five digits at most keep atoi within an int.
    if (!allDigits(number) || number.size() > 5) {
        return std::nullopt;
    }
    std::string host = name.substr(0, colon);
    const bool local =
        protocol == "unix" || protocol == "local" || (protocol.empty() && (host.empty() || host == "unix"));
    if (local) {
        host.clear();
    } else if (host.empty()) {
        host = "localhost";
    }
    return XServerAddress{host, std::atoi(number.c_str())};
}

std::string whyXDisplayCannotHoldWindow(std::chrono::milliseconds answerWithin) {
    static Display* held = nullptr;
    if (held) {
        return {};
    }
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        return "no X display answers";
    }
    // The probe stays open until Xlib has connected: while it is the server's only client, its leaving would reset it.
    // A name it cannot follow is left to Xlib, with no time limit.
    Socket probe;
    if (const std::optional<XServerAddress> server = xServerAddressOf(name)) {
        const Clock::time_point deadline = Clock::now() + answerWithin;
        probe = connectTo(*server, deadline);
        if (!probe.isOpen()) {
            return "no X display answers";
        }
        if (!answersBy(probe.get(), deadline)) {
            // Rounded up to whole seconds: 2000 ms gives 2, and 1500 ms gives 2 as well.
            return "the X display does not answer within " + std::to_string((answerWithin.count() + 999) / 1000) + " s";
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return "no X display answers";
    }
    std::string whyNot = whyDisplayCannot(display);
    if (whyNot.empty()) {
        // Only a display that passed is held; one that failed is closed, and the next call starts
        // again from DISPLAY.
        held = display;
    } else {
        XCloseDisplay(display);
    }
    return whyNot;
}

} // namespace qm
