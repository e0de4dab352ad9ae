// A session on file: what the writer writes reads back the same, and a file that is cut off, edited or of another
// version is refused with one line that names the line at fault.
#include <quillmote/Recording.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Kind = qm::InputEvent::Kind;

// Fields a kind does not use keep these defaults. The comparison below looks at every field, so
// the defaults must match what the reader leaves in an event that has no key, button or position.
qm::InputEvent event(Kind kind, qm::KeyCode key = qm::KeyCode::Undefined,
                     qm::MouseButton button = qm::MouseButton::Undefined, qm::Vec2 position = {}) {
    qm::InputEvent made;
    made.kind = kind;
    made.key = key;
    made.button = button;
    made.position = position;
    return made;
}

// The sample gathers awkward values: a version with spaces, the largest 64-bit seed, an undefined
// key, a tiny negative coordinate, and a second frame with nothing in it. The tests of bad files
// name lines of its text, so adding or removing an event or row here shifts their expected
// numbers.
qm::Recording sampleRecording() {
    qm::Recording recording;
    recording.header.engineVersion = "1.2.3 with spaces";
    recording.header.frameTime = 20;
    recording.header.keyReleases = true;
    recording.header.seed = 18446744073709551615ull;
    qm::RecordedFrame first;
    first.input = {event(Kind::KeyPressed, qm::KeyCode::Q),
                   event(Kind::KeyReleased, qm::KeyCode::Undefined),
                   event(Kind::PointerMoved, qm::KeyCode::Undefined, qm::MouseButton::Undefined, {640.0f, 96.1f}),
                   event(Kind::ButtonPressed, qm::KeyCode::Undefined, qm::MouseButton::Right, {0.1f, -3.5e-7f}),
                   event(Kind::CloseRequested),
                   event(Kind::FocusLost)};
    first.canvasDigest = 0x0123456789abcdefull;
    std::string awkward(qm::Canvas::Columns, ' ');
    // The replacement is seven characters long, like the part it replaces: a quote, a backslash,
    // x, 4, 1, a tab and a delete. The row thus stays exactly one canvas wide. The backslash with
    // x41 is plain text and must not come back as the letter A.
    awkward.replace(0, 7, "\"\\x41\t\x7f");
    awkward.back() = '\xe9';
    // Uses the first and last rows of the grid, in rising order as the reader demands.
    first.changedRows = {{0, std::string(qm::Canvas::Columns, '#')}, {23, awkward}};
    recording.frames = {first, qm::RecordedFrame{}};
    return recording;
}

// Writes in the order the format needs: header, frames, then the end with the frame count. Frames
// are numbered from 1 in the file while the vector counts from 0, so index 1 becomes "frame 2".
std::string written(const qm::Recording& recording) {
    std::ostringstream out;
    qm::writeRecordingHeader(out, recording.header);
    for (std::size_t i = 0; i < recording.frames.size(); ++i) {
        qm::writeRecordedFrame(out, static_cast<int>(i) + 1, recording.frames[i]);
    }
    qm::writeRecordingEnd(out, static_cast<int>(recording.frames.size()));
    return out.str();
}

qm::RecordingRead read(const std::string& text) {
    std::istringstream in(text);
    return qm::readRecording(in);
}

// Positions are compared exactly, so the text must carry enough digits to restore each float:
// 96.1f is written as 96.0999985 and has to read back to the same value.
bool operator==(const qm::InputEvent& a, const qm::InputEvent& b) {
    return a.kind == b.kind && a.key == b.key && a.button == b.button && a.position.x == b.position.x &&
           a.position.y == b.position.y;
}

