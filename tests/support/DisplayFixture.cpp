/*
 * Opens the display on first use and hands out its SFML window and font, both looked up through
 * the open window on each call.
 */
#include "DisplayFixture.hpp"

#include "SfmlWindowProbe.hpp"
#include <quillmote/WindowSystems.hpp>

#include <filesystem>

qm::DisplayManager& startTestDisplay() {
    qm::DisplayManager& display = qm::DisplayManager::instance();
    if (!display.hasWindow()) {
        const auto previous = std::filesystem::current_path();
        // The runtime folder is current only around the start, so relative paths used there
        // resolve against it.
        std::filesystem::current_path(QM_RUNTIME_DIR);
        qm::useWindowSystems();
        display.start();
        std::filesystem::current_path(previous);
    }
    return display;
}

sf::RenderWindow* displayWindow() {
    qm::SfmlWindow* window = qm::openSfmlWindow();
    return window ? &qm::SfmlWindowProbe(*window).windowAfter(qm::DisplayManager::instance().canvas()) : nullptr;
}

const sf::Font* displayFont() {
    qm::SfmlWindow* window = qm::openSfmlWindow();
    return window ? qm::SfmlWindowProbe(*window).font() : nullptr;
}
