// The generator against its published reference values and one table of draws that every platform must match, and
// the distributions' ranges, fairness and dice texts.
#include <quillmote/Random.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

using qm::Dice;
using qm::Random;

// Copies the bytes, since reading a float through an integer pointer would break the aliasing
// rules. The result tells apart values that compare equal, such as 0.0f and -0.0f; 1.0f gives
// 0x3f800000.
std::uint32_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(Random, TheGeneratorGivesThePublishedReferenceValues) {
    Random random(42u, 54u);
    const std::array<std::uint32_t, 6> expected{0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                                0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (const std::uint32_t value : expected) {
        EXPECT_EQ(random.next(), value);
    }
}

// Every distribution once, in one sequence; floats by their bits, so a rounding difference shows.
std::vector<std::uint32_t> drawEveryKind(std::uint64_t seed) {
    // The order of calls is part of the expected table: each draw moves the generator on, so
    // adding, removing or swapping one changes the values after it. The list has 1 + 4 + 5 + 8 + 1
    // = 19 entries.
    Random random(seed);
    std::vector<std::uint32_t> draws;
    draws.push_back(random.next());
    for (int i = 0; i < 4; ++i) {
        draws.push_back(static_cast<std::uint32_t>(random.integer(1, 6)));
    }
    // A negative result wraps modulo 2^32 in the cast: seed 0 draws -135819, which stands in the
    // table as 4294831477.
    draws.push_back(static_cast<std::uint32_t>(random.integer(-1000000, 1000000)));
    // The whole 32-bit range holds 2^32 values, a count that itself does not fit in 32 bits.
    draws.push_back(static_cast<std::uint32_t>(random.integer(INT32_MIN, INT32_MAX)));
    draws.push_back(bitsOf(random.unit()));
    draws.push_back(bitsOf(random.real(-2.5f, 7.25f)));
    draws.push_back(static_cast<std::uint32_t>(random.roll(Dice{3, 6, 2})));
    std::array<std::uint32_t, 8> deck{0, 1, 2, 3, 4, 5, 6, 7};
    random.shuffle(deck);
    draws.insert(draws.end(), deck.begin(), deck.end());
    // Picks from the deck as shuffled, so this entry depends on the shuffle too. The deck is never
    // empty, so the iterator can be dereferenced.
    draws.push_back(*random.pick(deck));
    return draws;
}

TEST(Random, OneSeedDrawsTheSameNumbersOnEveryPlatform) {
    struct Case {
        std::uint64_t seed;
        std::vector<std::uint32_t> draws;
    };
    // Computed once from this implementation: the raw draws agree with an independent model of the algorithm, and
    // every value lies in its range (seed 2^64 - 1 starts at state 1, hence the first 0).
    const std::vector<Case> cases{
        {0u,
         {3837872008u, 5u, 2u, 1u, 1u, 4294831477u, 3882355245u, 1058144586u, 1067476243u, 16u, 0u, 5u, 6u, 1u, 2u, 3u,
          7u, 4u, 6u}},
        {42u,
         {565663470u, 3u, 4u, 6u, 4u, 4294298734u, 885374418u, 1031923016u, 1044083111u, 14u, 0u, 3u, 7u, 5u, 6u, 4u,
          2u, 1u, 6u}},
        {2026u,
         {3150398388u, 2u, 6u, 1u, 6u, 4294457135u, 4012500362u, 1050592908u, 1088609655u, 13u, 5u, 4u, 3u, 0u, 7u, 2u,
          1u, 6u, 0u}},
        {0xffffffffffffffffu,
         {0u, 5u, 5u, 2u, 1u, 442976u, 1375382294u, 1053741076u, 1078190884u, 18u, 6u, 1u, 7u, 0u, 5u, 4u, 2u, 3u, 1u}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint32_t> draws = drawEveryKind(c.seed);
        EXPECT_EQ(draws, c.draws) << "seed " << c.seed;
    }
}

TEST(Random, IntegersStayInTheirClosedRangeAndReachBothEnds) {
    struct Case {
        std::int32_t min;
        std::int32_t max;
    };
    // Covers a single value, ends given in reverse, and ranges touching both limits of the type,
    // where a careless step past an end would overflow.
    const std::vector<Case> cases{
        {1, 6}, {-3, 3}, {5, 5}, {6, 1}, {INT32_MAX - 2, INT32_MAX}, {INT32_MIN, INT32_MIN + 2}};
    for (const Case& c : cases) {
        // A fresh generator with a fixed seed for each case keeps the result repeatable and
        // independent of the other cases.
        Random random(7u);
        const std::int32_t low = std::min(c.min, c.max);
        const std::int32_t high = std::max(c.min, c.max);
        std::map<std::int32_t, int> seen;
        for (int i = 0; i < 1000; ++i) {
            const std::int32_t value = random.integer(c.min, c.max);
            ASSERT_GE(value, low) << c.min << ".." << c.max;
            ASSERT_LE(value, high) << c.min << ".." << c.max;
            ++seen[value];
        }
        // Each value was checked to lie in the range, so as many distinct values as the range
        // holds means that all of them came up. The widest range has 7 values, which 1000 draws
        // reach with ease.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(high - low + 1)) << c.min << ".." << c.max;
    }
}

// With a range of 3 * 2^30, a plain remainder of 32 random bits would give the lowest third half the draws.
TEST(Random, IntegersOfAWideRangeHaveNoRemainderBias) {
    Random random(11u);
    constexpr std::int32_t Third = 1 << 30;
    int lowThird = 0;
    constexpr int Draws = 6000;
    for (int i = 0; i < Draws; ++i) {
        // The range runs from -2^31 to 2^30 - 1, and its lowest third ends below -2^31 + 2^30 =
        // -2^30, so the sum does not overflow. A remainder would fold four blocks of 2^30 onto
        // three and hit this one twice.
        lowThird += random.integer(INT32_MIN, Third - 1) < INT32_MIN + Third ? 1 : 0;
    }
    // The standard deviation of the share is about 0.006, so 0.03 leaves room for chance while the
    // biased share of 0.5 stays far outside.
    EXPECT_NEAR(lowThird / static_cast<double>(Draws), 1.0 / 3.0, 0.03);
}

TEST(Random, FloatsStayBelowTheirUpperEnd) {
    Random random(3u);
    const float justAboveOne = std::nextafter(1.0f, 2.0f);
    float sum = 0.0f;
    for (int i = 0; i < 4000; ++i) {
        const float unit = random.unit();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
        sum += unit;
        const float real = random.real(-2.0f, 3.0f);
        ASSERT_GE(real, -2.0f);
        ASSERT_LT(real, 3.0f);
        // One float apart: the sum rounds up to the upper end for half the draws.
        ASSERT_EQ(random.real(1.0f, justAboveOne), 1.0f);
        // With the ends reversed, the first argument is still the one included and the second the
        // one excluded, hence the mirrored comparisons.
        const float downward = random.real(3.0f, -2.0f);
        ASSERT_LE(downward, 3.0f);
        ASSERT_GT(downward, -2.0f);
    }
    EXPECT_NEAR(sum / 4000.0f, 0.5f, 0.02f);
    // Equal ends give that value, although a half-open range between them would be empty.
    EXPECT_EQ(random.real(4.0f, 4.0f), 4.0f);
}

TEST(Random, DiceTextsAreReadOrRefused) {
    struct Case {
        const char* text;
        std::optional<Dice> dice;
    };
    // A missing count means one die, but missing sides, zeros, spaces and a second sign are
    // refused. So is a text whose largest total leaves 32 bits: 2d2147483647 could reach
    // 4294967294, while 1d2147483647 just fits.
    const std::vector<Case> cases{
        {"3d6", Dice{3, 6, 0}},
        {"d20", Dice{1, 20, 0}},
        {"2D8-1", Dice{2, 8, -1}},
        {"10d4+12", Dice{10, 4, 12}},
        {"1d2147483647", Dice{1, INT32_MAX, 0}},
        {"", std::nullopt},
        {"d", std::nullopt},
        {"3d", std::nullopt},
        {"3x6", std::nullopt},
        {"0d6", std::nullopt},
        {"3d0", std::nullopt},
        {"-3d6", std::nullopt},
        {"3d6+", std::nullopt},
        {"3d6+-1", std::nullopt},
        {"3d6 ", std::nullopt},
        {" 3d6", std::nullopt},
        {"3d6+1d4", std::nullopt},
        {"99999999999d6", std::nullopt},
        {"2d2147483647", std::nullopt},
        {"1d6+2147483647", std::nullopt},
        {"1d1-2147483647", Dice{1, 1, -2147483647}},
    };
    for (const Case& c : cases) {
        const std::optional<Dice> dice = qm::parseDice(c.text);
        // Stops the test on a mismatch, because the comparisons below dereference both optionals.
        ASSERT_EQ(dice.has_value(), c.dice.has_value()) << '"' << c.text << '"';
        if (dice) {
            EXPECT_EQ(dice->count, c.dice->count) << c.text;
            EXPECT_EQ(dice->sides, c.dice->sides) << c.text;
            EXPECT_EQ(dice->bonus, c.dice->bonus) << c.text;
        }
    }
}

TEST(Random, DiceRollsCoverTheirTotalsAroundTheMiddle) {
    Random random(5u);
    std::map<std::int32_t, int> totals;
    double sum = 0.0;
    constexpr int Rolls = 6000;
    for (int i = 0; i < Rolls; ++i) {
        // Three dice give 3 to 18, so the bonus of -3 moves the totals to 0 to 15: 16 values
        // around 10.5 - 3 = 7.5.
        const std::int32_t total = random.roll(Dice{3, 6, -3});
        ++totals[total];
        sum += total;
    }
    EXPECT_EQ(totals.begin()->first, 0);
    EXPECT_EQ(totals.rbegin()->first, 15);
    EXPECT_EQ(totals.size(), 16u);
    EXPECT_NEAR(sum / Rolls, 7.5, 0.15);
    // Of 216 equally likely throws, 54 give 7 or 8 and 2 give 0 or 15, so about 1500 rolls stand
    // against 6 * 56. Indexing a map inserts missing keys, so this has to follow the size check.
    EXPECT_GT(totals[7] + totals[8], 6 * (totals[0] + totals[15])) << "a sum of three dice gathers in the middle";
    EXPECT_EQ(random.roll(0, 6), 0);
    EXPECT_EQ(random.roll(3, 0), 0);
    EXPECT_EQ(random.roll(3, 1), 3);
    // Even the lowest throw, 3 + 2147483647, is past the limit, so the expected value does not
    // depend on the draws.
    EXPECT_EQ(random.roll(Dice{3, INT32_MAX, INT32_MAX}), INT32_MAX) << "a total beyond 32 bits stops at the largest";
}

// All six orders of three elements, about equally often: an off-by-one in Fisher-Yates (an element never staying
// put, or swaps over the whole range) skews or loses some.
TEST(Random, ShufflesGiveEveryOrderAboutEquallyOften) {
    Random random(9u);
    std::map<std::vector<int>, int> orders;
    constexpr int Shuffles = 6000;
    for (int i = 0; i < Shuffles; ++i) {
        // Each shuffle starts from the same order; carrying one result into the next would mix the
        // shuffles and could hide a skew.
        std::vector<int> elements{1, 2, 3};
        random.shuffle(elements);
        ++orders[elements];
    }
    // If no element could stay put, just the two cyclic orders would appear, and this count would
    // fail.
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) {
        EXPECT_NEAR(count / static_cast<double>(Shuffles), 1.0 / 6.0, 0.025) << order[0] << order[1] << order[2];
    }
    std::vector<int> many(100);
    std::iota(many.begin(), many.end(), 0);
    random.shuffle(many);
    EXPECT_FALSE(std::is_sorted(many.begin(), many.end()));
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many.front(), 0);
    // Sorting brings equal values together, so a value doubled by a faulty swap would show up as
    // neighbours.
    EXPECT_EQ(std::adjacent_find(many.begin(), many.end()), many.end()) << "the same elements, each once";
}

TEST(Random, PickReachesEveryElementAndNoneOfNothing) {
    Random random(13u);
    const std::array<char, 4> letters{'a', 'b', 'c', 'd'};
    std::map<char, int> picked;
    for (int i = 0; i < 400; ++i) {
        ++picked[*random.pick(letters)];
    }
    EXPECT_EQ(picked.size(), letters.size());
    std::vector<int> none;
    // With nothing to pick from, the end iterator comes back, so a caller must compare before
    // dereferencing.
    EXPECT_EQ(random.pick(none), none.end());
}

} // namespace
