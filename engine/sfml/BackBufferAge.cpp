#include "BackBufferAge.hpp"

#if QM_HAVE_GLX
// After SFML's headers: Xlib's macros (None, Status) clash with SFML's names.
#include <GL/glx.h>
#include <GL/glxext.h>

#include <cstring>
#endif

namespace qm {

#if QM_HAVE_GLX

namespace {

bool listsExtension(const char* extensions, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* at = extensions; at && (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

// An extension counts only as the display lists it for the window's context: a client that knows it is not enough,
// and using one a server does not offer is an X error.
bool windowSystemOffers(sf::RenderWindow& window, const char* extension) {
    if (!window.setActive(true) || glXGetCurrentContext() == nullptr) {
        return false;
    }
    Display* display = glXGetCurrentDisplay();
    return display != nullptr && listsExtension(glXQueryExtensionsString(display, DefaultScreen(display)), extension);
}

// The window's drawable, current once SFML made the window's context current, which it may change between frames.
template <typename Use> void withCurrentDrawable(sf::RenderWindow& window, Use use) {
    if (!window.setActive(true)) {
        return;
    }
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display != nullptr && drawable != 0) {
        use(display, drawable);
    }
}

bool xRequestFailed = false;

int noteFailedRequest(Display*, XErrorEvent*) {
    xRequestFailed = true;
    return 0;
}

// Runs the requests with X errors noted rather than fatal, as they are by default; the earlier requests' errors go
// to the handler they were made under. True when none failed.
template <typename Requests> bool withoutFatalErrors(Display* display, Requests requests) {
    XSync(display, False);
    const XErrorHandler previous = XSetErrorHandler(noteFailedRequest);
    xRequestFailed = false;
    requests();
    XSync(display, False);
    XSetErrorHandler(previous);
    return !xRequestFailed;
}

} // namespace

BackBufferAge askWindowSystemForAge(sf::RenderWindow& window) {
    if (!windowSystemOffers(window, "GLX_EXT_buffer_age")) {
        return {};
    }
    return [&window] {
        unsigned age = 0;
        withCurrentDrawable(window, [&age](Display* display, GLXDrawable drawable) {
            glXQueryDrawable(display, drawable, GLX_BACK_BUFFER_AGE_EXT, &age);
        });
        return age;
    };
}

// The copy leaves the back buffer untouched, as the extension promises, and flushes the drawing first. While the window
// changes size the back buffer may not have its size yet, and the copy is refused.
KeepingShow askWindowSystemForKeepingShow(sf::RenderWindow& window) {
    const auto copySubBuffer = reinterpret_cast<PFNGLXCOPYSUBBUFFERMESAPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    if (copySubBuffer == nullptr || !windowSystemOffers(window, "GLX_MESA_copy_sub_buffer")) {
        return {};
    }
    return [&window, copySubBuffer] {
        const sf::Vector2u size = window.getSize();
        bool shown = false;
        withCurrentDrawable(window, [&](Display* display, GLXDrawable drawable) {
            shown = withoutFatalErrors(display, [&] {
                copySubBuffer(display, drawable, 0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
            });
        });
        return shown;
    };
}

#else

BackBufferAge askWindowSystemForAge(sf::RenderWindow&) {
    return {};
}

KeepingShow askWindowSystemForKeepingShow(sf::RenderWindow&) {
    return {};
}

#endif

} // namespace qm
