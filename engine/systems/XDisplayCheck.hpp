// What SFML's window needs of an X server, asked where no answer can hold the program up or end it: SFML opens its
// display with no time limit and aborts when it cannot, and crashes where the server has no GLX.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace qm {

// Where the server of a display name listens: a local socket, or a TCP port on a host.
struct XServerAddress {
    std::string host; // empty for the local socket
    int display = 0;

    bool operator==(const XServerAddress& other) const { return host == other.host && display == other.display; }
};

// Nothing for a name without a display number, or one that names its server some other way (a socket's path, DECnet).
std::optional<XServerAddress> xServerAddressOf(const std::string& displayName);

// Empty when the display DISPLAY names can hold SFML's window, else why not, in a few words. The connection that asked
// stays open for the rest of the run, so the server never sees its last client leave, and reset, while SFML opens its
// own connection or opens the window again.
std::string whyXDisplayCannotHoldWindow(std::chrono::milliseconds answerWithin);

} // namespace qm
