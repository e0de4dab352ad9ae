/*
 * Checks the 32-bit microsecond stamps, the laps taken between them and the sleep worked out from
 * a lap. Most tests pass fixed stamps or laps, so the wrap and the month's end can be tried at
 * will. One test sleeps for real and measures it.
 */
#include "FrameClock.hpp"

#include <gtest/gtest.h>

namespace {

TEST(FrameClock, StampCountsMicrosecondsFromTheStartOfTheMonthModulo2To32) {
    EXPECT_EQ(qm::FrameClock::stampOf({0, 0, 0, 0, 0}), 0u);
    EXPECT_EQ(qm::FrameClock::stampOf({0, 0, 0, 1, 250}), 1250000u);
    // Day 1, 01:02:03.004 = 90123.004 s; the full count wraps past 2^32.
    const std::uint64_t exact = ((1ull * 24 + 1) * 60 + 2) * 60 * 1000000ull + 3000000ull + 4000ull;
    // The full count is 90123004000 us: 20 whole turns of 2^32 with 4223658080 left over.
    EXPECT_EQ(qm::FrameClock::stampOf({1, 1, 2, 3, 4}), static_cast<std::uint32_t>(exact % (1ull << 32)));
}

TEST(FrameClock, LapIsTheSignedDifferenceAcrossTheWrap) {
    qm::FrameClock clock;
    clock.lapAt(0xFFFFFE0Cu); // 500 us before the count wraps
    EXPECT_EQ(clock.lapAt(500u), 1000);
    EXPECT_EQ(clock.lapAt(3500u), 3000);
    EXPECT_EQ(clock.lapAt(3500u), 0);
}

TEST(FrameClock, MeasuresRealTimeInWholeMilliseconds) {
    qm::FrameClock clock;
    qm::sleepMilliseconds(20);
    const std::int32_t elapsed = clock.lap();
    EXPECT_GE(elapsed, 19000);
    EXPECT_LT(elapsed, 1000000);
    EXPECT_EQ(elapsed % 1000, 0);
}

TEST(FramePacing, SleepsTheRestOfTheFrameInWholeMilliseconds) {
    const struct {
        std::int32_t elapsedMicros;
        int expectedSleep;
    } cases[] = {
        {0, 33}, {999, 33}, {1000, 32}, {3500, 30}, {32999, 1}, {33000, 0}, {40000, 0},
    };
    // Elapsed time counts in whole milliseconds: 3500 us is taken as 3, which leaves 30 of 33. A
    // frame that overran gives 0, not a negative sleep.
    for (const auto& entry : cases) {
        EXPECT_EQ(qm::frameSleepMilliseconds(entry.elapsedMicros, 33), entry.expectedSleep)
            << "elapsed " << entry.elapsedMicros;
    }
}

TEST(FramePacing, UnpacedFramesNeverSleep) {
    for (const std::int32_t elapsedMicros : {-1133000000, 0, 999, 3500, 40000}) {
        EXPECT_EQ(qm::frameSleepMilliseconds(elapsedMicros, 33, qm::FramePacing::Unpaced), 0) << elapsedMicros;
    }
}

TEST(FramePacing, ALapAcrossAMonthBoundaryNeverSleepsLongerThanAFrame) {
    qm::FrameClock clock;
    for (int daysInMonth : {28, 29, 30, 31}) {
        // The two moments are 10 ms apart, but the stamp starts again with the month, so after 28
        // days the lap comes out as -1133402352 us. The sleep must stay within one frame even
        // then.
        clock.lapAt(qm::FrameClock::stampOf({daysInMonth, 23, 59, 59, 990}));
        const std::int32_t lap = clock.lapAt(qm::FrameClock::stampOf({1, 0, 0, 0, 0}));
        const int sleep = qm::frameSleepMilliseconds(lap, 33);
        EXPECT_GE(sleep, 0) << daysInMonth;
        EXPECT_LE(sleep, 33) << daysInMonth;
    }
}

} // namespace
