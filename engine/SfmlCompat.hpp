// Every difference between SFML 2.5 and SFML 3 that the engine meets, kept in this one place.
// Only the display and input managers include it.
#pragma once

#include <SFML/Graphics.hpp>
#include <SFML/Window.hpp>

#include <memory>
#include <string>

namespace qm::sfml {

#if SFML_VERSION_MAJOR >= 3

// SFML 3 takes the size as one vector and the windowed state apart from the style. Titlebar alone
// gives a window without a close button or resizable border.
inline std::unique_ptr<sf::RenderWindow> createWindow(unsigned width, unsigned height, const std::string& title) {
    return std::make_unique<sf::RenderWindow>(sf::VideoMode({width, height}, 32), title, sf::Style::Titlebar,
                                              sf::State::Windowed, sf::ContextSettings{});
}

// SFML reads glyphs from the file as they are needed, so it must stay available while the font is
// in use.
inline bool openFont(sf::Font& font, const std::string& fileName) { return font.openFromFile(fileName); }

// The text refers to the font without copying it, so the font must outlive the text.
inline std::unique_ptr<sf::Text> createText(const sf::Font& font, unsigned characterSize) {
    return std::make_unique<sf::Text>(font, sf::String(), characterSize);
}

#else

inline std::unique_ptr<sf::RenderWindow> createWindow(unsigned width, unsigned height, const std::string& title) {
    return std::make_unique<sf::RenderWindow>(sf::VideoMode(width, height, 32), title, sf::Style::Titlebar,
                                              sf::ContextSettings());
}

inline bool openFont(sf::Font& font, const std::string& fileName) { return font.loadFromFile(fileName); }

// SFML 2 takes the string before the font; the wrapper keeps one parameter order for both.
inline std::unique_ptr<sf::Text> createText(const sf::Font& font, unsigned characterSize) {
    return std::make_unique<sf::Text>(sf::String(), font, characterSize);
}

#endif

} // namespace qm::sfml
