/*
 * Turns wall-clock readings into frame lengths, and those into sleep times; each lap ends one
 * measurement and starts the next from the same stamp, so no time falls between them.
 */
#include "FrameClock.hpp"

namespace qm {

FrameClock::FrameClock() : stamp(stampOf(utcNow())) {}

std::int32_t FrameClock::lap() {
    return lapAt(stampOf(utcNow()));
}

std::int32_t FrameClock::lapAt(std::uint32_t nowStamp) {
    // Unsigned subtraction survives the stamp's wrap: 4294967000 followed by 704 gives 1000.
    const std::uint32_t difference = nowStamp - stamp;
    stamp = nowStamp;
    return static_cast<std::int32_t>(difference);
}

std::uint32_t FrameClock::stampOf(const UtcDateTime& time) {
    const auto day = static_cast<std::uint32_t>(time.day);
    const auto hour = static_cast<std::uint32_t>(time.hour);
    const auto minute = static_cast<std::uint32_t>(time.minute);
    const auto second = static_cast<std::uint32_t>(time.second);
    const auto millisecond = static_cast<std::uint32_t>(time.millisecond);
    return (((day * 24u + hour) * 60u + minute) * 60u + second) * 1000000u + millisecond * 1000u;
}

int frameSleepMilliseconds(std::int32_t elapsedMicros, std::int32_t frameTime, FramePacing pacing) {
    if (pacing == FramePacing::Unpaced) {
        return 0;
    }
    const std::int32_t elapsedMillis = elapsedMicros / 1000;
    if (elapsedMillis < 0) {
        return frameTime;
    }
    // With a frameTime of 33, 12500 microseconds of work count as 12 milliseconds and leave 21 to
    // sleep.
    return elapsedMillis < frameTime ? frameTime - elapsedMillis : 0;
}

} // namespace qm
