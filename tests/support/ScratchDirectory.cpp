#include "ScratchDirectory.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>
#include <unistd.h>

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() : previous(fs::current_path().string()) {
    std::string pattern = (fs::temp_directory_path() / "qm-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a scratch folder");
    }
    folder = pattern;
    fs::current_path(folder);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    fs::current_path(previous, ignored);
    fs::remove_all(folder, ignored);
}

std::string ScratchDirectory::readFile(const std::string& name) const {
    std::ifstream in(fs::path(folder) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