TEST(RecordingTest, WhatIsWrittenReadsBackTheSame) {
    const qm::Recording recording = sampleRecording();
    const qm::RecordingRead again = read(written(recording));
    // The optional is dereferenced from here on, so a failed read must end the test and show its
    // error.
    ASSERT_TRUE(again.recording) << again.error;
    const qm::RecordingHeader& header = again.recording->header;
    EXPECT_EQ(header.engineVersion, "1.2.3 with spaces");
    // The sample never sets the grid, so 80 and 24 are the header's own defaults, written and read
    // back.
    EXPECT_EQ(header.columns, 80);
    EXPECT_EQ(header.rows, 24);
    EXPECT_EQ(header.frameTime, 20);
    EXPECT_TRUE(header.keyReleases);
    EXPECT_EQ(header.seed, 18446744073709551615ull);
    ASSERT_EQ(again.recording->frames.size(), 2u);
    const qm::RecordedFrame& first = again.recording->frames[0];
    ASSERT_EQ(first.input.size(), recording.frames[0].input.size());
    for (std::size_t i = 0; i < first.input.size(); ++i) {
        // Compared inside EXPECT_TRUE because the operator lives in this file's unnamed namespace,
        // where the lookup in EXPECT_EQ's templates would not find it.
        EXPECT_TRUE(first.input[i] == recording.frames[0].input[i]) << "event " << i;
    }
    EXPECT_EQ(first.canvasDigest, 0x0123456789abcdefull);
    ASSERT_EQ(first.changedRows.size(), 2u);
    EXPECT_EQ(first.changedRows[1].row, 23);
    EXPECT_EQ(first.changedRows[1].text, recording.frames[0].changedRows[1].text);
    EXPECT_TRUE(again.recording->frames[1].input.empty());
}

TEST(RecordingTest, CarriageReturnsBeforeLineEndsAndBlankLinesAfterTheEndAreRead) {
    std::string text = written(sampleRecording());
    // After the insertion the line feed sits at at + 1, so the search resumes at at + 2. Resuming
    // one earlier would find the same line feed again and never finish.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
        text.insert(at, "\r");
    }
    text += "\n\r\n";
    EXPECT_TRUE(read(text).recording) << read(text).error;
}

struct BadFile {
    const char* what;
    std::string from; // a part of the good file
    std::string to;   // and what it is turned into
    std::string message;
};

// Each case edits the sample file once; the message names the line and what is wrong there.
TEST(RecordingTest, ABadFileIsRefusedWithOneLineNamingTheLine) {
    const std::string good = written(sampleRecording());
    const std::string row0 = "row 0 \"" + std::string(80, '#') + "\"\n";
    // Numeric cases sit one past a limit, such as key 67 where 66 is the last. A long line is
    // quoted up to 40 characters: row 0 with its opening quote takes 7, which leaves 33 of the #
    // signs before the dots.
    const BadFile cases[] = {
        {"empty", good, "", "line 1: the file ends where the format's name should follow; the recording is cut off"},
        {"foreign", "quillmote-recording 1", "PK\x03\x04",
         "line 1: not a recording: it should start with \"quillmote-recording 1\", found \"PK\\x03\\x04\""},
        {"later version", "quillmote-recording 1", "quillmote-recording 2",
         "line 1: a recording in another version of the format; this program reads version 1, found "
         "\"quillmote-recording 2\""},
        {"header out of order", "grid 80 24\nframe-time 20", "frame-time 20\ngrid 80 24",
         "line 3: expected \"grid COLUMNS ROWS\", found \"frame-time 20\""},
        {"grid of nothing", "grid 80 24", "grid 0 24",
         "line 3: the columns must be a whole number from 1 to 1000, found \"grid 0 24\""},
        {"key releases neither", "key-releases on", "key-releases yes",
         "line 5: expected \"key-releases on|off\", found \"key-releases yes\""},
        {"seed too big", "seed 18446744073709551615", "seed 18446744073709551616",
         "line 6: the seed must be a whole number from 0 to 18446744073709551615, found \"seed "
         "18446744073709551616\""},
        {"frames renumbered", "frame 2", "frame 3", "line 17: expected \"frame 2\", found \"frame 3\""},
        {"unknown event", "focus-lost", "key-typed 4",
         "line 13: expected an event or \"canvas DIGEST\", found \"key-typed 4\""},
        {"key out of range", "key-pressed 47", "key-pressed 67",
         "line 8: a key must be a whole number from -1 to 66, found \"key-pressed 67\""},
        {"position not a number", "pointer-moved 640", "pointer-moved nan",
         "line 10: a position must be a finite number, found \"pointer-moved nan 96.0999985\""},
        {"event with a word too many", "close-requested", "close-requested now",
         "line 12: expected \"close-requested\", found \"close-requested now\""},
        {"short digest", "canvas 0123456789abcdef", "canvas 0123456789abcde",
         "line 14: expected \"canvas DIGEST\", 16 hexadecimal digits, found \"canvas 0123456789abcde\""},
        {"row cut short", row0, "row 0 \"###\"\n",
         "line 15: expected \"row ROW \\\"TEXT\\\"\" with one character for each column, found \"row 0 "
         "\\\"###\\\"\""},
        {"rows out of order", row0, row0 + row0,
         "line 16: the row must be a whole number from 1 to 23, found \"row 0 \\\"" + std::string(33, '#') + "...\""},
        {"cut off in a frame", good.substr(good.find("canvas 0000")), "",
         "line 18: the file ends where an event or the canvas's digest should follow; the recording is cut off"},
        {"cut off before the end", "end 2\n", "",
         "line 19: the file ends where the next frame or the end should "
         "follow; the recording is cut off"},
        {"end miscounted", "end 2", "end 3", "line 19: the end should count 2 frames, found \"end 3\""},
        {"something after the end", "end 2\n", "end 2\n\nframe 3\n",
         "line 21: nothing may follow the end, found \"frame 3\""},
    };
    for (const BadFile& bad : cases) {
        std::string text = good;
        const std::size_t at = text.find(bad.from);
        // Catches a case whose text no longer occurs in the sample; replacing at npos would throw
        // instead of naming the case.
        ASSERT_NE(at, std::string::npos) << bad.what;
        // Just the first occurrence changes, so the part to replace has to be distinctive enough
        // to hit the intended line.
        text.replace(at, bad.from.size(), bad.to);
        const qm::RecordingRead result = read(text);
        EXPECT_FALSE(result.recording) << bad.what;
        EXPECT_EQ(result.error, bad.message) << bad.what;
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << bad.what;
    }
}

