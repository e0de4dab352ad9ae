/*
 * Loads the sprite files of a fixed table into the resource manager, each under the label by which
 * assignSprite later finds it.
 */
#include "SpriteManifest.hpp"

#include <quillmote/ResourceManager.hpp>

namespace {

const struct {
    const char* label;
    const char* file;
} Manifest[] = {
    {"mouse-left", "Sprites/mouse-left-spr.txt"},
    {"mouse-right", "Sprites/mouse-right-spr.txt"},
    {"mouse-up", "Sprites/mouse-up-spr.txt"},
    {"mouse-down", "Sprites/mouse-down-spr.txt"},
    {"mouse-repellent", "Sprites/mouse-repellent-spr.txt"},
    {"glue-trap", "Sprites/glue-trap-spr.txt"},
    {"mouse-trap", "Sprites/mouse-trap-spr.txt"},
    {"path", "Sprites/path-spr.txt"},
    {"mouse-trap-button", "Sprites/mouse-trap-button-spr.txt"},
    {"glue-trap-button", "Sprites/glue-trap-button-spr.txt"},
    {"mouse-repellent-button", "Sprites/mouse-repellent-button-spr.txt"},
    {"send-wave-button", "Sprites/send-wave-button.txt"},
    {"game-name", "Sprites/game-name-spr.txt"},
    {"instructions", "Sprites/instructions-spr.txt"},
    {"game-over", "Sprites/game-over-spr.txt"},
};

} // namespace

bool loadGameSprites() {
    qm::ResourceManager& resources = qm::ResourceManager::instance();
    bool allKept = true;
    for (const auto& entry : Manifest) {
        // The load stands left of &&, so it runs even after an earlier failure; the other way
        // round, the first nonzero result would skip the remaining files. Once allKept is false it
        // stays false.
        allKept = resources.loadSpriteFile(entry.file, entry.label) == 0 && allKept;
    }
    return allKept;
}
