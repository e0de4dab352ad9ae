// The window systems a game can be shown with: the SFML window and the terminal. Part of Quillmote::engine only;
// a program linked with Quillmote::core alone runs without a window and must not call this.
#pragma once

namespace qm {

// Puts the window and the terminal at the display manager's disposal, to be chosen at its start by the game's
// settings (Settings::windowSystem). Quillmote::engine calls it before main; calling it again changes nothing.
void useWindowSystems();

} // namespace qm
