#include <quillmote/LogManager.hpp>

#include "Platform.hpp"

#include <cstdarg>

namespace qm {

const char* const LogFileName = "quillmote.log";

LogManager& LogManager::instance() {
    static LogManager manager;
    return manager;
}

LogManager::~LogManager() {
    closeFile();
}

int LogManager::start() {
    closeFile();
    logFile = std::fopen(fileName.c_str(), "w");
    return logFile ? 0 : -1;
}

void LogManager::shutdown() {
    closeFile();
}

void LogManager::closeFile() {
    if (logFile) {
        std::fclose(logFile);
        logFile = nullptr;
    }
}

int LogManager::writeLine(const char* format, ...) {
    if (!logFile) {
        return -1;
    }
    const TimeOfDay now = localTimeOfDay();
    std::snprintf(timeText, sizeof timeText, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    std::fprintf(logFile, "[%s]: ", timeText);

    std::va_list args;
    va_start(args, format);
    std::vfprintf(logFile, format, args);
    va_end(args);

    std::fputc('\n', logFile);
    if (flushEachLine) {
        std::fflush(logFile);
    }
    return 0;
}

} // namespace qm
