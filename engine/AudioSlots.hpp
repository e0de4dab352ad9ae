// Reserved storage for sounds and music: constructed and destroyed with the resource manager, never filled.
#pragma once

#include <memory>

namespace qm {

class AudioSlots {
public:
    AudioSlots();
    ~AudioSlots();

private:
    struct Storage;
    std::unique_ptr<Storage> storage;
};

} // namespace qm