TEST(RecordingTest, TheDigestCoversEveryCellsCharacterAndColour) {
    qm::Canvas canvas;
    // Fixed values rather than a comparison of two runs: digests are stored in recordings, so a
    // changed hash would no longer match files already written.
    EXPECT_EQ(qm::canvasDigest(canvas), 0xfa16ee76eca53d25ull) << "the documented hash of an empty grid";
    canvas.record({0.0f, 0.0f}, 'A', qm::Color::Red);
    EXPECT_EQ(qm::canvasDigest(canvas), 0x327855c75fd4250bull);
    qm::Canvas recoloured;
    // Differs from the first canvas in colour alone, and the next one in position alone, so each
    // inequality below tests one property.
    recoloured.record({0.0f, 0.0f}, 'A', qm::Color::Green);
    qm::Canvas elsewhere;
    elsewhere.record({79.0f, 23.0f}, 'A', qm::Color::Red);
    EXPECT_NE(qm::canvasDigest(recoloured), qm::canvasDigest(canvas));
    EXPECT_NE(qm::canvasDigest(elsewhere), qm::canvasDigest(canvas));
}

TEST(RecordingTest, OnlyTheRowsThatChangedAreKept) {
    qm::Canvas canvas;
    canvas.record({3.0f, 2.0f}, 'x', qm::Color::White);
    // These rows are strings of their own, so they keep the earlier picture while the canvas is
    // drawn on further.
    const std::vector<std::string> first = qm::canvasRows(canvas);
    // With no earlier rows to compare, blank rows are left out: one row of the 24 is kept.
    const std::vector<qm::RecordedRow> fromNothing = qm::rowsChanged({}, first);
    ASSERT_EQ(fromNothing.size(), 1u) << "a first frame keeps its drawn rows";
    EXPECT_EQ(fromNothing[0].row, 2);
    // Three blanks, the x and 76 more blanks make the full 80 columns; trailing blanks are not
    // trimmed.
    EXPECT_EQ(fromNothing[0].text, "   x" + std::string(76, ' '));
    canvas.record({5.0f, 7.0f}, 'y', qm::Color::White);
    const std::vector<qm::RecordedRow> next = qm::rowsChanged(first, qm::canvasRows(canvas));
    // The x in row 2 is still on the canvas, but it is the same in both pictures, so row 7 alone
    // is reported.
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].row, 7);
    EXPECT_TRUE(qm::rowsChanged(first, first).empty());
}

} // namespace
