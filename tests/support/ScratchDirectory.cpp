#include "ScratchDirectory.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Creating a folder fails when it is there already, so a name another process took is never shared, only retried.
// The clock joins the seed in case the random device is a fixed sequence, as it is in some Windows runtimes.
fs::path createFreshFolder() {
    std::random_device device;
    std::mt19937_64 names(
        device() ^ static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("qm-test-" + std::to_string(names()));
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            return candidate;
        }
    }
    throw std::runtime_error("cannot create a scratch folder in " + base.string());
}

} // namespace

ScratchDirectory::ScratchDirectory() : previous(fs::current_path().string()), folder(createFreshFolder().string()) {
    fs::current_path(folder);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    fs::current_path(previous, ignored);
    fs::remove_all(folder, ignored);
}

std::string ScratchDirectory::readFile(const std::string& name) const {
    std::ifstream in(fs::path(folder) / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
