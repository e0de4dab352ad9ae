/*
 * Plays a recorded session back one frame at a time and, independently of that, writes a new one,
 * all through a single process-wide object. begin sets up playback before writing, because the new
 * header copies the frame time, key releases and seed that playback brings. From then on a frame
 * needs playFrameInput first, which feeds the events recorded at nextFrame, and endFrame once the
 * canvas is drawn, which writes the frame, checks it if asked and moves nextFrame on. end
 * completes the written file and stops playback.
 */
#include "SessionTape.hpp"

#include "Printable.hpp"
#include "WindowSystem.hpp"
#include <quillmote/GameManager.hpp>
#include <quillmote/InputManager.hpp>

#include <cstdio>

namespace qm {

namespace {

// Until the build names its version.
const char* const EngineVersion = "unversioned";
// Written out a block at a time, so that a frame costs a copy into memory.
constexpr std::size_t WriteBufferBytes = 1 << 16;

std::vector<std::string> blankRows() {
    return std::vector<std::string>(Canvas::Rows, std::string(Canvas::Columns, ' '));
}

void printFrame(const char* whose, std::uint64_t digest, const std::vector<std::string>& rows) {
    std::fprintf(stderr, "%s, canvas %s:\n", whose, digestText(digest).c_str());
    for (const std::string& row : rows) {
        std::fprintf(stderr, "|%s|\n", escapedForTerminal(row).c_str());
    }
}

} // namespace

SessionTape& SessionTape::instance() {
    static SessionTape tape;
    return tape;
}

bool SessionTape::begin(Settings& settings) {
    end();
    const RecordingSettings& chosen = settings.recording;
    // A replay that cannot be loaded returns here, before beginRecord would truncate the file to
    // be written.
    if (!chosen.replayFile.empty() && !beginReplay(chosen, settings)) {
        return false;
    }
    return chosen.recordFile.empty() || beginRecord(chosen.recordFile, settings);
}

bool SessionTape::beginReplay(const RecordingSettings& chosen, Settings& settings) {
    RecordingRead read = loadRecording(chosen.replayFile);
    if (!read.recording) {
        std::fprintf(stderr, "%s: %s\n", escapedForTerminal(chosen.replayFile).c_str(),
                     escapedForTerminal(read.error).c_str());
        return false;
    }
    replay = std::move(*read.recording);
    replayFile = chosen.replayFile;
    settings.frameTime = replay.header.frameTime;
    settings.keyReleases = replay.header.keyReleases;
    // A recording without frames never counts as replaying, so playFrameInput and checkFrame can
    // index replay.frames[nextFrame] without a range test.
    replaying = !replay.frames.empty();
    checking = chosen.check;
    headless = chosen.headless;
    if (headless && !replaying) {
        GameManager::instance().setGameOver(true); // nothing to play, and nobody to play instead
    }
    nextFrame = 0;
    recordedRows = blankRows();
    return true;
}

bool SessionTape::beginRecord(const std::string& fileName, const Settings& settings) {
    outBuffer.resize(WriteBufferBytes);
    // The buffer is handed over before open, since some standard libraries ignore it once a file
    // is open. The stream works in this memory directly, so outBuffer must not be resized while
    // out is open.
    out.rdbuf()->pubsetbuf(outBuffer.data(), static_cast<std::streamsize>(outBuffer.size()));
    out.open(fileName, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "%s: the recording cannot be written\n", escapedForTerminal(fileName).c_str());
        return false;
    }
    header = RecordingHeader{};
    header.engineVersion = EngineVersion;
    header.frameTime = settings.frameTime;
    header.keyReleases = settings.keyReleases;
    // seed() leaves the header alone during playback, so the recorded seed is copied here;
    // otherwise 0 stands until seed() stores a fresh one.
    header.seed = replaying ? replay.header.seed : 0;
    pending = RecordedFrame{};
    writtenRows.clear();
    framesWritten = 0;
    // The input manager keeps a pointer into pending, so it must be taken back before recording
    // stops, as end() does.
    InputManager::instance().setInputRecord(&pending.input);
    return true;
}

