#include "Platform.hpp"

#include <chrono>
#include <ctime>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// Only after windows.h, whose types it builds on.
#include <timeapi.h>
#endif

namespace qm {

namespace {

std::tm toLocal(std::time_t seconds) {
    std::tm result{};
#ifdef _WIN32
    localtime_s(&result, &seconds);
#else
    localtime_r(&seconds, &result);
#endif
    return result;
}

std::tm toUtc(std::time_t seconds) {
    std::tm result{};
#ifdef _WIN32
    gmtime_s(&result, &seconds);
#else
    gmtime_r(&seconds, &result);
#endif
    return result;
}

} // namespace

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

TimeOfDay localTimeOfDay() {
    const std::tm local = toLocal(std::time(nullptr));
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

UtcDateTime utcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceEpoch = now.time_since_epoch();
    const std::tm utc = toUtc(system_clock::to_time_t(now));
    const int millisecond = static_cast<int>(duration_cast<milliseconds>(sinceEpoch).count() % 1000);
    return {utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millisecond};
}

} // namespace qm
