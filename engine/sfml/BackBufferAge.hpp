// What the window system promises of the window's back buffer once a frame has been shown. Only the window system
// knows: a buffer may come back kept, swapped for an older one or emptied, whatever was drawn into it.
#pragma once

#include <SFML/Graphics/RenderWindow.hpp>

#include <functional>

namespace qm {

// How many frames old the back buffer is: 1 when it holds the frame shown last, 2 the one before, and so on; 0 when
// its pixels are undefined.
using BackBufferAge = std::function<unsigned()>;
// Shows the back buffer's picture in the window and leaves the back buffer as it was, in place of a swap. False when
// the window system refused, as it may while the window changes size: the back buffer is then still to be shown.
using KeepingShow = std::function<bool()>;

// The window system's own answers for the window (GLX_EXT_buffer_age, GLX_MESA_copy_sub_buffer), or empty functions
// where it offers none.
BackBufferAge askWindowSystemForAge(sf::RenderWindow& window);
KeepingShow askWindowSystemForKeepingShow(sf::RenderWindow& window);

} // namespace qm
