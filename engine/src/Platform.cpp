#include "Platform.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// Only after windows.h, whose types it builds on.
#include <timeapi.h>
// The C runtime's descriptors and streams over the system's handles.
#include <fcntl.h>
#include <io.h>
#else
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qm {

void requestTimerResolution() {
#ifdef _WIN32
    timeBeginPeriod(1);
#endif
}

void releaseTimerResolution() {
#ifdef _WIN32
    timeEndPeriod(1);
#endif
}

void sleepMilliseconds(int milliseconds) {
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

void keepHeapAcrossFrames() {
#ifdef __GLIBC__
    // A software GL renderer frees megabytes at the end of every frame. With glibc's 128 KiB defaults they went back
    // to the system and were faulted in again on the next frame, which made a sparse frame some thirty times slower.
    constexpr int Megabyte = 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, 64 * Megabyte);
    mallopt(M_TOP_PAD, 16 * Megabyte);
#endif
}

#ifdef _WIN32

// The system's own clock rather than the C runtime's: the runtime takes its zone from a TZ variable when there is one
// and reads a name it does not know (Europe/Berlin, set by a Unix-like shell) as UTC.
TimeOfDay localTimeOfDay() {
    SYSTEMTIME local;
    GetLocalTime(&local);
    return {local.wHour, local.wMinute, local.wSecond};
}

// One reading for every field, the milliseconds included.
UtcDateTime utcNow() {
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    return {utc.wDay, utc.wHour, utc.wMinute, utc.wSecond, utc.wMilliseconds};
}

#else

TimeOfDay localTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

UtcDateTime utcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    const int millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return {utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millisecond};
}

#endif

namespace {

const char* const NotARegularFile = "not a regular file";

} // namespace

#ifdef _WIN32

namespace {

std::string systemErrorText(DWORD error) {
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
        message.pop_back();
    }
    return message.empty() ? "system error " + std::to_string(error) : message;
}

} // namespace

void ignoreBrokenPipes() {} // Windows raises no signal for a broken pipe

std::optional<std::vector<char>> readRegularFile(const std::string& path, std::size_t mostBytes) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::optional<std::vector<char>> bytes;
    LARGE_INTEGER size;
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) &&
        static_cast<std::uint64_t>(size.QuadPart) <= mostBytes) {
        std::vector<char> read(static_cast<std::size_t>(size.QuadPart));
        std::size_t done = 0;
        DWORD got = 1;
        while (done < read.size() && got > 0) {
            const auto wanted = static_cast<DWORD>(std::min<std::size_t>(read.size() - done, 1u << 30));
            if (!ReadFile(file, read.data() + done, wanted, &got, nullptr)) {
                break;
            }
            done += got;
        }
        if (done == read.size()) {
            bytes = std::move(read);
        }
    }
    CloseHandle(file);
    return bytes;
}

// Shared for reading, so the log can be watched while it is written, and for deleting, so that its holder can rename
// it; never for writing, which is what holds it.
HoldOutcome holdFileForAppending(const std::string& path, HeldFile& held, std::string& reason) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION) {
            return HoldOutcome::InUse;
        }
        reason = systemErrorText(error);
        return HoldOutcome::Failed;
    }
    LARGE_INTEGER size;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        reason = NotARegularFile;
        return HoldOutcome::Failed;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_APPEND | _O_TEXT);
    if (descriptor < 0) {
        CloseHandle(file);
        reason = std::strerror(errno);
        return HoldOutcome::Failed;
    }
    std::FILE* stream = _fdopen(descriptor, "a");
    if (!stream) {
        reason = std::strerror(errno);
        _close(descriptor);
        return HoldOutcome::Failed;
    }
    held = {stream, static_cast<std::uint64_t>(size.QuadPart)};
    return HoldOutcome::Held;
}

void truncateFile(std::FILE* stream, std::uint64_t size) {
    static_cast<void>(_chsize_s(_fileno(stream), static_cast<__int64>(size)));
}

bool replaceFile(const std::string& from, const std::string& to, std::string& reason) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return true;
    }
    reason = systemErrorText(GetLastError());
    return false;
}

#else

void ignoreBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

std::optional<std::vector<char>> readRegularFile(const std::string& path, std::size_t mostBytes) {
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    std::optional<std::vector<char>> bytes;
    struct stat status {};
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && static_cast<std::uint64_t>(status.st_size) <= mostBytes) {
        // One byte of room past the size it had, to see a file that grew meanwhile.
        std::vector<char> read(static_cast<std::size_t>(status.st_size) + 1);
        std::size_t done = 0;
        ssize_t got = 1;
        while (done < read.size() && got != 0) {
            got = ::read(file, read.data() + done, read.size() - done);
            if (got < 0 && errno != EINTR) {
                break;
            }
            done += got > 0 ? static_cast<std::size_t>(got) : 0;
        }
        if (got == 0 && done < read.size()) {
            read.resize(done);
            bytes = std::move(read);
        }
    }
    close(file);
    return bytes;
}

// Past this many tries to take a file whose name moves on to other files meanwhile, it counts as in use.
constexpr int MostHoldTries = 8;

// The lock is taken without waiting, and only counts if the name still names the file locked: a holder may have
// renamed it in between.
HoldOutcome holdFileForAppending(const std::string& path, HeldFile& held, std::string& reason) {
    for (int tries = 0; tries < MostHoldTries; ++tries) {
        struct stat named {};
        if (stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
            reason = S_ISDIR(named.st_mode) ? std::strerror(EISDIR) : NotARegularFile;
            return HoldOutcome::Failed;
        }
        const int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        if (file < 0) {
            reason = std::strerror(errno);
            return HoldOutcome::Failed;
        }
        struct stat opened {};
        if (fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            close(file);
            reason = NotARegularFile;
            return HoldOutcome::Failed;
        }
        // A file system without locks leaves the file unheld rather than unwritten.
        if (flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            close(file);
            return HoldOutcome::InUse;
        }
        if (stat(path.c_str(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
            close(file);
            continue;
        }
        std::FILE* stream = fdopen(file, "a");
        if (!stream) {
            reason = std::strerror(errno);
            close(file);
            return HoldOutcome::Failed;
        }
        held = {stream, static_cast<std::uint64_t>(opened.st_size)};
        return HoldOutcome::Held;
    }
    return HoldOutcome::InUse;
}

void truncateFile(std::FILE* stream, std::uint64_t size) {
    static_cast<void>(ftruncate(fileno(stream), static_cast<off_t>(size)));
}

bool replaceFile(const std::string& from, const std::string& to, std::string& reason) {
    if (std::rename(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    reason = std::strerror(errno);
    return false;
}

#endif

} // namespace qm
