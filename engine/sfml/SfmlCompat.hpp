// Every difference between SFML 2.5 and SFML 3 that the engine meets, kept in this one place.
// Only the SFML side's window, glyph batch and input translation include it, and the tests: directly to draw glyphs
// the plain way or name the keys that differ, or through tests/support/SfmlTestCompat.hpp, which adds the
// differences only tests meet.
#pragma once

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm::sfml {

#if SFML_VERSION_MAJOR >= 3

// A window of the size asked for, with a title bar, a close button and a resize border.
inline std::unique_ptr<sf::RenderWindow> createWindow(unsigned width, unsigned height, const std::string& title) {
    return std::make_unique<sf::RenderWindow>(sf::VideoMode({width, height}, 32), title, sf::Style::Default,
                                              sf::State::Windowed, sf::ContextSettings{});
}

// The window opened again, over the whole screen at the desktop's mode or as createWindow opens it.
inline void reopenWindow(sf::RenderWindow& window, unsigned width, unsigned height, const std::string& title,
                         bool fullscreen) {
    if (fullscreen) {
        window.create(sf::VideoMode::getDesktopMode(), title, sf::State::Fullscreen, sf::ContextSettings{});
    } else {
        window.create(sf::VideoMode({width, height}, 32), title, sf::Style::Default, sf::State::Windowed,
                      sf::ContextSettings{});
    }
}

// Nothing when the texture cannot be made.
inline std::unique_ptr<sf::RenderTexture> createRenderTexture(unsigned width, unsigned height) {
    auto texture = std::make_unique<sf::RenderTexture>();
    if (!texture->resize({width, height})) {
        return nullptr;
    }
    return texture;
}

inline sf::FloatRect rectOf(sf::Vector2f corner, sf::Vector2f size) {
    return sf::FloatRect(corner, size);
}

// The font reads its glyphs from the bytes for as long as it lives: they must outlive it.
inline bool openFont(sf::Font& font, const std::vector<char>& bytes) {
    return font.openFromMemory(bytes.data(), bytes.size());
}

inline std::unique_ptr<sf::Text> createText(const sf::Font& font, unsigned characterSize) {
    return std::make_unique<sf::Text>(font, sf::String(), characterSize);
}

// A rectangle's top-left corner and its size: members in SFML 3, four numbers in SFML 2.5.
template <typename T> sf::Vector2<T> cornerOf(const sf::Rect<T>& rect) {
    return rect.position;
}
template <typename T> sf::Vector2<T> sizeOf(const sf::Rect<T>& rect) {
    return rect.size;
}

// SFML 3 sizes a bold glyph by its emboldened outline, one pixel wider than SFML 2.5 does: 12 px of ink in a
// 12.8 px cell, which from a fractional origin spreads over 13 pixel columns, the last under the next cell's
// background. From the whole pixel at or left of the cell's origin it covers 12, all inside the cell's own.
inline float glyphOriginAcross(float cellOriginX) {
    return std::floor(cellOriginX);
}

// The code points sf::Text draws nothing for: SFML 3.1 skips the ASCII control characters along with the space.
inline bool textLeavesBlank(char32_t codePoint) {
    return codePoint <= U' ' || codePoint == U'\x7f';
}

#else

inline std::unique_ptr<sf::RenderWindow> createWindow(unsigned width, unsigned height, const std::string& title) {
    return std::make_unique<sf::RenderWindow>(sf::VideoMode(width, height, 32), title, sf::Style::Default,
                                              sf::ContextSettings());
}

inline void reopenWindow(sf::RenderWindow& window, unsigned width, unsigned height, const std::string& title,
                         bool fullscreen) {
    if (fullscreen) {
        window.create(sf::VideoMode::getDesktopMode(), title, sf::Style::Fullscreen, sf::ContextSettings());
    } else {
        window.create(sf::VideoMode(width, height, 32), title, sf::Style::Default, sf::ContextSettings());
    }
}

inline std::unique_ptr<sf::RenderTexture> createRenderTexture(unsigned width, unsigned height) {
    auto texture = std::make_unique<sf::RenderTexture>();
    if (!texture->create(width, height)) {
        return nullptr;
    }
    return texture;
}

inline sf::FloatRect rectOf(sf::Vector2f corner, sf::Vector2f size) {
    return sf::FloatRect(corner.x, corner.y, size.x, size.y);
}

inline bool openFont(sf::Font& font, const std::vector<char>& bytes) {
    return font.loadFromMemory(bytes.data(), bytes.size());
}

inline std::unique_ptr<sf::Text> createText(const sf::Font& font, unsigned characterSize) {
    return std::make_unique<sf::Text>(sf::String(), font, characterSize);
}

template <typename T> sf::Vector2<T> cornerOf(const sf::Rect<T>& rect) {
    return {rect.left, rect.top};
}
template <typename T> sf::Vector2<T> sizeOf(const sf::Rect<T>& rect) {
    return {rect.width, rect.height};
}

// SFML 2.5 draws a bold glyph squeezed into the box of the regular one, which fits the cell wherever it starts.
inline float glyphOriginAcross(float cellOriginX) {
    return cellOriginX;
}

// SFML 2.5's sf::Text skips only whitespace: a control character gets the font's missing-glyph box, and DEL the dot
// that a glyph without ink leaves.
inline bool textLeavesBlank(char32_t codePoint) {
    return codePoint == U' ' || codePoint == U'\t' || codePoint == U'\n' || codePoint == U'\r';
}

#endif

// Input: reading the window's events, and the few key and button names that differ.

struct ButtonPress {
    sf::Mouse::Button button;
    sf::Vector2i position;
};

#if SFML_VERSION_MAJOR >= 3

constexpr sf::Keyboard::Key GraveKey = sf::Keyboard::Key::Grave;
constexpr sf::Mouse::Button ExtraButton1 = sf::Mouse::Button::Extra1;
constexpr sf::Mouse::Button ExtraButton2 = sf::Mouse::Button::Extra2;

inline std::optional<sf::Event> nextEvent(sf::Window& window) {
    return window.pollEvent();
}

inline std::optional<sf::Keyboard::Key> pressedKey(const sf::Event& event) {
    if (const auto* pressed = event.getIf<sf::Event::KeyPressed>()) {
        return pressed->code;
    }
    return std::nullopt;
}

inline std::optional<sf::Keyboard::Key> releasedKey(const sf::Event& event) {
    if (const auto* released = event.getIf<sf::Event::KeyReleased>()) {
        return released->code;
    }
    return std::nullopt;
}

inline std::optional<sf::Vector2i> pointerMove(const sf::Event& event) {
    if (const auto* moved = event.getIf<sf::Event::MouseMoved>()) {
        return moved->position;
    }
    return std::nullopt;
}

inline std::optional<ButtonPress> buttonPress(const sf::Event& event) {
    if (const auto* pressed = event.getIf<sf::Event::MouseButtonPressed>()) {
        return ButtonPress{pressed->button, pressed->position};
    }
    return std::nullopt;
}

inline bool altHeld(const sf::Event& event) {
    const auto* pressed = event.getIf<sf::Event::KeyPressed>();
    return pressed && pressed->alt;
}

inline bool isCloseRequest(const sf::Event& event) {
    return event.is<sf::Event::Closed>();
}

inline bool isFocusLoss(const sf::Event& event) {
    return event.is<sf::Event::FocusLost>();
}

inline std::optional<sf::Vector2u> resizedTo(const sf::Event& event) {
    if (const auto* resized = event.getIf<sf::Event::Resized>()) {
        return resized->size;
    }
    return std::nullopt;
}

#else

constexpr sf::Keyboard::Key GraveKey = sf::Keyboard::Tilde;
constexpr sf::Mouse::Button ExtraButton1 = sf::Mouse::XButton1;
constexpr sf::Mouse::Button ExtraButton2 = sf::Mouse::XButton2;

inline std::optional<sf::Event> nextEvent(sf::Window& window) {
    sf::Event event{};
    if (window.pollEvent(event)) {
        return event;
    }
    return std::nullopt;
}

inline std::optional<sf::Keyboard::Key> pressedKey(const sf::Event& event) {
    if (event.type == sf::Event::KeyPressed) {
        return event.key.code;
    }
    return std::nullopt;
}

inline std::optional<sf::Keyboard::Key> releasedKey(const sf::Event& event) {
    if (event.type == sf::Event::KeyReleased) {
        return event.key.code;
    }
    return std::nullopt;
}

inline std::optional<sf::Vector2i> pointerMove(const sf::Event& event) {
    if (event.type == sf::Event::MouseMoved) {
        return sf::Vector2i(event.mouseMove.x, event.mouseMove.y);
    }
    return std::nullopt;
}

inline std::optional<ButtonPress> buttonPress(const sf::Event& event) {
    if (event.type == sf::Event::MouseButtonPressed) {
        return ButtonPress{event.mouseButton.button, {event.mouseButton.x, event.mouseButton.y}};
    }
    return std::nullopt;
}

inline bool altHeld(const sf::Event& event) {
    return event.type == sf::Event::KeyPressed && event.key.alt;
}

inline bool isCloseRequest(const sf::Event& event) {
    return event.type == sf::Event::Closed;
}

inline bool isFocusLoss(const sf::Event& event) {
    return event.type == sf::Event::LostFocus;
}

inline std::optional<sf::Vector2u> resizedTo(const sf::Event& event) {
    if (event.type == sf::Event::Resized) {
        return sf::Vector2u(event.size.width, event.size.height);
    }
    return std::nullopt;
}

#endif

} // namespace qm::sfml

