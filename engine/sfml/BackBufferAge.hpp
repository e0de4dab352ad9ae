// How many frames old the window's back buffer is, as the window system tells once a frame has been shown: 1 when it
// holds the frame shown last, 2 the one before, and so on; 0 when its pixels are undefined. Only the window system
// knows: a buffer may come back kept, swapped for an older one or emptied, whatever is drawn in it.
#pragma once

#include <SFML/Graphics/RenderWindow.hpp>

#include <functional>

namespace qm {

using BackBufferAge = std::function<unsigned()>;

// The window system's own answer for the window (GLX_EXT_buffer_age), or an empty function where it gives none.
BackBufferAge askWindowSystemForAge(sf::RenderWindow& window);

} // namespace qm
