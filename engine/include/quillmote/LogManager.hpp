// The program's diagnostic log: one file of time-stamped printf-style lines, held by one program at a time. The
// previous run's file is kept beside it with ".1" added, and so is the file itself whenever it reaches its size cap.
#pragma once

#include "Manager.hpp"
#include "Settings.hpp"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Lets the compiler check writeLine's format against its arguments.
#if defined(__GNUC__) || defined(__clang__)
#define QM_PRINTF_LIKE(formatIndex, firstArg) __attribute__((format(printf, formatIndex, firstArg)))
#else
#define QM_PRINTF_LIKE(formatIndex, firstArg)
#endif

namespace qm {

class LogManager : public Manager {
public:
    // A log file never grows past this: the line that would pass it starts a new file, the full one kept as ".1".
    static constexpr std::uint64_t RollOverBytes = 8 * 1024 * 1024;
    // A log held by another program sends this one to a numbered file beside it, "quillmote.2.log" and on, up to
    // this number.
    static constexpr int MostLogFiles = 9;

    static LogManager& instance();
    ~LogManager() override;

    // Takes the log file, the previous run's moved to ".1" first; when another program holds it, the first free
    // numbered file beside it, and says so on standard error. -1 when no file can be written, after saying why on
    // standard error. Also makes a write to a pipe whose reader has gone fail instead of ending the program.
    int start() override;
    void shutdown() override;

    // The file the next start takes.
    void setFileName(const std::string& name) { fileName = name; }
    // The file being written: the one named, or a numbered one beside it; empty while none is open.
    const std::string& currentFileName() const { return openName; }
    // The size at which the file rolls over; a game that writes much more may raise it, a test lowers it.
    void setRollOverBytes(std::uint64_t bytes) { rollOverBytes = bytes; }

    // Returns -1 and writes nothing while no file is open. A line is written whole or not at all: when the file
    // cannot take it (a full disk), the log ends, said once on standard error. Never pass outside text as the
    // format.
    int writeLine(const char* format, ...) QM_PRINTF_LIKE(2, 3);

    void setFlush(bool flush) { flushEachLine = flush; }

private:
    LogManager() = default;
    // Writes to the stream, a file with nothing in it yet, from now on.
    void use(std::FILE* emptyFile, const std::string& name);
    void closeFile();
    void rollOver();
    // Writes the pending lines; ends the log, the file cut back to its last whole line, when they do not all fit.
    void commit();

    std::string fileName = LogFileName;
    std::string openName;
    bool flushEachLine = true;
    std::FILE* logFile = nullptr;
    std::uint64_t written = 0;   // bytes in the open file, the pending lines included
    std::uint64_t committed = 0; // bytes in the open file that are surely on its disk
    std::string pending;         // whole lines not yet written
    std::uint64_t rollOverBytes = RollOverBytes;
    char timeText[16] = {};
    std::vector<char> line = std::vector<char>(256); // the line being written, kept for its room
};

} // namespace qm
