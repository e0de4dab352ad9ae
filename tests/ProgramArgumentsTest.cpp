// What a Quillmote program makes of its command line.
#include <quillmote/ProgramArguments.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace {

using qm::WindowSystemChoice;

qm::ProgramArguments read(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "game");
    return qm::readProgramArguments(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ProgramArgumentsTest, TheWindowSystemIsChosenByTheLastOptionAndIsAutomaticWithout) {
    EXPECT_EQ(read({}).windowSystem, WindowSystemChoice::Automatic);
    EXPECT_EQ(read({"--window"}).windowSystem, WindowSystemChoice::Window);
    EXPECT_EQ(read({"--terminal"}).windowSystem, WindowSystemChoice::Terminal);
    EXPECT_EQ(read({"--terminal", "--window"}).windowSystem, WindowSystemChoice::Window);
    EXPECT_FALSE(read({"--terminal"}).help);
    EXPECT_EQ(read({"--window"}).unknown, "");
}

TEST(ProgramArgumentsTest, HelpAndTheFirstArgumentNotUnderstoodAreKept) {
    EXPECT_TRUE(read({"--help"}).help);
    EXPECT_TRUE(read({"-h"}).help);
    EXPECT_EQ(read({"--window", "--fast", "extra"}).unknown, "--fast");
    EXPECT_EQ(read({"--Terminal"}).unknown, "--Terminal") << "options are spelt exactly";
}

TEST(ProgramArgumentsTest, TheProgramRunsOnlyWithoutHelpOrAnUnknownArgument) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(qm::answerInstead(read({"--terminal"}), "game"), std::nullopt);
    EXPECT_EQ(qm::answerInstead(read({"--help"}), "game"), 0);
    EXPECT_EQ(qm::answerInstead(read({"--help", "--nope"}), "game"), 2) << "an unknown argument wins over help";
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, qm::programUsage("game"));
    EXPECT_EQ(err, "Unknown argument: --nope\n" + qm::programUsage("game"));
    EXPECT_NE(out.find("Usage: game [--window | --terminal]"), std::string::npos);
}

} // namespace
