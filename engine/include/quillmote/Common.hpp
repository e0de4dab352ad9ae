// Value types shared by every part of the engine: positions, boxes, colours and key codes.
#pragma once

#include <cmath>
#include <cstdint>

namespace qm {

// A position or direction; in character cells except for mouse positions, which are in window pixels.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

// 32-bit sums and differences that wrap around instead of overflowing (which would be undefined).
inline std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t wrappingSubtract(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// A cast of a float outside the int range, or of one that is not a number, is undefined; this truncates toward zero
// like the cast and gives 0 for not a number and the nearest end of the range beyond it.
inline std::int32_t truncateToInt(float value) {
    constexpr float Beyond = 2147483648.0f; // 2^31, exactly a float
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= Beyond) {
        return INT32_MAX;
    }
    if (value <= -Beyond) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

inline bool operator==(const Vec2& a, const Vec2& b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(const Vec2& a, const Vec2& b) {
    return !(a == b);
}

// An extent whose corner is relative to an object's position (or absolute for the world's bounds).
struct BoundingBox {
    Vec2 corner;
    float width = 0.0f;
    float height = 0.0f;
};

inline bool isFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool isFinite(const BoundingBox& box) {
    return isFinite(box.corner) && std::isfinite(box.width) && std::isfinite(box.height);
}

enum class Color : std::int32_t {
    Black = 0,
    Red = 1,
    Green = 2,
    Yellow = 3,
    Blue = 4,
    Magenta = 5,
    Cyan = 6,
    White = 7,
};

// A 24-bit colour. Each named Color is one, its fill colour, so a Color goes wherever an Rgb is taken; a value outside
// the eight is white.
struct Rgb {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Rgb() = default;
    constexpr Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) : r(red), g(green), b(blue) {}
    // The eight are the corners of the colour cube: bit 0 of the value is red, bit 1 green, bit 2 blue.
    constexpr Rgb(Color named) // NOLINT(google-explicit-constructor): a Color is an Rgb
        : Rgb(channelOf(named, 0), channelOf(named, 1), channelOf(named, 2)) {}

private:
    static constexpr std::uint8_t channelOf(Color named, int bit) {
        const auto value = static_cast<std::int32_t>(named);
        return value < 0 || value > 7 || ((value >> bit) & 1) != 0 ? 255 : 0;
    }
};

constexpr bool operator==(Rgb a, Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
constexpr bool operator!=(Rgb a, Rgb b) {
    return !(a == b);
}

// The named colour nearest to the colour, each channel taken as on from half up: the named colour itself for each of
// the eight, for whatever can show no more than eight colours.
constexpr Color nearestNamedColor(Rgb color) {
    return static_cast<Color>((color.r >= 128 ? 1 : 0) | (color.g >= 128 ? 2 : 0) | (color.b >= 128 ? 4 : 0));
}

enum class KeyCode : std::int32_t {
    Undefined = -1,
    Space = 0,
    Enter,
    Escape,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Pause,
    Hyphen,
    Equal,
    Grave,
    Period,
    Comma,
    Slash,
    LControl,
    RControl,
    LShift,
    RShift,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Num0,
};

} // namespace qm
