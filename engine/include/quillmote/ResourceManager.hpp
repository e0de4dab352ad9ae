// Reads sprite files and keeps every loaded sprite under a label.
#pragma once

#include "Manager.hpp"
#include "Sprite.hpp"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace qm {

// One frame of a sprite made in code: its rows in UTF-8, the top one first.
using SpriteRows = std::vector<std::string>;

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

    // 0 when a sprite was added (also for a missing file: a frameless one, and a line in the log), -1 when the
    // table is full. Art that is not UTF-8 shows replacement characters, and the log names its first such line.
    [[nodiscard]] int loadSpriteFile(const std::string& fileName, const std::string& label);
    // The same from a stream that is already open: 0 when a sprite was added, -1 when the table is full.
    [[nodiscard]] int loadSprite(std::istream& in, const std::string& label);
    // A sprite made in code, as wide as its longest row's code points and as high as its tallest frame; shorter rows
    // and frames are filled with spaces, which draw as black cells. 0 when added; -1, adding nothing, when the table is
    // full or the sprite has more frames or a longer side than a sprite file may announce.
    [[nodiscard]] int addSprite(const std::string& label, const std::vector<SpriteRows>& frames,
                                Rgb color = Color::White, std::int32_t slowdown = 1);
    // The first sprite loaded under the label, or nullptr.
    Sprite* findSprite(const std::string& label) const;
    // The same for showing the sprite: a label that names none is a mistake, logged the first time.
    Sprite* spriteToShow(const std::string& label);
    std::int32_t getSpriteCount() const { return spriteCount; }

    // Whether mistakes (an unreadable sprite file, an unknown label) are logged; on unless a game turns it off.
    void setReportMistakes(bool report) { reportMistakes = report; }

private:
    ResourceManager() = default;

    int keep(std::unique_ptr<Sprite> sprite, const std::string& label);
    // Logs the line the first time it comes up.
    void reportOnce(const std::string& line);

    std::array<std::unique_ptr<Sprite>, MaxSprites> sprites;
    std::int32_t spriteCount = 0;
    bool reportMistakes = true;
    std::unordered_set<std::string> reported;
};

// Reads one sprite the way sprite files are read and stops after the line that ends it, header or last frame, so
// the stream may go on with something else. The art is UTF-8, a frame's width counted in code points. It reads no
// more than the header's five lines within 4,096 characters and frames x height lines of width code points of four
// bytes, each line end counted as one: past that the stream counts as ended, so an over-long line may be left part
// read. Any bytes give a sprite, without label; a stream that is not open or has nothing left gives a frameless one.
// The first line whose kept bytes are not UTF-8, counted from 1 at the header's first, goes to `firstLineNotUtf8`,
// 0 when there is none.
std::unique_ptr<Sprite> parseSprite(std::istream& in, std::int32_t* firstLineNotUtf8 = nullptr);

} // namespace qm
