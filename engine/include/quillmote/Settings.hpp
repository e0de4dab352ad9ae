// What a game may choose before the engine starts. Every default is what the engine does without being asked,
// so a game that never configures anything keeps exactly that behaviour.
#pragma once

#include <cstdint>
#include <string>

namespace qm {

// The default names.
extern const char* const WindowTitle;
extern const char* const FontFileName;
extern const char* const LogFileName;

// Where the game is shown. Automatic takes the window when an X display answers, else the terminal when standard input
// and output are one; None runs with no window system at all, as tests and headless runs do.
enum class WindowSystemChoice { Automatic, Window, Terminal, None };

// A session written to a recording, or one played back from it instead of the window system's input
// (docs/replay.md). Both empty: neither.
struct RecordingSettings {
    std::string recordFile;
    std::string replayFile;
    // The replay compares each frame's canvas with the recording's and ends the program with 1 at the first that
    // differs, showing both.
    bool check = false;
    // The replay runs with no window system and without sleeping between frames.
    bool headless = false;
};

// The grid of character cells the screen is, and how large it is drawn. The window is the grid's cells at their size
// in pixels, rounded to whole pixels, unless a window size is given: then the cells share that evenly instead. The
// defaults give 80 x 24 cells of 12.8 x 32 pixels in a 1024 x 768 window, with glyphs of 25 pixels.
struct GridSettings {
    // Each side is kept to 1 - 1,000 cells.
    std::int32_t columns = 80;
    std::int32_t rows = 24;
    // A cell's size in pixels; a side that is not a positive number takes the default's.
    float cellWidth = 12.8f;
    float cellHeight = 32.0f;
    // The glyphs' character size in pixels; 0 takes twice the smaller side of a cell, truncated.
    std::uint32_t glyphSize = 0;
    // Both above 0: the window's size in pixels, which the cells follow; the cell size above is then not used.
    std::int32_t windowWidth = 0;
    std::int32_t windowHeight = 0;
};

struct Settings {
    std::string windowTitle = WindowTitle;
    // The font and the log are looked up from the working directory unless the name says otherwise.
    std::string fontFile = FontFileName;
    std::string logFile = LogFileName;
    // The least milliseconds a frame takes: the loop sleeps out the rest of its work.
    std::int32_t frameTime = 33;
    // Writes "Run time: %i", the microseconds of the frame's work, after every frame.
    bool logFrameTimes = true;
    // Key releases become keyboard events with KeyAction::Released, and InputManager::isKeyDown follows the keys.
    bool keyReleases = false;
    // A held key's repeats arrive as presses. Off, a held key is one press in the window and in the browser alike; a
    // terminal sends repeats as it sends presses, so there every key it sends is a press either way.
    bool keyRepeat = false;
    // Logs a sprite file that cannot be read and a sprite label that names no sprite, once each.
    bool reportMistakes = true;
    // Takes effect only where the window systems are in use (useWindowSystems, with Quillmote::engine).
    WindowSystemChoice windowSystem = WindowSystemChoice::Automatic;
    RecordingSettings recording;
    // Takes effect at the next start.
    GridSettings grid;
};

} // namespace qm
