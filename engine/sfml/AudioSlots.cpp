#include "AudioSlots.hpp"

#include <quillmote/ResourceManager.hpp>

#include <SFML/Audio.hpp>

#include <array>
#include <string>

namespace qm {

namespace {

// The audio objects are made only when a slot is filled: building one opens the audio device, which on a
// machine without sound floods the console with errors. Nothing in the game fills a slot.
struct SoundSlot {
    std::unique_ptr<sf::SoundBuffer> buffer;
    std::unique_ptr<sf::Sound> player; // needs a buffer to be built (SFML 3)
    std::string label;
};

struct MusicSlot {
    std::unique_ptr<sf::Music> track;
    std::string label;
};

} // namespace

struct AudioSlots::Storage {
    std::array<SoundSlot, ResourceManager::MaxSounds> sounds;
    std::array<MusicSlot, ResourceManager::MaxMusic> music;
};

AudioSlots::AudioSlots() : storage(std::make_unique<Storage>()) {}

AudioSlots::~AudioSlots() = default;

} // namespace qm
