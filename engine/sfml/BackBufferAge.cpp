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

// Undefined unless the window's context is current, which SFML may change between frames.
unsigned currentDrawableAge(sf::RenderWindow& window) {
    if (!window.setActive(true)) {
        return 0;
    }
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0) {
        return 0;
    }
    unsigned age = 0;
    glXQueryDrawable(display, drawable, GLX_BACK_BUFFER_AGE_EXT, &age);
    return age;
}

} // namespace

// The extension counts only as the display lists it for the context: a client that knows it is not enough, and
// asking a server that does not is an X error.
BackBufferAge askWindowSystemForAge(sf::RenderWindow& window) {
    if (!window.setActive(true) || glXGetCurrentContext() == nullptr) {
        return {};
    }
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr ||
        !listsExtension(glXQueryExtensionsString(display, DefaultScreen(display)), "GLX_EXT_buffer_age")) {
        return {};
    }
    return [&window] { return currentDrawableAge(window); };
}

#else

BackBufferAge askWindowSystemForAge(sf::RenderWindow&) {
    return {};
}

#endif

} // namespace qm
