// A real window for the tests that look at what was drawn; needs an X display (the suite runs under Xvfb).
#pragma once

#include <quillmote/DisplayManager.hpp>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

// Starts the display manager once per process with the font laid out beside the game binary.
qm::DisplayManager& startTestDisplay();

// The display's window with every glyph of the frame so far drawn into it, so that what a test draws into it or
// reads from it comes after them; nullptr before the window opens.
sf::RenderWindow* displayWindow();
// The font glyphs are drawn with; nullptr until it has been opened.
const sf::Font* displayFont();
