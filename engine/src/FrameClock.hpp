// Measures the work of a frame in microseconds, and turns it into the sleep that paces the frame loop.
#pragma once

#include "Platform.hpp"

#include <cstdint>

namespace qm {

class FrameClock {
public:
    FrameClock();

    // Microseconds since the previous lap (or construction); restarts the measurement.
    std::int32_t lap();
    // The same, against a given current stamp.
    std::int32_t lapAt(std::uint32_t nowStamp);

    // The stamp of a UTC date and time: microseconds since the start of the month, modulo 2^32.
    static std::uint32_t stampOf(const UtcDateTime& time);

private:
    std::uint32_t stamp = 0;
};

// Paced frames sleep out the rest of the frame time; unpaced ones follow each other at once, as a replay with no
// window runs.
enum class FramePacing { Paced, Unpaced };

// Milliseconds to sleep after a frame whose work took elapsedMicros. A lap across a month boundary can come
// out negative; it never sleeps longer than one whole frame.
int frameSleepMilliseconds(std::int32_t elapsedMicros, std::int32_t frameTime, FramePacing pacing = FramePacing::Paced);

} // namespace qm
