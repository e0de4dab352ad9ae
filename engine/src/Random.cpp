// The fixed generator and its distributions: integer arithmetic throughout, and floats only where every platform
// rounds alike.
#include <quillmote/Random.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qm {

namespace {

constexpr std::uint64_t Multiplier = 6364136223846793005ULL;
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();

std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp(value, Int32Min, Int32Max));
}

// Whole decimal digits at the front of `text`, consumed; nothing when there are none or they exceed 32 bits.
std::optional<std::int32_t> readNumber(std::string_view& text) {
    // Held in 64 bits and checked after each digit, so it never exceeds ten times Int32Max plus 9
    // and cannot overflow, however long the text is.
    std::int64_t value = 0;
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + (text[digits] - '0');
        if (value > Int32Max) {
            return std::nullopt;
        }
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    text.remove_prefix(digits);
    return static_cast<std::int32_t>(value);
}

// The bonus must use up the rest of the text: nothing at all counts as 0, "+3" gives 3, and "3",
// "+" or "+3x" are refused.
std::optional<std::int32_t> readBonus(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const char sign = text.front();
    if (sign != '+' && sign != '-') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    const std::optional<std::int32_t> size = readNumber(text);
    if (!size || !text.empty()) {
        return std::nullopt;
    }
    return sign == '-' ? -*size : *size;
}

// Checks the two extreme totals, every die showing 1 and every die showing `sides`. For 2d6+3
// these are 5 and 15. The product of two 32-bit numbers and the bonus fit in 64 bits.
bool totalsFit(const Dice& dice) {
    const std::int64_t lowest = std::int64_t{dice.count} + dice.bonus;
    const std::int64_t highest = std::int64_t{dice.count} * dice.sides + dice.bonus;
    return lowest >= Int32Min && highest <= Int32Max;
}

} // namespace

// Reads a count, a `d` of either case, the sides and a bonus, each step removing what it used from
// the front of `text`. The count may be left out: "d20" is one die. No spaces are accepted.
std::optional<Dice> parseDice(std::string_view text) {
    Dice dice;
    dice.count = 1;
    if (!text.empty() && text.front() != 'd' && text.front() != 'D') {
        const std::optional<std::int32_t> count = readNumber(text);
        if (!count) {
            return std::nullopt;
        }
        dice.count = *count;
    }
    if (text.empty() || (text.front() != 'd' && text.front() != 'D')) {
        return std::nullopt;
    }
    text.remove_prefix(1);
    const std::optional<std::int32_t> sides = readNumber(text);
    const std::optional<std::int32_t> bonus = readBonus(text);
    if (!sides || !bonus) {
        return std::nullopt;
    }
    dice.sides = *sides;
    dice.bonus = *bonus;
    if (dice.count < 1 || dice.sides < 1 || !totalsFit(dice)) {
        return std::nullopt;
    }
    return dice;
}

// The increment is made odd, which the generator needs to pass through all 2^64 states before
// repeating. The shift drops the top bit of `stream`, so two streams differing only there are the
// same.
Random::Random(std::uint64_t seed, std::uint64_t stream) : increment((stream << 1u) | 1u) {
    step();
    state += seed;
    step();
}

void Random::step() {
    state = state * Multiplier + increment;
}

// The output is mixed from the state before the step. Its top five bits pick a rotation from 0 to
// 31.
std::uint32_t Random::next() {
    const std::uint64_t old = state;
    step();
    const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a left shift by 32, undefined for a rotation of 0, into a shift by 0.
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

// Gives 0 to bound - 1; `bound` must not be 0. For 6 the threshold is 4: draws 0 to 3 are
// repeated, and the 4294967292 left divide evenly by 6. A call may therefore use up more than one
// draw.
std::uint32_t Random::below(std::uint32_t bound) {
    // Draws under 2^32 mod bound would make the low results likelier; they are thrown back.
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t draw = next();
        if (draw >= threshold) {
            return draw % bound;
        }
    }
}

std::int32_t Random::integer(std::int32_t min, std::int32_t max) {
    if (min > max) {
        std::swap(min, max);
    }
    // Unsigned arithmetic wraps where signed would overflow. From -3 to 3 the span is 6, and an
    // offset of 5 wraps round to 2. Over the full 32-bit range span + 1 would be 0, so a plain
    // draw is used.
    const std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
    const std::uint32_t offset = span == std::numeric_limits<std::uint32_t>::max() ? next() : below(span + 1u);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + offset);
}

// Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so the result is at
// least 0 and below 1.
float Random::unit() {
    return static_cast<float>(next() >> 8u) * (1.0f / 16777216.0f);
}

float Random::real(float min, float max) {
    // Returns without a draw, so the sequence does not advance.
    if (min == max) {
        return min;
    }
    // The product of two floats is exact in a double, so a fused multiply-add cannot round it differently.
    const float span = max - min;
    const auto value = static_cast<float>(static_cast<double>(min) + static_cast<double>(span) * unit());
    // Rounding to float can land on `max`, which is excluded; the neighbouring float towards `min`
    // is returned then.
    return value == max ? std::nextafter(max, min) : value;
}

// Uses at least one draw per die, and none when there is nothing to roll. The sum is kept in 64
// bits and clamped only at the end.
std::int32_t Random::roll(std::int32_t count, std::int32_t sides) {
    if (count < 1 || sides < 1) {
        return 0;
    }
    std::int64_t total = 0;
    for (std::int32_t die = 0; die < count; ++die) {
        total += integer(1, sides);
    }
    return clampToInt32(total);
}

std::int32_t Random::roll(const Dice& dice) {
    // The bonus is added in 64 bits to a total already clamped, so the sum needs a clamp of its
    // own.
    return clampToInt32(std::int64_t{roll(dice.count, dice.sides)} + dice.bonus);
}

} // namespace qm
