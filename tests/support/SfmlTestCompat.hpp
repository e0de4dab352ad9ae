// The differences between SFML 2.5 and SFML 3 that only tests meet: reading back what a window holds, asking the
// window system about a window, and making window events by hand. The engine's own are in SfmlCompat.hpp.
#pragma once

#include "SfmlCompat.hpp"

#include <SFML/Graphics.hpp>
#include <SFML/Window.hpp>

namespace qm::sfml {

#if SFML_VERSION_MAJOR >= 3

// What has been drawn into the window's back buffer since it was last cleared, and the window's handle for asking
// the window system about it.
inline sf::Image copyBackBuffer(const sf::RenderWindow& window) {
    sf::Texture texture(window.getSize());
    texture.update(window);
    return texture.copyToImage();
}

inline void setPixel(sf::Image& image, unsigned x, unsigned y, sf::Color color) {
    image.setPixel({x, y}, color);
}
inline sf::Color pixelOf(const sf::Image& image, unsigned x, unsigned y) {
    return image.getPixel({x, y});
}

inline sf::WindowHandle nativeHandle(const sf::Window& window) {
    return window.getNativeHandle();
}

inline sf::Vector2u desktopSize() {
    return sf::VideoMode::getDesktopMode().size;
}

// Window events made by hand, so that their translation can be tested without a window.
namespace made {

inline sf::Event keyPressed(sf::Keyboard::Key key, bool alt = false) {
    sf::Event::KeyPressed pressed;
    pressed.code = key;
    pressed.alt = alt;
    return sf::Event(pressed);
}
inline sf::Event keyReleased(sf::Keyboard::Key key) {
    sf::Event::KeyReleased released;
    released.code = key;
    return sf::Event(released);
}
inline sf::Event pointerMoved(int x, int y) {
    return sf::Event(sf::Event::MouseMoved{{x, y}});
}
inline sf::Event buttonPressed(sf::Mouse::Button button, int x, int y) {
    return sf::Event(sf::Event::MouseButtonPressed{button, {x, y}});
}
inline sf::Event buttonReleased(sf::Mouse::Button button, int x, int y) {
    return sf::Event(sf::Event::MouseButtonReleased{button, {x, y}});
}
inline sf::Event wheelScrolled(float delta, int x, int y) {
    return sf::Event(sf::Event::MouseWheelScrolled{sf::Mouse::Wheel::Vertical, delta, {x, y}});
}
inline sf::Event closed() {
    return sf::Event(sf::Event::Closed{});
}
inline sf::Event resized(unsigned width, unsigned height) {
    return sf::Event(sf::Event::Resized{{width, height}});
}
inline sf::Event textEntered(char32_t character) {
    return sf::Event(sf::Event::TextEntered{character});
}
inline sf::Event focusLost() {
    return sf::Event(sf::Event::FocusLost{});
}
inline sf::Event focusGained() {
    return sf::Event(sf::Event::FocusGained{});
}
inline sf::Event pointerLeft() {
    return sf::Event(sf::Event::MouseLeft{});
}

} // namespace made

#else

inline sf::Image copyBackBuffer(const sf::RenderWindow& window) {
    sf::Texture texture;
    texture.create(window.getSize().x, window.getSize().y);
    texture.update(window);
    return texture.copyToImage();
}

inline void setPixel(sf::Image& image, unsigned x, unsigned y, sf::Color color) {
    image.setPixel(x, y, color);
}
inline sf::Color pixelOf(const sf::Image& image, unsigned x, unsigned y) {
    return image.getPixel(x, y);
}

inline sf::WindowHandle nativeHandle(const sf::Window& window) {
    return window.getSystemHandle();
}

inline sf::Vector2u desktopSize() {
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    return {desktop.width, desktop.height};
}

// Window events made by hand, so that their translation can be tested without a window.
namespace made {

inline sf::Event ofType(sf::Event::EventType type) {
    sf::Event event{};
    event.type = type;
    return event;
}
inline sf::Event keyPressed(sf::Keyboard::Key key, bool alt = false) {
    sf::Event event = ofType(sf::Event::KeyPressed);
    event.key.code = key;
    event.key.alt = alt;
    return event;
}
inline sf::Event keyReleased(sf::Keyboard::Key key) {
    sf::Event event = ofType(sf::Event::KeyReleased);
    event.key.code = key;
    return event;
}
inline sf::Event pointerMoved(int x, int y) {
    sf::Event event = ofType(sf::Event::MouseMoved);
    event.mouseMove = {x, y};
    return event;
}
inline sf::Event buttonPressed(sf::Mouse::Button button, int x, int y) {
    sf::Event event = ofType(sf::Event::MouseButtonPressed);
    event.mouseButton = {button, x, y};
    return event;
}
inline sf::Event buttonReleased(sf::Mouse::Button button, int x, int y) {
    sf::Event event = ofType(sf::Event::MouseButtonReleased);
    event.mouseButton = {button, x, y};
    return event;
}
inline sf::Event wheelScrolled(float delta, int x, int y) {
    sf::Event event = ofType(sf::Event::MouseWheelScrolled);
    event.mouseWheelScroll = {sf::Mouse::VerticalWheel, delta, x, y};
    return event;
}
inline sf::Event closed() {
    return ofType(sf::Event::Closed);
}
inline sf::Event resized(unsigned width, unsigned height) {
    sf::Event event = ofType(sf::Event::Resized);
    event.size = {width, height};
    return event;
}
inline sf::Event textEntered(char32_t character) {
    sf::Event event = ofType(sf::Event::TextEntered);
    event.text.unicode = static_cast<sf::Uint32>(character);
    return event;
}
inline sf::Event focusLost() {
    return ofType(sf::Event::LostFocus);
}
inline sf::Event focusGained() {
    return ofType(sf::Event::GainedFocus);
}
inline sf::Event pointerLeft() {
    return ofType(sf::Event::MouseLeft);
}

} // namespace made

#endif

} // namespace qm::sfml