// Drawing kept to a block of the target's pixels, columns [left, right) and rows [top, bottom). SFML 3 keeps the
// scissor in the view; SFML 2.5 has none and never touches OpenGL's, so it is set directly.

namespace qm::sfml {

#if SFML_VERSION_MAJOR >= 3

inline void clipTo(sf::RenderTarget& target, int left, int top, int right, int bottom) {
    const sf::Vector2f size(target.getSize());
    sf::View view = target.getView();
    view.setScissor(
        sf::FloatRect({static_cast<float>(left) / size.x, static_cast<float>(top) / size.y},
                      {static_cast<float>(right - left) / size.x, static_cast<float>(bottom - top) / size.y}));
    target.setView(view);
}

inline void clipNothing(sf::RenderTarget& target) {
    sf::View view = target.getView();
    view.setScissor(sf::FloatRect({0.0f, 0.0f}, {1.0f, 1.0f}));
    target.setView(view);
}

// Events after which the window may come back with another back buffer.
inline bool mayLosePicture(const sf::Event& event) {
    return event.is<sf::Event::Resized>() || event.is<sf::Event::FocusGained>();
}

#else

// OpenGL counts a window's rows from the bottom, and a render texture's from the top, as SFML lays it out. SFML 2.5
// keeps no record of the scissor, so turning it on and off behind its back leaves its state cache true.
inline void clipTo(sf::RenderTarget& target, int left, int top, int right, int bottom) {
    if (target.setActive(true)) {
        const bool rowsFromTop = dynamic_cast<const sf::RenderTexture*>(&target) != nullptr;
        glEnable(GL_SCISSOR_TEST);
        glScissor(left, rowsFromTop ? top : static_cast<GLint>(target.getSize().y) - bottom, right - left,
                  bottom - top);
    }
}

inline void clipNothing(sf::RenderTarget& target) {
    if (target.setActive(true)) {
        glDisable(GL_SCISSOR_TEST);
    }
}

inline bool mayLosePicture(const sf::Event& event) {
    return event.type == sf::Event::Resized || event.type == sf::Event::GainedFocus;
}

#endif

} // namespace qm::sfml
