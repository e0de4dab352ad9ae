#include <quillmote/LogManager.hpp>

#include "Platform.hpp"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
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

// Lines not flushed at once are written together once they come to this many bytes.
constexpr std::size_t PendingBytes = 64 * 1024;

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

// Holds the file with nothing in it, whatever it held moved to ".1" first.
HoldOutcome holdEmpty(const std::string& name, HeldFile& held, std::string& reason) {
    for (int tries = 0; tries < 2; ++tries) {
        const HoldOutcome outcome = holdFileForAppending(name, held, reason);
        if (outcome != HoldOutcome::Held || held.size == 0) {
            return outcome;
        }
        // Moved while held, so that no other program starts writing it in between.
        const bool kept = replaceFile(name, keptName(name), reason);
        std::fclose(held.stream);
        if (!kept) {
            reason = "cannot keep the earlier log as " + keptName(name) + ": " + reason;
            return HoldOutcome::Failed;
        }
    }
    return HoldOutcome::InUse; // another program filled the name again at once
}

// Holds the named file or, when another program holds it, the first free numbered one beside it; `name` is the file
// held, or the one that failed.
HoldOutcome holdFirstFree(const std::string& base, std::string& name, HeldFile& held, std::string& reason) {
    for (int number = 1; number <= LogManager::MostLogFiles; ++number) {
        name = numberedName(base, number);
        const HoldOutcome outcome = holdEmpty(name, held, reason);
        if (outcome != HoldOutcome::InUse) {
            return outcome;
        }
    }
    return HoldOutcome::InUse;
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
    HeldFile held;
    std::string name;
    std::string reason;
    switch (holdFirstFree(fileName, name, held, reason)) {
    case HoldOutcome::Held:
        use(held.stream, name);
        if (name != fileName) {
            std::fprintf(stderr, "The log %s is in use by another program; this one logs to %s\n", fileName.c_str(),
                         name.c_str());
        }
        return 0;
    case HoldOutcome::InUse:
        std::fprintf(stderr, "Cannot write the log file %s: it and the numbered files beside it are all in use\n",
                     fileName.c_str());
        return -1;
    case HoldOutcome::Failed:
        std::fprintf(stderr, "Cannot write the log file %s: %s\n", name.c_str(), reason.c_str());
        return -1;
    }
    return -1;
}

// Unbuffered: the lines go out in blocks of whole lines of their own (commit), so that a failed write can be taken
// back to the last whole line.
void LogManager::use(std::FILE* emptyFile, const std::string& name) {
    logFile = emptyFile;
    std::setvbuf(logFile, nullptr, _IONBF, 0);
    openName = name;
    written = 0;
    committed = 0;
}

// A write cut short (a full disk, a file size limit) leaves part of a line: the file goes back to its last whole line
// and the log ends, said once on standard error, rather than go on with torn lines.
void LogManager::commit() {
    if (pending.empty()) {
        return;
    }
    const bool whole = std::fwrite(pending.data(), 1, pending.size(), logFile) == pending.size();
    pending.clear();
    if (whole) {
        committed = written;
        return;
    }
    const std::string reason = std::strerror(errno);
    truncateFile(logFile, committed);
    std::fprintf(stderr, "Cannot write the log file %s: %s; the log ends here\n", openName.c_str(), reason.c_str());
    std::fclose(logFile);
    logFile = nullptr;
    openName.clear();
}

// The full file is kept as ".1" and lines go on in a new one of the same name; should another program have taken
// that name in the moment between, in the first free numbered one. When that fails the log ends: it never grows
// past its cap.
void LogManager::rollOver() {
    std::string reason;
    HeldFile fresh;
    std::string name = openName;
    HoldOutcome outcome = HoldOutcome::Failed;
    commit();
    if (!logFile) {
        return;
    }
    if (replaceFile(openName, keptName(openName), reason)) {
        outcome = holdEmpty(name, fresh, reason);
        if (outcome != HoldOutcome::Held) {
            outcome = holdFirstFree(fileName, name, fresh, reason);
        }
    }
    closeFile();
    if (outcome == HoldOutcome::Held) {
        use(fresh.stream, name);
    }
}

void LogManager::shutdown() {
    closeFile();
}

void LogManager::closeFile() {
    if (logFile) {
        commit();
    }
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
    pending.append(line.data(), length);
    pending.push_back('\n');
    written += lineBytes;
    if (flushEachLine || pending.size() >= PendingBytes) {
        commit();
    }
    return logFile ? 0 : -1;
}

} // namespace qm
