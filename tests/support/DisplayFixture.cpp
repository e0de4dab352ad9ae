#include "DisplayFixture.hpp"

#include <filesystem>

qm::DisplayManager& startTestDisplay() {
    qm::DisplayManager& display = qm::DisplayManager::instance();
    if (!display.renderWindow()) {
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(QM_RUNTIME_DIR);
        display.start();
        std::filesystem::current_path(previous);
    }
    return display;
}
