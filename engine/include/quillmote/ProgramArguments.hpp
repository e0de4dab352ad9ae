// The command line a Quillmote program understands: --window, --terminal and --help.
#pragma once

#include "Settings.hpp"

#include <optional>
#include <string>

namespace qm {

struct ProgramArguments {
    WindowSystemChoice windowSystem = WindowSystemChoice::Automatic;
    bool help = false;
    std::string unknown; // the first argument not understood, if any
};

// The last of --window and --terminal wins.
ProgramArguments readProgramArguments(int argc, const char* const* argv);
std::string programUsage(const std::string& programName);
// For --help the usage on standard output and 0; for an argument not understood, it and the usage on standard
// error and 2; nothing when the program should run.
std::optional<int> answerInstead(const ProgramArguments& arguments, const std::string& programName);

} // namespace qm
