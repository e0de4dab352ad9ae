#include "ScratchDirectory.hpp"
#include <quillmote/LogManager.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#ifndef _WIN32
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

const std::string Kept = std::string(qm::LogFileName) + ".1";

class LogManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        log.shutdown();
        log.setFileName(qm::LogFileName);
        log.setRollOverBytes(qm::LogManager::RollOverBytes);
    }

    ScratchDirectory scratch;
    qm::LogManager& log = qm::LogManager::instance();
};

TEST_F(LogManagerTest, WritesTimeStampedFormattedLines) {
    ASSERT_EQ(log.start(), 0);
    EXPECT_EQ(log.writeLine("Started DM"), 0);
    EXPECT_EQ(log.writeLine("Run time: %i", 1234), 0);
    EXPECT_EQ(log.writeLine("Grabbed, moving to: (%f, %f)", 1.5, 2.25), 0);
    EXPECT_EQ(log.writeLine("%s", "100% sure"), 0);
    const std::string longName(1000, 'n'); // longer than any line before it
    EXPECT_EQ(log.writeLine("Cannot read sprite file %s", longName.c_str()), 0);
    EXPECT_EQ(log.writeLine("Spawning attack number, %d", 2), 0);

    const std::string text = scratch.readFile(qm::LogFileName);
    const std::regex expected("\\[\\d\\d:\\d\\d:\\d\\d\\]: Started DM\n"
                              "\\[\\d\\d:\\d\\d:\\d\\d\\]: Run time: 1234\n"
                              "\\[\\d\\d:\\d\\d:\\d\\d\\]: Grabbed, moving to: \\(1\\.500000, 2\\.250000\\)\n"
                              "\\[\\d\\d:\\d\\d:\\d\\d\\]: 100% sure\n"
                              "\\[\\d\\d:\\d\\d:\\d\\d\\]: Cannot read sprite file n{1000}\n"
                              "\\[\\d\\d:\\d\\d:\\d\\d\\]: Spawning attack number, 2\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

// Each start begins an empty log; the one before is kept, and the one before that goes.
TEST_F(LogManagerTest, StartKeepsTheEarlierRunsLogAsDotOne) {
    for (const char* run : {"first run", "second run", "third run"}) {
        ASSERT_EQ(log.start(), 0);
        log.writeLine("%s", run);
        log.shutdown();
    }
    const std::string current = scratch.readFile(qm::LogFileName);
    const std::string kept = scratch.readFile(Kept);
    EXPECT_NE(current.find("]: third run\n"), std::string::npos) << current;
    EXPECT_EQ(current.find("second run"), std::string::npos) << current;
    EXPECT_NE(kept.find("]: second run\n"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("first run"), std::string::npos) << kept;
    EXPECT_FALSE(std::filesystem::exists(Kept + ".1"));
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

// The log is the program's only channel, and it is the thing that failed: the reason goes to standard error.
TEST_F(LogManagerTest, AFileThatCannotBeCreatedFailsTheStartAndSaysWhy) {
    std::filesystem::create_directory(qm::LogFileName);
    testing::internal::CaptureStderr();
    EXPECT_EQ(log.start(), -1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.writeLine("lost"), -1);
    EXPECT_TRUE(std::regex_match(said, std::regex("Cannot write the log file quillmote\\.log: [^\n]+\n"))) << said;
#ifndef _WIN32
    EXPECT_EQ(said, "Cannot write the log file quillmote.log: Is a directory\n");
#endif
    EXPECT_TRUE(std::filesystem::is_directory(qm::LogFileName));
}

TEST_F(LogManagerTest, FlushedLinesReachTheFileAtOnce) {
    ASSERT_EQ(log.start(), 0);
    log.setFlush(true);
    log.writeLine("visible");
    EXPECT_NE(scratch.readFile(qm::LogFileName).find("visible"), std::string::npos);
}

// Lines go on in a fresh file when the next would pass the cap, the full one kept as ".1": never more than twice the
// cap on disk, every line whole and in order across the two.
TEST_F(LogManagerTest, TheFileRollsOverAtTheCap) {
    constexpr std::uint64_t Cap = 4096;
    log.setRollOverBytes(Cap);
    ASSERT_EQ(log.start(), 0);
    constexpr int Lines = 1000; // some 24 KiB: several roll-overs
    for (int i = 0; i < Lines; ++i) {
        ASSERT_EQ(log.writeLine("Line number %04d", i), 0);
    }
    const std::string kept = scratch.readFile(Kept);
    const std::string current = scratch.readFile(qm::LogFileName);
    EXPECT_LE(std::filesystem::file_size(Kept), Cap);
    EXPECT_LE(std::filesystem::file_size(qm::LogFileName), Cap);
    EXPECT_GT(std::filesystem::file_size(Kept), Cap - 40) << "rolled over early";
    EXPECT_FALSE(std::filesystem::exists(Kept + ".1"));

    const std::regex line("\\[\\d\\d:\\d\\d:\\d\\d\\]: Line number (\\d{4})\n");
    const std::string both = kept + current;
    int expected = -1;
    std::size_t matched = 0;
    for (auto match = std::sregex_iterator(both.begin(), both.end(), line); match != std::sregex_iterator(); ++match) {
        const int number = std::stoi((*match)[1]);
        EXPECT_TRUE(expected < 0 || number == expected) << "line " << number << " where " << expected << " belongs";
        expected = number + 1;
        matched += static_cast<std::size_t>(match->length());
    }
    EXPECT_EQ(expected, Lines) << "the last line is in the current file";
    EXPECT_EQ(matched, both.size()) << "nothing but whole lines";

    // Where the full file cannot be kept, the log ends rather than grows past the cap.
    std::filesystem::remove(Kept);
    std::filesystem::create_directories(Kept + "/in-the-way");
    int written = 0;
    while (log.writeLine("Line number %04d", written) == 0 && written < Lines) {
        ++written;
    }
    EXPECT_LT(written, Lines);
    EXPECT_LE(std::filesystem::file_size(qm::LogFileName), Cap);
    EXPECT_EQ(log.currentFileName(), "");
}

#ifndef _WIN32

// A disk that fills up, played by a file size limit: whatever the flushing, the file holds only whole lines, and
// standard error says once that the log ends.
TEST_F(LogManagerTest, OnAFullDiskALineIsWholeOrAbsentAndTheEndIsSaidOnce) {
    constexpr rlim_t Room = 200; // six lines of 31 bytes and part of a seventh
    const struct {
        const char* name;
        bool flushEachLine;
        int accepted;   // lines writeLine took
        int wholeLines; // lines in the file
    } cases[] = {
        {"flushed each line", true, 6, 6},
        {"buffered, all ten cut off together", false, 10, 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ASSERT_EQ(log.start(), 0);
        log.setFlush(entry.flushEachLine);
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        const auto previousAction = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous;
        limited.rlim_cur = Room;
        setrlimit(RLIMIT_FSIZE, &limited);
        testing::internal::CaptureStderr();
        int accepted = 0;
        for (int i = 0; i < 10; ++i) {
            accepted += log.writeLine("line %02d xxxxxxxxxx", i) == 0 ? 1 : 0;
        }
        log.shutdown();
        const std::string said = testing::internal::GetCapturedStderr();
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousAction);

        EXPECT_EQ(said, "Cannot write the log file quillmote.log: File too large; the log ends here\n");
        EXPECT_EQ(accepted, entry.accepted);
        const std::string text = scratch.readFile(qm::LogFileName);
        const std::regex wholeLines("(\\[\\d\\d:\\d\\d:\\d\\d\\]: line \\d\\d x{10}\n){" +
                                    std::to_string(entry.wholeLines) + "}");
        EXPECT_TRUE(std::regex_match(text, wholeLines)) << text;
    }
}

// Opening a pipe for writing waits for a reader; the log must not wait with it, and a pipe is no place for it.
TEST_F(LogManagerTest, APipeOfTheNameFailsTheStartInsteadOfBlocking) {
    ASSERT_EQ(mkfifo(qm::LogFileName, 0600), 0);
    testing::internal::CaptureStderr();
    auto starting = std::async(std::launch::async, [this] { return log.start(); });
    const bool finished = starting.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!finished) {
        close(open(qm::LogFileName, O_RDONLY | O_NONBLOCK)); // lets the blocked open go on, so the test can end
    }
    const int result = starting.get();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(finished);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(said, "Cannot write the log file quillmote.log: not a regular file\n");
}

// A log reader that goes away (the program's output piped into a pager, say) must not end the program.
TEST_F(LogManagerTest, StartLeavesABrokenPipeToFailTheWriteNotEndTheProgram) {
    std::signal(SIGPIPE, SIG_DFL);
    ASSERT_EQ(log.start(), 0);
    struct sigaction now {};
    ASSERT_EQ(sigaction(SIGPIPE, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    EXPECT_EQ(write(ends[1], "x", 1), -1) << "the program is still here to see the failed write";
    EXPECT_EQ(errno, EPIPE);
    close(ends[1]);
}

// Another program holds the log: a child process, started with the same engine, that writes a line and waits.
class OtherProgram {
public:
    OtherProgram() {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) {
            return;
        }
        child = fork();
        if (child == 0) {
            close(ready[0]);
            close(release[1]);
            qm::LogManager& log = qm::LogManager::instance();
            const char started = log.start() == 0 && log.writeLine("the first program") == 0 ? 'y' : 'n';
            char ignored;
            (void)!write(ready[1], &started, 1);
            (void)!read(release[0], &ignored, 1);
            log.shutdown();
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        releaseEnd = release[1];
        char started = 'n';
        running = child > 0 && read(ready[0], &started, 1) == 1 && started == 'y';
        close(ready[0]);
    }
    ~OtherProgram() {
        close(releaseEnd);
        int status = 0;
        waitpid(child, &status, 0);
    }

    bool running = false;

private:
    pid_t child = -1;
    int releaseEnd = -1;
};

TEST_F(LogManagerTest, ASecondProgramLogsToANumberedFileAndLeavesTheFirstOnesAlone) {
    {
        std::ofstream(qm::LogFileName) << "an earlier run\n";
        OtherProgram first;
        ASSERT_TRUE(first.running);

        testing::internal::CaptureStderr();
        ASSERT_EQ(log.start(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "The log quillmote.log is in use by another program; this one logs to quillmote.2.log\n");
        EXPECT_EQ(log.currentFileName(), "quillmote.2.log");
        log.writeLine("the second program");
        log.shutdown();
    }
    const std::string first = scratch.readFile(qm::LogFileName);
    const std::string second = scratch.readFile("quillmote.2.log");
    EXPECT_TRUE(std::regex_match(first, std::regex("\\[\\d\\d:\\d\\d:\\d\\d\\]: the first program\n"))) << first;
    EXPECT_TRUE(std::regex_match(second, std::regex("\\[\\d\\d:\\d\\d:\\d\\d\\]: the second program\n"))) << second;
    EXPECT_EQ(scratch.readFile(Kept), "an earlier run\n");

    // Once the first has ended, the named file is free again.
    ASSERT_EQ(log.start(), 0);
    EXPECT_EQ(log.currentFileName(), qm::LogFileName);
    EXPECT_EQ(scratch.readFile(Kept), first);
}

#endif

} // namespace
