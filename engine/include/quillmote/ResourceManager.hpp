// Reads sprite files and keeps every loaded sprite under a label.
#pragma once

#include "Manager.hpp"
#include "Sprite.hpp"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace qm {

class ResourceManager : public Manager {
public:
    static constexpr std::int32_t MaxSprites = 500;
    static constexpr std::int32_t MaxSounds = 50;
    static constexpr std::int32_t MaxMusic = 50;
    // Sprite files announcing more frames, or a larger or negative side, are loaded without frames.
    static constexpr std::int32_t MaxSpriteFrames = 1024;
    static constexpr std::int32_t MaxSpriteSide = 1024;

    static ResourceManager& instance();

    int start() override;
    // Releases every sprite; pointers handed out before must not be used after.
    void shutdown() override;

    // 0 when a sprite was added (also for a missing file: a frameless one), -1 when the table is full.
    int loadSpriteFile(const std::string& fileName, const std::string& label);
    // The same from a stream that is already open: 0 when a sprite was added, -1 when the table is full.
    int loadSprite(std::istream& in, const std::string& label);
    // The first sprite loaded under the label, or nullptr.
    Sprite* findSprite(const std::string& label) const;
    std::int32_t getSpriteCount() const { return spriteCount; }

private:
    ResourceManager() = default;

    std::array<std::unique_ptr<Sprite>, MaxSprites> sprites;
    std::int32_t spriteCount = 0;
};

// Reads one sprite the way sprite files are read and stops after the line that ends it, header or last frame, so
// the stream may go on with something else. Any bytes give a sprite, without label; a stream that is not open or
// has nothing left gives a frameless one.
std::unique_ptr<Sprite> parseSprite(std::istream& in);

} // namespace qm
