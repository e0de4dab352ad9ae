#include "ScratchDirectory.hpp"
#include <quillmote/LogManager.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

class LogManagerTest : public ::testing::Test {
protected:
    void TearDown() override { log.shutdown(); }

    ScratchDirectory scratch;
    qm::LogManager& log = qm::LogManager::instance();
};

TEST_F(LogManagerTest, WritesTimeStampedFormattedLines) {
    ASSERT_EQ(log.start(), 0);
    EXPECT_EQ(log.writeLine("Started DM"), 0);
    EXPECT_EQ(log.writeLine("Run time: %i", 1234), 0);
    EXPECT_EQ(log.writeLine("Grabbed, moving to: (%f, %f)", 1.5, 2.25), 0);
    EXPECT_EQ(log.writeLine("%s", "100% sure"), 0);

    const std::string text = scratch.readFile(qm::LogFileName);
    const std::regex expected("\\[\\d\\d:\\d\\d:\\d\\d\\]: Started DM\n"
                              "\\[\\d\\d:\\d\\d:\\d\\d\\]: Run time: 1234\n"
                              "\\[\\d\\d:\\d\\d:\\d\\d\\]: Grabbed, moving to: \\(1\\.500000, 2\\.250000\\)\n"
                              "\\[\\d\\d:\\d\\d:\\d\\d\\]: 100% sure\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(LogManagerTest, StartTruncatesTheFileOfAnEarlierRun) {
    ASSERT_EQ(log.start(), 0);
    log.writeLine("first run");
    log.shutdown();
    ASSERT_EQ(log.start(), 0);
    log.writeLine("second run");
    const std::string text = scratch.readFile(qm::LogFileName);
    EXPECT_EQ(text.find("first run"), std::string::npos);
    EXPECT_NE(text.find("second run"), std::string::npos);
}

TEST_F(LogManagerTest, WritesNothingWhileNoFileIsOpen) {
    EXPECT_EQ(log.writeLine("before start"), -1);
    EXPECT_FALSE(std::filesystem::exists(qm::LogFileName));

    ASSERT_EQ(log.start(), 0);
    log.shutdown();
    log.shutdown(); // closing twice is harmless
    EXPECT_EQ(log.writeLine("after shutdown"), -1);
    EXPECT_EQ(scratch.readFile(qm::LogFileName), "");
}

TEST_F(LogManagerTest, FailsWhenTheFileCannotBeCreated) {
    std::filesystem::create_directory(qm::LogFileName);
    EXPECT_EQ(log.start(), -1);
    EXPECT_EQ(log.writeLine("lost"), -1);
}

TEST_F(LogManagerTest, FlushedLinesReachTheFileAtOnce) {
    ASSERT_EQ(log.start(), 0);
    log.setFlush(true);
    log.writeLine("visible");
    EXPECT_NE(scratch.readFile(qm::LogFileName).find("visible"), std::string::npos);
}

} // namespace
