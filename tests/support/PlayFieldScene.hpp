// The game's play field built from its real objects, with mice walked along the path, for tests and benchmarks that
// need a real frame. Needs the game's sprites loaded and the world and score keeper started.
#pragma once

// The play field as the start screen's P key leaves it, the start screen already gone.
void buildPlayFieldScene();
// Sends mice in at the path's start, one every `stepsApart` steps of the world, so that they end up spread along it.
void sendMiceAlongPath(int count, int stepsApart);
