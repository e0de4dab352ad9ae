// The game as a whole: its settings, its pictures and its opening scene.
#pragma once

#include "Rules.hpp"

#include <quillmote/Settings.hpp>

namespace letterfall {

constexpr int PointsPerLetter = 10;

// Letterfall's own title and log, and key releases for steering.
qm::Settings settings();
// The letters are made in code, the basket and the game-over picture read from the Sprites folder. False when the
// sprite table had no room for them all.
[[nodiscard]] bool loadSprites();
// The basket, the score and lives views and the rain; the engine must have started.
void start(const Rules& rules);

} // namespace letterfall
