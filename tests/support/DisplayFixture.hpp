// A real window for the tests that look at what was drawn; needs an X display (the suite runs under Xvfb).
#pragma once

#include "DisplayManager.hpp"

// Starts the display manager once per process with the font laid out beside the game binary.
qm::DisplayManager& startTestDisplay();
