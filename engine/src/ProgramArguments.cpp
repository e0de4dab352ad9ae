#include <quillmote/ProgramArguments.hpp>

#include "Printable.hpp"

#include <cstdio>

namespace qm {

ProgramArguments readProgramArguments(int argc, const char* const* argv) {
    ProgramArguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--window") {
            arguments.windowSystem = WindowSystemChoice::Window;
        } else if (argument == "--terminal") {
            arguments.windowSystem = WindowSystemChoice::Terminal;
        } else if (argument == "--help" || argument == "-h") {
            arguments.help = true;
        } else if (arguments.unknown.empty()) {
            arguments.unknown = argument;
        }
    }
    return arguments;
}

std::string programUsage(const std::string& programName) {
    return "Usage: " + programName +
           " [--window | --terminal]\n"
           "  --window    show the game in its window (needs an X display)\n"
           "  --terminal  play in this terminal, 80 x 24 or larger\n"
           "  --help      show this text\n"
           "Without an option the window is used when an X display answers, else the terminal.\n";
}

std::optional<int> answerInstead(const ProgramArguments& arguments, const std::string& programName) {
    if (!arguments.unknown.empty()) {
        std::fprintf(stderr, "Unknown argument: %s\n%s", escapedForTerminal(arguments.unknown).c_str(),
                     programUsage(programName).c_str());
        return 2;
    }
    if (arguments.help) {
        std::fputs(programUsage(programName).c_str(), stdout);
        return 0;
    }
    return std::nullopt;
}

} // namespace qm
