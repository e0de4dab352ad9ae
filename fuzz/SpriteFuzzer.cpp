// Fuzz target: any bytes as a sprite file, loaded and then drawn frame by frame; checks the loader's promises.
#include <quillmote/AnimationState.hpp>
#include <quillmote/DisplayManager.hpp>
#include <quillmote/ResourceManager.hpp>
#include <quillmote/Sprite.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

void require(bool condition, const char* promise) {
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

std::unique_ptr<qm::Sprite> load(const std::string& bytes) {
    std::istringstream in(bytes);
    return qm::parseSprite(in);
}

// What the loader promises for any file: sizes within the limits, and no more kept than the file holds or a frame
// can show.
void checkBounds(const qm::Sprite& sprite, std::size_t fileSize) {
    require(sprite.getFrameCount() >= 0 && sprite.getFrameCount() <= sprite.getFrameCapacity(), "frames stored fit");
    require(sprite.getFrameCapacity() <= qm::ResourceManager::MaxSpriteFrames, "frame count within the limit");
    require(sprite.getWidth() >= 0 && sprite.getWidth() <= qm::ResourceManager::MaxSpriteSide, "width in limit");
    require(sprite.getHeight() >= 0 && sprite.getHeight() <= qm::ResourceManager::MaxSpriteSide, "height in limit");
    std::size_t kept = 0;
    for (std::int32_t i = 0; i < sprite.getFrameCount(); ++i) {
        const qm::SpriteFrame& frame = sprite.frameAt(i);
        require(frame.width == sprite.getWidth() && frame.height == sprite.getHeight(), "frames have its size");
        require(frame.text.size() <= static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height),
                "a frame keeps no more characters than it has cells");
        kept += frame.text.size();
    }
    require(kept <= fileSize, "no more characters kept than the file holds");
}

// Every frame once, then the indexes just outside the stored frames and a frozen draw.
void drawEveryFrame(qm::Sprite& sprite) {
    qm::AnimationState animation;
    animation.sprite = &sprite;
    const qm::Vec2 centre{40.0f, 12.0f};
    for (std::int32_t i = -1; i <= sprite.getFrameCount(); ++i) {
        animation.frameIndex = i;
        animation.slowdownCount = 0;
        animation.drawFrame(centre);
    }
    animation.slowdownCount = qm::AnimationState::Frozen;
    animation.drawFrame(centre);
    qm::DisplayManager::instance().presentFrame(); // as the game loop does; otherwise the frame grows from run to run
}

// The same file with CR LF line ends reads the same; only meaningful for a file without CRs of its own.
std::string withCrLf(const std::string& bytes) {
    std::string converted;
    for (const char c : bytes) {
        if (c == '\n') {
            converted.push_back('\r');
        }
        converted.push_back(c);
    }
    return converted;
}

struct Summary {
    std::int32_t frames, width, height, slowdown;
    qm::Rgb color;
    std::u32string texts;

    explicit Summary(const qm::Sprite& sprite)
        : frames(sprite.getFrameCount()), width(sprite.getWidth()), height(sprite.getHeight()),
          slowdown(sprite.getSlowdown()), color(sprite.getColor()) {
        for (std::int32_t i = 0; i < frames; ++i) {
            texts += sprite.frameAt(i).text + U'\n';
        }
    }
    bool operator==(const Summary& other) const {
        return frames == other.frames && width == other.width && height == other.height && slowdown == other.slowdown &&
               color == other.color && texts == other.texts;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::unique_ptr<qm::Sprite> sprite = load(bytes);
    checkBounds(*sprite, size);
    drawEveryFrame(*sprite);
    if (bytes.find('\r') == std::string::npos) {
        require(Summary(*load(withCrLf(bytes))) == Summary(*sprite), "CR LF line ends read like LF");
    }
    return 0;
}
