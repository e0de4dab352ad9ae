// The command line a Quillmote program understands: --window, --terminal, --help, and the recording's options.
#pragma once

#include "Settings.hpp"

#include <optional>
#include <string>

namespace qm {

struct ProgramArguments {
    WindowSystemChoice windowSystem = WindowSystemChoice::Automatic;
    bool help = false;
    RecordingSettings recording;
    std::string unknown; // the first argument not understood, if any
    std::string misused; // what is wrong with the first option understood but misused, such as a missing file name
};

// The last of --window and --terminal wins, and so does the last file named for --record or --replay.
ProgramArguments readProgramArguments(int argc, const char* const* argv);
std::string programUsage(const std::string& programName);
// For --help the usage on standard output and 0; for an argument not understood or misused, it and the usage on
// standard error and 2; for a recording to replay that cannot be read, the one line that says why on standard error
// and 2; nothing when the program should run.
std::optional<int> answerInstead(const ProgramArguments& arguments, const std::string& programName);

} // namespace qm