bool SessionTape::playFrameInput() {
    if (!replaying) {
        return false;
    }
    InputManager& input = InputManager::instance();
    // The window's own input is taken and dropped, all but a request to close it.
    if (PlatformWindow* window = platformWindow()) {
        while (const std::optional<InputEvent> report = window->nextInputEvent()) {
            if (report->kind == InputEvent::Kind::CloseRequested) {
                input.handleInput(*report);
            }
        }
    }
    for (const InputEvent& recorded : replay.frames[nextFrame].input) {
        input.handleInput(recorded);
    }
    return true;
}

// Writing comes before checking, so a frame that differs from the recording is still in the new
// file. Writing also goes on after playback has run out.
bool SessionTape::endFrame(const Canvas& canvas, bool gameOver) {
    if (out.is_open()) {
        writeFrame(canvas);
    }
    if (!replaying) {
        return true;
    }
    const bool agrees = !checking || checkFrame(canvas, gameOver);
    if (++nextFrame == replay.frames.size()) {
        // Played out: headless the game ends here; shown, the player's input takes over.
        replaying = false;
        if (headless) {
            GameManager::instance().setGameOver(true);
        }
    }
    return agrees;
}

void SessionTape::writeFrame(const Canvas& canvas) {
    // The header waits for the first frame because seed() may still change it after begin. A seed
    // drawn later than that does not reach the file.
    if (framesWritten == 0) {
        writeRecordingHeader(out, header);
    }
    std::vector<std::string> rows = canvasRows(canvas);
    pending.canvasDigest = canvasDigest(canvas);
    pending.changedRows = rowsChanged(writtenRows, rows);
    writtenRows = std::move(rows);
    writeRecordedFrame(out, ++framesWritten, pending);
    pending.input.clear();
}

// Digests decide whether the canvases agree; the rows serve the report. Changed rows are applied
// even when the frame agrees, because each recorded frame holds just its changes and recordedRows
// must be complete when a later one differs.
bool SessionTape::checkFrame(const Canvas& canvas, bool gameOver) {
    const RecordedFrame& recorded = replay.frames[nextFrame];
    for (const RecordedRow& row : recorded.changedRows) {
        recordedRows[static_cast<std::size_t>(row.row)] = row.text;
    }
    const std::string number = std::to_string(nextFrame + 1);
    // Ending on the last recorded frame is agreement. With 10 frames, game over at index 9 passes,
    // while at index 6 it is reported as ending at frame 7.
    const bool lastRecorded = nextFrame + 1 == replay.frames.size();
    if (canvasDigest(canvas) != recorded.canvasDigest) {
        reportDifference("frame " + number + " differs from the recording", canvas, recorded);
    } else if (gameOver && !lastRecorded) {
        reportDifference("the game ended at frame " + number + "; the recording goes on to frame " +
                             std::to_string(replay.frames.size()),
                         canvas, recorded);
    } else {
        return true;
    }
    return false;
}

void SessionTape::reportDifference(const std::string& why, const Canvas& canvas, const RecordedFrame& recorded) const {
    std::fprintf(stderr, "%s: %s\n", escapedForTerminal(replayFile).c_str(), why.c_str());
    const std::vector<std::string> replayed = canvasRows(canvas);
    printFrame("recorded", recorded.canvasDigest, recordedRows);
    printFrame("replayed", canvasDigest(canvas), replayed);
    // The digest is compared again because a game that ended too early is reported with equal
    // digests, and then the colours do not differ.
    if (replayed == recordedRows && canvasDigest(canvas) != recorded.canvasDigest) {
        std::fputs("The characters agree: their colours differ.\n", stderr);
    }
}

void SessionTape::end() {
    if (out.is_open()) {
        // A recording closed before its first frame still gets a header ahead of its end line.
        if (framesWritten == 0) {
            writeRecordingHeader(out, header);
        }
        writeRecordingEnd(out, framesWritten);
        out.close();
        InputManager::instance().setInputRecord(nullptr);
    }
    replaying = false;
}

// During playback the recorded seed wins and fresh is ignored, so that the game draws the same
// random numbers again.
std::uint64_t SessionTape::seed(std::uint64_t fresh) {
    if (replaying) {
        return replay.header.seed;
    }
    header.seed = fresh;
    return fresh;
}

std::uint64_t sessionSeed(std::uint64_t fresh) {
    return SessionTape::instance().seed(fresh);
}

} // namespace qm
