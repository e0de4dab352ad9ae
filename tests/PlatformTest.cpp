// The system clocks as the engine reads them, against the standard library's clock and the zone the system reports.
// ctest runs these in a zone half an hour off whole hours (see CMakeLists.txt), named as a Unix-like shell names it.
// Then the files the engine opens only when they are regular files: the font it reads, the log it holds.
#include "Platform.hpp"
#include "ScratchDirectory.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using namespace std::chrono;

constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;

// A text file on Windows ends its lines in CR LF.
#ifdef _WIN32
constexpr std::uintmax_t LineEndBytes = 2;
#else
constexpr std::uintmax_t LineEndBytes = 1;
#endif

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

void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

TEST(PlatformFiles, ARegularFileIsReadWholeUpToTheLimitAndNothingElseIsRead) {
    ScratchDirectory scratch;
    writeFile("font", std::string("ab\0\r\ncd", 7));
    EXPECT_EQ(qm::readRegularFile("font", 7), std::vector<char>({'a', 'b', '\0', '\r', '\n', 'c', 'd'}));
    EXPECT_EQ(qm::readRegularFile("font", 6), std::nullopt) << "longer than allowed";
    writeFile("empty", "");
    EXPECT_EQ(qm::readRegularFile("empty", 0), std::vector<char>());
    EXPECT_EQ(qm::readRegularFile("missing", 100), std::nullopt);
    std::filesystem::create_directory("folder");
    EXPECT_EQ(qm::readRegularFile("folder", 100), std::nullopt);
}

// What keeps two programs out of one log file, within one process as between two.
TEST(PlatformFiles, AHeldFileCannotBeHeldAgainUntilItsStreamCloses) {
    ScratchDirectory scratch;
    writeFile("log", "12345");
    qm::HeldFile first;
    std::string reason;
    ASSERT_EQ(qm::holdFileForAppending("log", first, reason), qm::HoldOutcome::Held) << reason;
    EXPECT_EQ(first.size, 5u);
    qm::HeldFile second;
    EXPECT_EQ(qm::holdFileForAppending("log", second, reason), qm::HoldOutcome::InUse);

    // Its holder may move it aside; the name is then free for a new file.
    ASSERT_TRUE(qm::replaceFile("log", "log.1", reason)) << reason;
    ASSERT_EQ(qm::holdFileForAppending("log", second, reason), qm::HoldOutcome::Held) << reason;
    EXPECT_EQ(second.size, 0u);
    std::fputs("appended\n", first.stream);
    std::fclose(first.stream);
    std::fclose(second.stream);
    EXPECT_EQ(std::filesystem::file_size("log.1"), 5u + std::string("appended").size() + LineEndBytes);

    ASSERT_EQ(qm::holdFileForAppending("log.1", first, reason), qm::HoldOutcome::Held) << reason;
    std::fclose(first.stream);
    std::filesystem::create_directory("folder");
    EXPECT_EQ(qm::holdFileForAppending("folder", first, reason), qm::HoldOutcome::Failed);
    EXPECT_FALSE(reason.empty());
}

#ifndef _WIN32

// A pipe is never opened to wait on, for reading or for writing, and a device is never read.
TEST(PlatformFiles, PipesAndDevicesAreRefusedWithoutWaiting) {
    ScratchDirectory scratch;
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    auto refusals = std::async(std::launch::async, [] {
        qm::HeldFile held;
        std::string reason;
        return !qm::readRegularFile("pipe", 100) &&
               qm::holdFileForAppending("pipe", held, reason) == qm::HoldOutcome::Failed &&
               reason == "not a regular file" && !qm::readRegularFile("/dev/zero", 100);
    });
    const bool finished = refusals.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!finished) { // lets a blocked open go on, so the test can end
        close(open("pipe", O_RDWR | O_NONBLOCK));
    }
    EXPECT_TRUE(finished);
    EXPECT_TRUE(refusals.get());
}

#endif

} // namespace
