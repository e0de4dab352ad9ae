// A session recorded through the engine and played back: the input lands in the frames it was recorded in, the
// recording's settings and seed come back with it, and a checked replay that goes astray ends the program with 1.
#include "ScratchDirectory.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/GameManager.hpp>
#include <quillmote/InputManager.hpp>
#include <quillmote/Recording.hpp>
#include <quillmote/TestSession.hpp>
#include <quillmote/WorldManager.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Shows the last key pressed as a letter in cell (1, 1), and keeps every key in the frame it came in.
class KeyShower : public qm::Object {
public:
    // Redraws the letter on each draw, so a frame without a key looks like the one before it. The
    // recording tests rely on this for their third frame.
    int draw() override { return qm::DisplayManager::instance().drawGlyph({1.0f, 1.0f}, shown, qm::Color::Green); }
    int handleEvent(const qm::Event& event) override {
        if (qm::asStepEvent(event)) {
            // Counted when the step event arrives, so a key that follows the first step is noted
            // with frame 1. The replay test expects {1, Q} and {2, C}, which holds only while a
            // frame's step reaches the object before its keys.
            ++frame;
        } else if (const auto* key = qm::asKeyboardEvent(event)) {
            // The letter is found by its distance from A: Q lies 16 further, and 'a' + 16 is 'q'.
            // This needs the letter key codes to be consecutive, and a key that is no letter would
            // show some other character.
            shown = static_cast<char>('a' + static_cast<int>(key->key) - static_cast<int>(qm::KeyCode::A));
            keys.emplace_back(frame, key->key);
        }
        return 1;
    }

    // Shown until the first key arrives.
    char shown = '-';
    int frame = 0;
    std::vector<std::pair<int, qm::KeyCode>> keys;
};

// Ends the game at its first step.
class GameEnder : public qm::Object {
public:
    int handleEvent(const qm::Event& event) override {
        if (qm::asStepEvent(event)) {
            // The game ends from within a step, so a replay with this object in it stops at frame
            // 1, however many frames were asked for.
            qm::GameManager::instance().setGameOver(true);
        }
        return 1;
    }
};

// Sets only the key and relies on a new InputEvent being a key press: the recorded file has C as
// "key-pressed 33".
qm::InputEvent keyPress(qm::KeyCode key) {
    qm::InputEvent press;
    press.key = key;
    return press;
}

// Key releases are switched on here and not mentioned in replaying(), so the replay test can look
// for them as something the recording brought back.
qm::Settings recordingTo(const std::string& file) {
    qm::Settings settings;
    settings.logFile = "tape.log";
    settings.keyReleases = true;
    settings.recording.recordFile = file;
    return settings;
}

// Headless, a replay ends with its recording. With check on, a frame that differs ends the whole
// process with 1, so a test that expects a difference has to run the replay inside EXPECT_EXIT.
qm::Settings replaying(const std::string& file, bool check) {
    qm::Settings settings;
    settings.logFile = "tape.log";
    settings.recording.replayFile = file;
    settings.recording.headless = true;
    settings.recording.check = check;
    return settings;
}

// A recording that cannot be read fails the test with the reader's own error and gives an empty
// Recording instead of reading an empty optional. Callers must therefore assert the number of
// frames before they index them.
qm::Recording readBack(const std::string& file) {
    std::ifstream in(file);
    qm::RecordingRead read = qm::readRecording(in);
    EXPECT_TRUE(read.recording) << read.error;
    return read.recording.value_or(qm::Recording{});
}

// Q before the first frame, C before the second, nothing in the third.
void recordSession(const std::string& file) {
    // The session ends with this function, so the engine is taken down before a caller reads the
    // file or starts a replay.
    qm::TestSession session(recordingTo(file));
    // A failed ASSERT leaves only this function, not the test that called it. The caller goes on
    // and fails when it reads the file.
    ASSERT_EQ(session.startResult(), 0);
    // While recording, the seed offered is the seed given, and it goes into the header. On replay
    // the same call ignores its argument and gives 1234 back.
    EXPECT_EQ(qm::sessionSeed(1234), 1234u);
    // Not deleted here: the world holds the object, and the session's end releases it.
    new KeyShower;
    qm::InputManager& input = qm::InputManager::instance();
    // Input handed over between runs belongs to the next frame run, so Q lands in the first
    // recorded frame and C in the second.
    input.handleInput(keyPress(qm::KeyCode::Q));
    qm::GameManager::instance().runFrames(1);
    input.handleInput(keyPress(qm::KeyCode::C));
    // One frame takes C and one takes nothing, which makes three in all.
    qm::GameManager::instance().runFrames(2);
}

