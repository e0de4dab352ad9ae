// The few operating-system services the engine needs, behind one small seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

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

// A write to a pipe whose reader has gone then fails like any other write instead of ending the program.
void ignoreBrokenPipes();

// The whole file when it is a regular file of at most mostBytes; nothing for anything else (missing, unreadable, a
// folder, a pipe, a device, longer). A pipe or a device is never waited on.
std::optional<std::vector<char>> readRegularFile(const std::string& path, std::size_t mostBytes);

// A file open for appending as text, held so that no other holder (another process, or another hold in this one) can
// have it at the same time. Closing the stream lets it go.
struct HeldFile {
    std::FILE* stream = nullptr;
    std::uint64_t size = 0; // bytes in the file when it was taken
};

enum class HoldOutcome { Held, InUse, Failed };

// Opens the file for appending, created if missing, and holds it; only a regular file is opened, and the open never
// waits. On Failed, `reason` says why in a few words.
HoldOutcome holdFileForAppending(const std::string& path, HeldFile& held, std::string& reason);

// Cuts the file of the stream back to its first `size` bytes.
void truncateFile(std::FILE* stream, std::uint64_t size);

// Renames the file, replacing whatever file has the new name. The holder of a held file may rename it. On false,
// `reason` says why.
bool replaceFile(const std::string& from, const std::string& to, std::string& reason);

} // namespace qm
