#include "Platform.hpp"

#include <chrono>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// Only after windows.h, whose types it builds on.
#include <timeapi.h>
#else
#include <ctime>
#endif

namespace qm {

void requestTimerResolution() {
#ifdef _WIN32
    timeBeginPeriod(1);
#endif
}

void releaseTimerResolution() {
#ifdef _WIN32
    timeEndPeriod(1);
#endif
}

void sleepMilliseconds(int milliseconds) {
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

void keepHeapAcrossFrames() {
#ifdef __GLIBC__
    // A software GL renderer frees megabytes at the end of every frame. With glibc's 128 KiB defaults they went back
    // to the system and were faulted in again on the next frame, which made a sparse frame some thirty times slower.
    constexpr int Megabyte = 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, 64 * Megabyte);
    mallopt(M_TOP_PAD, 16 * Megabyte);
#endif
}

#ifdef _WIN32

// The system's own clock rather than the C runtime's: the runtime takes its zone from a TZ variable when there is one
// and reads a name it does not know (Europe/Berlin, set by a Unix-like shell) as UTC.
TimeOfDay localTimeOfDay() {
    SYSTEMTIME local;
    GetLocalTime(&local);
    return {local.wHour, local.wMinute, local.wSecond};
}

// One reading for every field, the milliseconds included.
UtcDateTime utcNow() {
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    return {utc.wDay, utc.wHour, utc.wMinute, utc.wSecond, utc.wMilliseconds};
}

#else

TimeOfDay localTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

UtcDateTime utcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    const int millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return {utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millisecond};
}

#endif

} // namespace qm