class SessionTapeTest : public ::testing::Test {
protected:
    // As a member of the fixture it outlives the sessions local to a test, which still have a log
    // to finish when they are taken down.
    ScratchDirectory scratch;
};

TEST_F(SessionTapeTest, TheRecordingKeepsEachFramesInputSettingsAndCanvas) {
    recordSession("session.qmr");
    const qm::Recording recording = readBack("session.qmr");
    EXPECT_EQ(recording.header.seed, 1234u);
    EXPECT_TRUE(recording.header.keyReleases);
    EXPECT_EQ(recording.header.frameTime, 33);
    // The sizes are asserted, not just expected, since the lines after them index into the frames
    // and their input.
    ASSERT_EQ(recording.frames.size(), 3u);
    ASSERT_EQ(recording.frames[0].input.size(), 1u);
    EXPECT_EQ(recording.frames[0].input[0].key, qm::KeyCode::Q);
    ASSERT_EQ(recording.frames[1].input.size(), 1u);
    EXPECT_EQ(recording.frames[1].input[0].key, qm::KeyCode::C);
    EXPECT_TRUE(recording.frames[2].input.empty());
    // Built by hand from the one glyph KeyShower draws. Equal digests mean that the recorded frame
    // held this letter in this cell and colour and nothing else.
    qm::Canvas showingC;
    showingC.record({1.0f, 1.0f}, 'c', qm::Color::Green);
    EXPECT_EQ(recording.frames[2].canvasDigest, qm::canvasDigest(showingC));
    // Only row 1 changes in the first frame. Its text starts at column 0, so the letter in column
    // 1 has a blank on either side.
    ASSERT_EQ(recording.frames[0].changedRows.size(), 1u);
    EXPECT_EQ(recording.frames[0].changedRows[0].text.substr(0, 3), " q ");
    EXPECT_TRUE(recording.frames[2].changedRows.empty()) << "the third frame looks like the second";
}

TEST_F(SessionTapeTest, AReplayFeedsTheInputFrameByFrameAndEndsWithTheRecording) {
    recordSession("session.qmr");
    // The check is on although nothing should differ: a false alarm would end the test program
    // itself.
    qm::TestSession session(replaying("session.qmr", true));
    EXPECT_EQ(qm::sessionSeed(99), 1234u) << "the recording's seed, not a fresh one";
    EXPECT_TRUE(qm::InputManager::instance().reportsKeyReleases()) << "as recorded";
    // Kept to read its keys after the run. The world owns the object, so the pointer is good only
    // while the session lasts.
    auto* shower = new KeyShower;
    // Ten frames are asked for and the recording holds three, so the count returned shows what
    // stopped the run.
    EXPECT_EQ(qm::GameManager::instance().runFrames(10), 3) << "headless, the game ends with the recording";
    const std::vector<std::pair<int, qm::KeyCode>> expected{{1, qm::KeyCode::Q}, {2, qm::KeyCode::C}};
    EXPECT_EQ(shower->keys, expected);
    EXPECT_EQ(qm::DisplayManager::instance().presentedCanvas().at(1, 1).character, 'c');
}

TEST_F(SessionTapeTest, AHeadlessReplayOfNoFramesRunsNone) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the session opens it.
    std::ofstream("empty.qmr") << "quillmote-recording 1\nengine 1\ngrid 80 24\nframe-time 33\nkey-releases off\n"
                                  "seed 0\nend 0\n";
    qm::TestSession session(replaying("empty.qmr", true));
    EXPECT_EQ(qm::GameManager::instance().runFrames(5), 0);
}

// A frame's row as the check shows it, between bars.
std::string shownRow(const std::string& text) {
    // Pads to the canvas width: at 80 columns " c" gets 78 blanks. The text must not be longer
    // than a row, or the unsigned subtraction wraps to a huge count.
    return "|" + text + std::string(static_cast<std::size_t>(qm::Canvas::Columns) - text.size(), ' ') + "|";
}

