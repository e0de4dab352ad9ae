// The running session's recording: written frame by frame as the game is played, or played back in place of the
// window system's input and, when asked, checked frame by frame against the canvases recorded.
#pragma once

#include <quillmote/Recording.hpp>
#include <quillmote/Settings.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace qm {

class SessionTape {
public:
    static SessionTape& instance();

    // From the recording settings: takes the recording to play back, whose settings then replace the game's own
    // frame time and key releases, and creates the file to write. False, said on standard error, when either file
    // cannot be used.
    bool begin(Settings& settings);
    // This frame's recorded input handed to the input manager; false when nothing is played back, so that the
    // window system's input counts.
    bool playFrameInput();
    // After each presented frame: writes it, or compares it with the recording. False when a checked frame
    // differs; both frames are then on standard error.
    bool endFrame(const Canvas& canvas, bool gameOver);
    // Closes the recording being written with its end line.
    void end();

    std::uint64_t seed(std::uint64_t fresh);

private:
    SessionTape() = default;

    bool beginReplay(const RecordingSettings& chosen, Settings& settings);
    bool beginRecord(const std::string& fileName, const Settings& settings);
    void writeFrame(const Canvas& canvas);
    bool checkFrame(const Canvas& canvas, bool gameOver);
    void reportDifference(const std::string& why, const Canvas& canvas, const RecordedFrame& recorded) const;

    // Written
    std::ofstream out;
    std::vector<char> outBuffer;
    RecordingHeader header;
    RecordedFrame pending; // the frame in progress: its input so far
    std::vector<std::string> writtenRows;
    int framesWritten = 0;

    // Played back
    std::string replayFile;
    Recording replay;
    bool replaying = false;
    bool checking = false;
    bool headless = false;
    std::size_t nextFrame = 0; // index of the frame to play next
    std::vector<std::string> recordedRows;
};

} // namespace qm
