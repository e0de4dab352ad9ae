/*
 * Turns the command line into a ProgramArguments value, then decides whether the program should
 * answer at once instead of starting. Reading prints nothing and never stops early: the first
 * unknown argument and the first misuse are kept as text in the result. A second step reports
 * them, prints the help or tries the recording to be replayed, so it has to be given the result of
 * the first. Text taken from the arguments is escaped when it is printed, not when it is stored.
 */
#include <quillmote/ProgramArguments.hpp>

#include "Printable.hpp"
#include <quillmote/Recording.hpp>

#include <cstdio>

namespace qm {

namespace {

// The file name after an option that needs one, or why there is none.
void takeFileName(int argc, const char* const* argv, int& i, std::string& fileName, ProgramArguments& arguments) {
    // Moving `i`, which is the caller's loop counter, keeps the file name from being read as an
    // option on the next round. The argument is taken as it stands, even when it begins with a
    // dash.
    if (i + 1 < argc) {
        fileName = argv[++i];
    } else if (arguments.misused.empty()) {
        arguments.misused = std::string(argv[i]) + " needs a file name";
    }
}

// Runs after the whole line is read, so `--check --replay FILE` is as good as the reverse order.
// An earlier complaint stays: a last `--replay` without its file name is reported as that, not as
// a stray `--check`.
void checkReplayOptions(ProgramArguments& arguments) {
    const RecordingSettings& recording = arguments.recording;
    if (recording.replayFile.empty() && (recording.check || recording.headless) && arguments.misused.empty()) {
        arguments.misused = std::string(recording.check ? "--check" : "--headless") + " goes with --replay FILE";
    }
}

} // namespace

// Starts at 1 because argv[0] is the program's name. When options repeat or contradict each other
// the last one wins, so `--window --terminal` chooses the terminal.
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
        } else if (argument == "--record") {
            takeFileName(argc, argv, i, arguments.recording.recordFile, arguments);
        } else if (argument == "--replay") {
            takeFileName(argc, argv, i, arguments.recording.replayFile, arguments);
        } else if (argument == "--check") {
            arguments.recording.check = true;
        } else if (argument == "--headless") {
            arguments.recording.headless = true;
        } else if (arguments.unknown.empty()) {
            arguments.unknown = argument;
        }
    }
    checkReplayOptions(arguments);
    return arguments;
}

std::string programUsage(const std::string& programName) {
    return "Usage: " + programName + " [--window | --terminal]\n" + "       " + programName +
           " [--window | --terminal] --record FILE\n" + "       " + programName +
           " [--window | --terminal] --replay FILE [--check] [--headless]\n"
           "  --window         show the game in its window (needs an X display)\n"
           "  --terminal       play in this terminal, 80 x 24 or larger\n"
           "  --record FILE    write the session's input to FILE, to be replayed\n"
           "  --replay FILE    play the input recorded in FILE instead of the keyboard's and the mouse's\n"
           "  --check          stop with 1 at the first frame that differs from the recording\n"
           "  --headless       replay with no window and no waiting between frames\n"
           "  --help           show this text\n"
           "Without an option the window is used when an X display answers, else the terminal.\n";
}

// An empty result means go on and start; a number means the answer has been given. Complaints come
// before help, so `--help` beside an unknown argument still gives 2.
std::optional<int> answerInstead(const ProgramArguments& arguments, const std::string& programName) {
    if (!arguments.unknown.empty()) {
        std::fprintf(stderr, "Unknown argument: %s\n%s", escapedForTerminal(arguments.unknown).c_str(),
                     programUsage(programName).c_str());
        return 2;
    }
    if (!arguments.misused.empty()) {
        std::fprintf(stderr, "%s\n%s", escapedForTerminal(arguments.misused).c_str(),
                     programUsage(programName).c_str());
        return 2;
    }
    if (arguments.help) {
        std::fputs(programUsage(programName).c_str(), stdout);
        return 0;
    }
    if (!arguments.recording.replayFile.empty()) {
        // Loaded here only to learn whether it can be read; the recording itself is dropped.
        const RecordingRead read = loadRecording(arguments.recording.replayFile);
        if (!read.recording) {
            std::fprintf(stderr, "%s: %s\n", escapedForTerminal(arguments.recording.replayFile).c_str(),
                         escapedForTerminal(read.error).c_str());
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace qm