// Whether the report holds each part, in order. Plain text rather than a regular expression: the death tests' regular
// expressions differ between platforms, and Windows has no brackets or repeats.
class HoldsInOrder : public testing::MatcherInterface<const std::string&> {
public:
    explicit HoldsInOrder(std::vector<std::string> inOrder) : parts(std::move(inOrder)) {}

    // Each search starts where the last part ended, so the order counts and text between the parts
    // is ignored. An empty list matches every report.
    bool MatchAndExplain(const std::string& report, testing::MatchResultListener*) const override {
        std::size_t at = 0;
        for (const std::string& part : parts) {
            at = report.find(part, at);
            if (at == std::string::npos) {
                return false;
            }
            // Going past the part keeps one stretch of the report from serving two equal parts,
            // such as the blank rows of the recorded and the replayed frame.
            at += part.size();
        }
        return true;
    }
    void DescribeTo(std::ostream* out) const override {
        *out << "holds, in order:";
        for (const std::string& part : parts) {
            *out << "\n  " << part;
        }
    }

private:
    std::vector<std::string> parts;
};

testing::Matcher<const std::string&> holdsInOrder(std::vector<std::string> parts) {
    // The matcher made here takes over the object, so nothing else deletes it.
    return testing::MakeMatcher(new HoldsInOrder(std::move(parts)));
}

// One change to the recorded text: the first occurrence of from becomes to, and the replay's
// report must then hold the parts listed.
struct Edit {
    const char* what;
    std::string from;
    std::string to;
    std::vector<std::string> report;
};

TEST_F(SessionTapeTest, ACheckedReplayThatDiffersEndsWithOneAndShowsBothFrames) {
    recordSession("session.qmr");
    std::stringstream recorded;
    recorded << std::ifstream("session.qmr").rdbuf();
    // Skips the seven characters of "canvas " and takes the 16 digits after its first occurrence,
    // which belongs to frame 1.
    const std::string firstDigest = recorded.str().substr(recorded.str().find("canvas ") + 7, 16);
    // The first edit changes the input, so the replay draws x where the recorded row has c. The
    // second changes only a digest: the rows still agree, and the report can put the difference
    // down to colours alone.
    const Edit edits[] = {
        {"X for C in the second frame",
         "key-pressed 33",
         "key-pressed 54",
         {"edited.qmr: frame 2 differs from the recording", "recorded, canvas ", shownRow(""), shownRow(" c"),
          "replayed, canvas ", shownRow(""), shownRow(" x")}},
        {"the first frame's digest",
         "canvas " + firstDigest,
         "canvas 0123456789abcdef",
         {"edited.qmr: frame 1 differs from the recording", "recorded, canvas 0123456789abcdef:", shownRow(" q"),
          "replayed, canvas ", shownRow(" q"), "The characters agree: their colours differ."}},
    };
    for (const Edit& edit : edits) {
        // A fresh copy for each edit, so that the changes do not add up.
        std::string text = recorded.str();
        // The text to replace must be there: if find gave npos, replace would throw.
        text.replace(text.find(edit.from), edit.from.size(), edit.to);
        std::ofstream("edited.qmr") << text;
        const auto replay = [] {
            qm::TestSession session(replaying("edited.qmr", true));
            new KeyShower;
            qm::GameManager::instance().runFrames(10);
        };
        // The replay runs in a child process, so its exit leaves this loop running. A replay that
        // returned without exiting would fail the test too.
        EXPECT_EXIT(replay(), testing::ExitedWithCode(1), holdsInOrder(edit.report)) << edit.what;
    }
}

TEST_F(SessionTapeTest, AReplayWhoseGameEndsEarlyFailsTheCheck) {
    recordSession("session.qmr");
    const auto replay = [] {
        qm::TestSession session(replaying("session.qmr", true));
        new KeyShower;
        // The input still agrees with the recording here. Only the length differs: one frame
        // played against three recorded.
        new GameEnder;
        qm::GameManager::instance().runFrames(10);
    };
    EXPECT_EXIT(replay(), testing::ExitedWithCode(1), "the game ended at frame 1; the recording goes on to frame 3");
}

} // namespace
