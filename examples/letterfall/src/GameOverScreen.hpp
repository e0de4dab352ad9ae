// The end of a round: the game-over picture with the final score, until Q is pressed.
#pragma once

#include <quillmote/Object.hpp>

namespace letterfall {

class GameOverScreen : public qm::Object {
public:
    explicit GameOverScreen(int finalScore);

    int draw() override;
    int handleEvent(const qm::Event& event) override;

private:
    int score;
};

} // namespace letterfall
