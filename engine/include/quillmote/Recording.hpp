// A session on file: the settings that change what a game does, then frame by frame the input as it reached the
// input manager and a digest of the canvas drawn. docs/replay.md describes the text format line by line.
#pragma once

#include "Canvas.hpp"
#include "InputManager.hpp"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace qm {

// The first line of every recording is this name and the format's version.
extern const char* const RecordingFormatName;
constexpr int RecordingFormatVersion = 1;

struct RecordingHeader {
    std::string engineVersion;
    int columns = Canvas::Columns;
    int rows = Canvas::Rows;
    std::int32_t frameTime = 33;
    bool keyReleases = false;
    std::uint64_t seed = 0; // the game's own, where it has one
};

struct RecordedRow {
    int row = 0;
    std::string text; // one character per column
};

struct RecordedFrame {
    std::vector<InputEvent> input;
    std::uint64_t canvasDigest = 0;
    // The rows whose characters differ from the frame before (every drawn row for the first frame), so that a
    // frame's text can be shown again.
    std::vector<RecordedRow> changedRows;
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames;
};

// A recording read whole, or the one line that says where and why it could not be.
struct RecordingRead {
    std::optional<Recording> recording;
    std::string error; // "line 12: ..."
};

// FNV-1a, 64 bits, over the cells row by row: each cell's character code as 4 bytes, least significant first, then
// its colour's number as one byte (its least significant). A cell never drawn counts as a black space.
std::uint64_t canvasDigest(const Canvas& canvas);

// The digest as the recording writes it: 16 lower-case hexadecimal digits.
std::string digestText(std::uint64_t digest);

void writeRecordingHeader(std::ostream& out, const RecordingHeader& header);
// Frames are numbered from 1 in the order written.
void writeRecordedFrame(std::ostream& out, int number, const RecordedFrame& frame);
// Closes the recording: a file without this line is taken for a cut-off one.
void writeRecordingEnd(std::ostream& out, int frameCount);

RecordingRead readRecording(std::istream& in);
// The recording in the named file, refused when its grid is not the one this engine draws.
RecordingRead loadRecording(const std::string& fileName);

// The seed of a game that draws random numbers: the recording's when one is played back, else `fresh`, which then
// goes into the recording being written. Ask after GameManager::start and before the first frame.
std::uint64_t sessionSeed(std::uint64_t fresh);

// The frame's rows as text, one string per row.
std::vector<std::string> canvasRows(const Canvas& canvas);
// The rows of `now` that differ from `before`; a `before` of another size counts as all blanks.
std::vector<RecordedRow> rowsChanged(const std::vector<std::string>& before, const std::vector<std::string>& now);

} // namespace qm
