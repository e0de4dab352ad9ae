// The fifteen pictures the game shows, loaded once before the first frame.
#pragma once

// Loads every sprite of the manifest, in its order; a missing or broken file does not stop the others. False when
// the sprite table had no room for one of them.
[[nodiscard]] bool loadGameSprites();
