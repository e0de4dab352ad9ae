// Reserved storage for sounds and music: made and destroyed with the window, never filled.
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
