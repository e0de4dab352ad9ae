// The program's diagnostic log: one file, rewritten at every start, of time-stamped printf-style lines.
#pragma once

#include "Manager.hpp"
#include "Settings.hpp"

#include <cstdio>
#include <string>

// Lets the compiler check writeLine's format against its arguments.
#if defined(__GNUC__) || defined(__clang__)
#define QM_PRINTF_LIKE(formatIndex, firstArg) __attribute__((format(printf, formatIndex, firstArg)))
#else
#define QM_PRINTF_LIKE(formatIndex, firstArg)
#endif

namespace qm {

class LogManager : public Manager {
public:
    static LogManager& instance();
    ~LogManager() override;

    int start() override;
    void shutdown() override;

    // The file the next start creates.
    void setFileName(const std::string& name) { fileName = name; }

    // Returns -1 and writes nothing while no file is open. Never pass outside text as the format.
    int writeLine(const char* format, ...) QM_PRINTF_LIKE(2, 3);

    void setFlush(bool flush) { flushEachLine = flush; }

private:
    LogManager() = default;
    void closeFile();

    std::string fileName = LogFileName;
    bool flushEachLine = true;
    std::FILE* logFile = nullptr;
    char timeText[16] = {};
};

} // namespace qm
