// Random numbers that are the same for one seed with every compiler and standard library (GCC, Clang, Emscripten,
// mingw): the generator and every distribution are written here, since the standard library's distributions differ
// between implementations.
//
// The generator is PCG32 (XSH RR) with 64 bits of state:
//   step:    state = state * 6364136223846793005 + increment (mod 2^64), increment = 2 * stream + 1
//   output:  from the state before the step, x = ((state >> 18) ^ state) >> 27 (the low 32 bits), rotated right by
//            state >> 59
//   seeding: state = 0, step, state += seed, step
// Seed 42 on stream 54 gives 0xa15c02b7 0x7b47f409 0xba1d3330 ..., the algorithm's published reference values.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

namespace qm {

// "3d6+2": roll `count` dice of `sides` sides and add `bonus`.
struct Dice {
    std::int32_t count = 1;
    std::int32_t sides = 6;
    std::int32_t bonus = 0;
};

// Reads "NdS", "dS" (one die), either followed by "+B" or "-B", with whole decimal numbers, a lower- or upper-case d
// and no spaces: "3d6", "d20", "2D8-1". Nothing for any other text, for a count or sides of 0, and for dice whose
// highest or lowest total does not fit in 32 bits.
[[nodiscard]] std::optional<Dice> parseDice(std::string_view text);

class Random {
public:
    static constexpr std::uint64_t DefaultStream = 0;

    // Each stream is a sequence of its own; one seed on one stream gives the same numbers everywhere.
    explicit Random(std::uint64_t seed, std::uint64_t stream = DefaultStream);

    // The generator's next 32 bits.
    std::uint32_t next();
    // A whole number from `min` to `max`, both included (in either order), each equally likely.
    std::int32_t integer(std::int32_t min, std::int32_t max);
    // From 0 up to but not including 1, in steps of 2^-24 (every float there is of that form).
    float unit();
    // From `min` up to but not including `max`; `min` when they are equal.
    float real(float min, float max);
    // The sum of `count` dice of `sides` sides each: 0 when either is less than 1. Totals beyond 32 bits stop at
    // the largest one.
    std::int32_t roll(std::int32_t count, std::int32_t sides);
    std::int32_t roll(const Dice& dice);

    // Every order equally likely (Fisher-Yates, with this generator's own integers). Up to 2^32 elements.
    template <typename RandomIt> void shuffle(RandomIt first, RandomIt last);
    template <typename Container> void shuffle(Container& container) {
        shuffle(std::begin(container), std::end(container));
    }
    // An element, each equally likely; `last` (or the end) when there are none.
    template <typename RandomIt> RandomIt pick(RandomIt first, RandomIt last);
    template <typename Container> auto pick(Container& container) {
        return pick(std::begin(container), std::end(container));
    }

private:
    // From 0 up to but not including `bound` (at least 1), without the bias of a plain remainder.
    std::uint32_t below(std::uint32_t bound);
    void step();

    std::uint64_t state = 0;
    std::uint64_t increment = 1;
};

template <typename RandomIt> void Random::shuffle(RandomIt first, RandomIt last) {
    using Offset = typename std::iterator_traits<RandomIt>::difference_type;
    for (auto i = static_cast<std::uint32_t>(last - first); i > 1; --i) {
        using std::swap;
        swap(first[static_cast<Offset>(i - 1)], first[static_cast<Offset>(below(i))]);
    }
}

template <typename RandomIt> RandomIt Random::pick(RandomIt first, RandomIt last) {
    using Offset = typename std::iterator_traits<RandomIt>::difference_type;
    const auto count = static_cast<std::uint32_t>(last - first);
    return count == 0 ? last : first + static_cast<Offset>(below(count));
}

} // namespace qm
