#include <quillmote/LogManager.hpp>

#include "Platform.hpp"

#include <cstdarg>
#include <filesystem>

namespace qm {

const char* const LogFileName = "quillmote.log";

namespace {

// A text-mode file on Windows writes each line end as two bytes.
#ifdef _WIN32
constexpr std::uint64_t LineEndBytes = 2;
#else
constexpr std::uint64_t LineEndBytes = 1;
#endif

std::string keptName(const std::string& name) {
    return name + ".1";
}

// "quillmote.log" becomes "quillmote.2.log"; a name without an extension gets the number at its end.
std::string numberedName(const std::string& name, int number) {
    if (number == 1) {
        return name;
    }
    const std::filesystem::path path(name);
    std::filesystem::path numbered = path;
    numbered.replace_filename(path.stem().string() + "." + std::to_string(number) + path.extension().string());
    return numbered.string();
}

// Formats into the buffer from the offset on, growing it to fit; returns the characters written.
std::size_t formatInto(std::vector<char>& buffer, std::size_t offset, const char* format, std::va_list args) {
    std::va_list again;
    va_copy(again, args);
    const int wanted = std::vsnprintf(buffer.data() + offset, buffer.size() - offset, format, args);
    const std::size_t length = wanted > 0 ? static_cast<std::size_t>(wanted) : 0;
    if (offset + length >= buffer.size()) {
        buffer.resize(offset + length + 1);
        std::vsnprintf(buffer.data() + offset, buffer.size() - offset, format, again);
    }
    va_end(again);
    return length;
}

} // namespace

LogManager& LogManager::instance() {
    static LogManager manager;
    return manager;
}

LogManager::~LogManager() {
    closeFile();
}

int LogManager::start() {
    ignoreBrokenPipes();
    closeFile();
    std::string name;
    std::string reason;
    switch (takeFirstFree(name, reason)) {
    case Taking::Taken:
        if (openName != fileName) {
            std::fprintf(stderr, "The log %s is in use by another program; this one logs to %s\n", fileName.c_str(),
                         openName.c_str());
        }
        return 0;
    case Taking::InUse:
        std::fprintf(stderr, "Cannot write the log file %s: it and the numbered files beside it are all in use\n",
                     fileName.c_str());
        return -1;
    case Taking::Failed:
        std::fprintf(stderr, "Cannot write the log file %s: %s\n", name.c_str(), reason.c_str());
        return -1;
    }
    return -1;
}

LogManager::Taking LogManager::takeFirstFree(std::string& failedName, std::string& reason) {
    for (int number = 1; number <= MostLogFiles; ++number) {
        failedName = numberedName(fileName, number);
        const Taking taking = takeEmpty(failedName, reason);
        if (taking != Taking::InUse) {
            return taking;
        }
    }
    return Taking::InUse;
}

LogManager::Taking LogManager::takeEmpty(const std::string& name, std::string& reason) {
    for (int tries = 0; tries < 2; ++tries) {
        HeldFile held;
        switch (holdFileForAppending(name, held, reason)) {
        case HoldOutcome::InUse:
            return Taking::InUse;
        case HoldOutcome::Failed:
            return Taking::Failed;
        case HoldOutcome::Held:
            break;
        }
        if (held.size == 0) {
            logFile = held.stream;
            openName = name;
            written = 0;
            return Taking::Taken;
        }
        // Moved while held, so that no other program starts writing it in between.
        const bool kept = replaceFile(name, keptName(name), reason);
        std::fclose(held.stream);
        if (!kept) {
            reason = "cannot keep the earlier log as " + keptName(name) + ": " + reason;
            return Taking::Failed;
        }
    }
    return Taking::InUse; // someone else filled the name again at once
}

// The full file is kept as ".1" and lines go on in a new one of the same name; should another program have taken
// that name in the moment between, in the first free numbered one. With none to be had the log ends: it never grows
// past its cap.
void LogManager::rollOver() {
    std::string reason;
    if (!replaceFile(openName, keptName(openName), reason)) {
        written = 0; // goes on in this file, and tries again after another cap's worth
        return;
    }
    std::FILE* full = logFile;
    logFile = nullptr;
    if (takeEmpty(openName, reason) != Taking::Taken) {
        std::string name;
        takeFirstFree(name, reason);
    }
    std::fclose(full);
}

void LogManager::shutdown() {
    closeFile();
}

void LogManager::closeFile() {
    if (logFile) {
        std::fclose(logFile);
        logFile = nullptr;
    }
    openName.clear();
}

int LogManager::writeLine(const char* format, ...) {
    if (!logFile) {
        return -1;
    }
    const TimeOfDay now = localTimeOfDay();
    std::snprintf(timeText, sizeof timeText, "%02d:%02d:%02d", now.hour, now.minute, now.second);

    // The whole line is formatted first, to know before writing it whether it still fits the file.
    const auto prefix = static_cast<std::size_t>(std::snprintf(line.data(), line.size(), "[%s]: ", timeText));
    std::va_list args;
    va_start(args, format);
    const std::size_t length = prefix + formatInto(line, prefix, format, args);
    va_end(args);

    const std::uint64_t lineBytes = length + LineEndBytes;
    if (written > 0 && written + lineBytes > rollOverBytes) {
        rollOver();
        if (!logFile) {
            return -1;
        }
    }
    std::fwrite(line.data(), 1, length, logFile);
    std::fputc('\n', logFile);
    written += lineBytes;
    if (flushEachLine) {
        std::fflush(logFile);
    }
    return 0;
}

} // namespace qm
