// The end of a round: the game-over picture with the final score beneath it, until Q is pressed.
#pragma once

#include <quillmote/Object.hpp>

namespace letterfall {

class GameOverScreen : public qm::Object {
public:
    explicit GameOverScreen(int finalScore);

protected:
    void onKey(const EventKeyboard& key) override;
};

} // namespace letterfall
