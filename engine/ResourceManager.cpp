/*
 * Loads sprites from text files into a fixed set of slots and finds them again by label.
 * loadSpriteFile reads five header lines through LineReader, then the rows of each frame, and
 * stores the finished sprite at index spriteCount. Every slot below spriteCount is therefore
 * filled, which findSprite relies on when it follows the pointers unchecked. The sprites stay
 * owned here, so a pointer from findSprite must not be used after shutdown.
 */
#include "ResourceManager.hpp"

#include "AudioSlots.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>

namespace qm {

namespace {

// Reads a number the way atoi does (blanks, sign, digits up to the first other character; 0 without digits),
// but saturates instead of overflowing.
std::int32_t readNumber(const std::string& line) {
    errno = 0;
    const long value = std::strtol(line.c_str(), nullptr, 10);
    // Matters where long has 64 bits: 3000000000 becomes INT_MAX here. Where it has 32, strtol has
    // already stopped at the same limit.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<std::int32_t>(value);
}

// The whole line must match, case included, so "Red" and an empty line both give white.
Color readColor(const std::string& line) {
    static const struct {
        const char* word;
        Color color;
    } words[] = {
        {"black", Color::Black},     {"red", Color::Red},   {"green", Color::Green}, {"yellow", Color::Yellow},
        {"blue", Color::Blue},       {"magenta", Color::Magenta}, {"cyan", Color::Cyan},
    };
    for (const auto& entry : words) {
        if (line == entry.word) {
            return entry.color;
        }
    }
    return Color::White;
}

// One line without its line end (LF or CR LF); an empty line when nothing more can be read.
class LineReader {
public:
    // Binary mode leaves a CR in the data on every platform, so next can strip it the same way
    // everywhere.
    explicit LineReader(const std::string& fileName) : in(fileName, std::ios::binary) {}

    bool next(std::string& line) {
        line.clear();
        if (!in.is_open() || !std::getline(in, line)) {
            line.clear();
            return false;
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return true;
    }

    // For header lines, where a missing one may pass as empty: readNumber makes it 0 and readColor
    // white.
    std::string next() {
        std::string line;
        next(line);
        return line;
    }

private:
    std::ifstream in;
};

bool withinLimits(std::int32_t frames, std::int32_t width, std::int32_t height) {
    return frames >= 0 && frames <= ResourceManager::MaxSpriteFrames && width >= 0 &&
           width <= ResourceManager::MaxSpriteSide && height >= 0 && height <= ResourceManager::MaxSpriteSide;
}

} // namespace

ResourceManager::ResourceManager() : audio(std::make_unique<AudioSlots>()) {}

ResourceManager::~ResourceManager() = default;

ResourceManager& ResourceManager::instance() {
    static ResourceManager manager;
    return manager;
}

int ResourceManager::start() {
    spriteCount = 0;
    return Manager::start();
}

void ResourceManager::shutdown() {
    for (auto& sprite : sprites) {
        sprite.reset();
    }
    spriteCount = 0;
    Manager::shutdown();
}

int ResourceManager::loadSpriteFile(const std::string& fileName, const std::string& label) {
    // A full table is the one case that returns -1; a file that cannot be opened still takes a
    // slot and returns 0.
    if (spriteCount >= MaxSprites) {
        return -1;
    }
    LineReader reader(fileName);
    const std::int32_t frames = readNumber(reader.next());
    const std::int32_t width = readNumber(reader.next());
    const std::int32_t height = readNumber(reader.next());
    const std::int32_t slowdown = readNumber(reader.next());
    const Color color = readColor(reader.next());

    // A header out of bounds would exhaust memory or time: the sprite is kept without frames, like a missing file.
    const bool accepted = withinLimits(frames, width, height);
    auto sprite = std::make_unique<Sprite>(accepted ? frames : 0);
    sprite->setWidth(accepted ? width : 0);
    sprite->setHeight(accepted ? height : 0);
    sprite->setSlowdown(slowdown);
    sprite->setColor(color);
    for (std::int32_t f = 0; accepted && f < frames; ++f) {
        SpriteFrame frame{width, height, {}};
        std::string line;
        for (std::int32_t row = 0; row < height; ++row) {
            if (reader.next(line)) {
                // Rows are joined without separator or padding: "abc" and "def" give "abcdef".
                // Once the file ends, the remaining rows add nothing.
                frame.text += line;
            }
        }
        sprite->storeFrame(frame);
    }
    sprite->setLabel(label);
    sprites[static_cast<std::size_t>(spriteCount)] = std::move(sprite);
    ++spriteCount;
    return 0;
}

// Searches in loading order, so the first of two sprites with the same label is found; null when
// none matches.
Sprite* ResourceManager::findSprite(const std::string& label) const {
    for (std::int32_t i = 0; i < spriteCount; ++i) {
        if (sprites[static_cast<std::size_t>(i)]->getLabel() == label) {
            return sprites[static_cast<std::size_t>(i)].get();
        }
    }
    return nullptr;
}

} // namespace qm
