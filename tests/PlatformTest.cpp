// The system clocks as the engine reads them, against the standard library's clock and the zone the system reports.
// ctest runs these in a zone half an hour off whole hours (see CMakeLists.txt), named as a Unix-like shell names it.
#include "Platform.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <ctime>
#endif

namespace {

using namespace std::chrono;

constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The day of the month (from 1) of a day counted from 1 January 1970.
int dayOfMonth(std::int64_t daysSinceEpoch) {
    int year = 1970;
    while (daysSinceEpoch >= (isLeapYear(year) ? 366 : 365)) {
        daysSinceEpoch -= isLeapYear(year) ? 366 : 365;
        ++year;
    }
    const int monthLengths[] = {31, isLeapYear(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (const int length : monthLengths) {
        if (daysSinceEpoch < length) {
            break;
        }
        daysSinceEpoch -= length;
    }
    return static_cast<int>(daysSinceEpoch) + 1;
}

// Milliseconds since the start of the UTC month.
std::int64_t millisecondsIntoMonth(system_clock::time_point point) {
    const std::int64_t sinceEpoch = duration_cast<milliseconds>(point.time_since_epoch()).count();
    const std::int64_t days = sinceEpoch / (SecondsPerDay * 1000);
    return (dayOfMonth(days) - 1) * SecondsPerDay * 1000 + sinceEpoch % (SecondsPerDay * 1000);
}

std::int64_t millisecondsIntoMonth(const qm::UtcDateTime& time) {
    return (((time.day - 1) * 24LL + time.hour) * 60 + time.minute) * 60000 + time.second * 1000 + time.millisecond;
}

// Seconds east of UTC for the system's zone as it stands now.
std::int64_t zoneOffsetSeconds() {
#ifdef _WIN32
    TIME_ZONE_INFORMATION zone;
    const DWORD kind = GetTimeZoneInformation(&zone);
    const LONG bias = zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : zone.StandardBias);
    return -static_cast<std::int64_t>(bias) * 60;
#else
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
#endif
}

std::int64_t secondsIntoDay(int hour, int minute, int second) {
    return (hour * 60LL + minute) * 60 + second;
}

TEST(PlatformClock, UtcNowReadsTheSystemClockToTheMillisecond) {
    system_clock::time_point before;
    system_clock::time_point after;
    qm::UtcDateTime now;
    do { // again in the rare case that the month turned over in between
        before = system_clock::now();
        now = qm::utcNow();
        after = system_clock::now();
    } while (millisecondsIntoMonth(after) < millisecondsIntoMonth(before));

    EXPECT_GE(millisecondsIntoMonth(now), millisecondsIntoMonth(before));
    EXPECT_LE(millisecondsIntoMonth(now), millisecondsIntoMonth(after));
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_LT(now.hour, 24);
    EXPECT_LT(now.minute, 60);
    EXPECT_LT(now.second, 60);
    EXPECT_LT(now.millisecond, 1000);
}

TEST(PlatformClock, LocalTimeIsUtcShiftedByTheSystemsZone) {
    qm::UtcDateTime utc;
    qm::TimeOfDay local;
    do { // both readings within one second, so that they differ by the zone alone
        utc = qm::utcNow();
        local = qm::localTimeOfDay();
    } while (qm::utcNow().second != utc.second);

    const std::int64_t shift =
        secondsIntoDay(local.hour, local.minute, local.second) - secondsIntoDay(utc.hour, utc.minute, utc.second);
    // Compared as times of day: a zone across the date line shows the previous or next day.
    const auto timeOfDay = [](std::int64_t seconds) {
        return (seconds % SecondsPerDay + SecondsPerDay) % SecondsPerDay;
    };
    EXPECT_EQ(timeOfDay(shift), timeOfDay(zoneOffsetSeconds()))
        << "local " << local.hour << ':' << local.minute << ", UTC " << utc.hour << ':' << utc.minute;
}

} // namespace
