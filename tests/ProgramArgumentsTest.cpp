// What a Quillmote program makes of its command line.
#include <quillmote/ProgramArguments.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace {

using qm::WindowSystemChoice;

// Puts a program name at index 0, where the reader expects it, so the tests list just the words
// that follow. The vector is taken by value, so the caller's list stays as it was. No null pointer
// is added after the last word: the reader has to stop by the count, which includes the inserted
// name.
qm::ProgramArguments read(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "game");
    return qm::readProgramArguments(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ProgramArgumentsTest, TheWindowSystemIsChosenByTheLastOptionAndIsAutomaticWithout) {
    EXPECT_EQ(read({}).windowSystem, WindowSystemChoice::Automatic);
    EXPECT_EQ(read({"--window"}).windowSystem, WindowSystemChoice::Window);
    EXPECT_EQ(read({"--terminal"}).windowSystem, WindowSystemChoice::Terminal);
    // Both options are valid here, so order alone decides: the later --window replaces the
    // Terminal set by the word before it.
    EXPECT_EQ(read({"--terminal", "--window"}).windowSystem, WindowSystemChoice::Window);
    EXPECT_FALSE(read({"--terminal"}).help);
    EXPECT_EQ(read({"--window"}).unknown, "");
}

TEST(ProgramArgumentsTest, HelpAndTheFirstArgumentNotUnderstoodAreKept) {
    EXPECT_TRUE(read({"--help"}).help);
    EXPECT_TRUE(read({"-h"}).help);
    // Two words are not understood; the first is kept and "extra" does not overwrite it.
    EXPECT_EQ(read({"--window", "--fast", "extra"}).unknown, "--fast");
    EXPECT_EQ(read({"--Terminal"}).unknown, "--Terminal") << "options are spelt exactly";
}

TEST(ProgramArgumentsTest, TheProgramRunsOnlyWithoutHelpOrAnUnknownArgument) {
    // Both streams are captured across all three calls below, so the comparisons at the end also
    // prove silence: standard output holds the usage once, from the help call, and standard error
    // holds text from the last call alone.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(qm::answerInstead(read({"--terminal"}), "game"), std::nullopt);
    EXPECT_EQ(qm::answerInstead(read({"--help"}), "game"), 0);
    EXPECT_EQ(qm::answerInstead(read({"--help", "--nope"}), "game"), 2) << "an unknown argument wins over help";
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, qm::programUsage("game"));
    EXPECT_EQ(err, "Unknown argument: --nope\n" + qm::programUsage("game"));
    // The comparisons above take their expected text from programUsage itself; this literal is
    // what pins its wording.
    EXPECT_NE(out.find("Usage: game [--window | --terminal]"), std::string::npos);
}

struct EchoCase {
    const char* argument;
    const char* shown;
};

// The argument not understood is named on standard error, which is often the terminal: its control bytes are shown,
// not sent.
TEST(ProgramArgumentsTest, AnUnknownArgumentIsEchoedWithItsControlBytesEscaped) {
    // Some literals are split because a hexadecimal escape takes every hex digit after it:
    // unsplit, "\x9b2J" would read 9b2 as one number. The overlong case matters since E0 80 9B
    // would decode loosely to 1B, the escape character.
    const EchoCase cases[] = {
        {"--fast", "--fast"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"a\x1b[2Jb\r\n\t\x7f", "a\\x1b[2Jb\\x0d\\x0a\\x09\\x7f"},
        {"back\\slash", "back\\\\slash"}, // doubled, so that an escape cannot be forged
        {"gr\xc3\xb6\xc3\x9f\xe2\x82\xac", "gr\xc3\xb6\xc3\x9f\xe2\x82\xac"}, // well-formed UTF-8 stays
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"}, // a C1 control, CSI
        {"\x9b"
         "2J\xc3",
         "\\x9b2J\\xc3"},                    // bytes that are no character
        {"\xe0\x80\x9b", "\\xe0\\x80\\x9b"}, // an overlong form
    };
    for (const EchoCase& echoCase : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(qm::answerInstead(read({echoCase.argument}), "game"), 2);
        const std::string err = testing::internal::GetCapturedStderr();
        // Just the first line is compared, as the usage follows it. A raw line feed in the
        // argument would end that line early, so the case with \r\n also shows that it was
        // escaped.
        EXPECT_EQ(err.substr(0, err.find('\n')), std::string("Unknown argument: ") + echoCase.shown)
            << testing::PrintToString(std::string(echoCase.argument));
    }
}

} // namespace

namespace {

TEST(ProgramArgumentsTest, TheRecordingOptionsAreKept) {
    const qm::ProgramArguments recording = read({"--record", "a.qmr", "--window"});
    EXPECT_EQ(recording.recording.recordFile, "a.qmr");
    EXPECT_EQ(recording.windowSystem, WindowSystemChoice::Window);
    EXPECT_EQ(recording.misused, "");
    // The first --check is taken as the file name, so the second is needed to set the flag.
    // --headless stands before --replay without being misused, so the pairing does not depend on
    // order.
    const qm::ProgramArguments replay = read({"--headless", "--replay", "--check", "--check"});
    EXPECT_EQ(replay.recording.replayFile, "--check") << "the word after --replay is its file, whatever it looks like";
    EXPECT_TRUE(replay.recording.check);
    EXPECT_TRUE(replay.recording.headless);
    EXPECT_EQ(replay.misused, "");
}

struct MisuseCase {
    std::vector<const char*> arguments;
    const char* said;
};

TEST(ProgramArgumentsTest, AMisusedRecordingOptionIsSaidWithTheUsageAndGivesTwo) {
    const MisuseCase cases[] = {
        {{"--record"}, "--record needs a file name"},
        {{"--window", "--replay"}, "--replay needs a file name"},
        {{"--check"}, "--check goes with --replay FILE"},
        {{"--record", "a.qmr", "--headless"}, "--headless goes with --replay FILE"},
        {{"--replay", "no-such-file.qmr"}, "no-such-file.qmr: cannot be opened"},
        {{"--replay", "\x1b[2J.qmr"}, "\\x1b[2J.qmr: cannot be opened"},
    };
    // The cases with a file name count on no such file in the working directory. The last one
    // shows that file names are escaped like unknown arguments before they are printed.
    for (const MisuseCase& misuse : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(qm::answerInstead(read(misuse.arguments), "game"), 2) << misuse.said;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.substr(0, err.find('\n')), misuse.said);
    }
}

} // namespace
