// Runs a test inside a fresh temporary folder, so files the engine writes to its working directory
// (the log) never collide between tests run in parallel.
#pragma once

#include <string>

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return folder; }
    // Read as text, the way the engine writes its log: a Windows line end reads as '\n'.
    std::string readFile(const std::string& name) const;

private:
    std::string previous;
    std::string folder;
};
