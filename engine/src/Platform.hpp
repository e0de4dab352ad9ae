// The few operating-system services the engine needs, behind one small seam.
#pragma once

namespace qm {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct UtcDateTime {
    int day = 1; // of the month, 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Asks for 1 ms sleep granularity for the run of the program; Linux and macOS already have it.
void requestTimerResolution();
void releaseTimerResolution();

void sleepMilliseconds(int milliseconds);

// Keeps memory freed at the end of a frame in the process for the next one instead of handing it back to the system.
void keepHeapAcrossFrames();

TimeOfDay localTimeOfDay();
UtcDateTime utcNow();

} // namespace qm
