// The game-over picture in the middle of the screen; the C key ends the program.
#pragma once

#include <quillmote/ViewObject.hpp>

class GameOver : public qm::ViewObject {
public:
    GameOver();

    // The picture itself, not a caption and value.
    int draw() override;
    ~GameOver() override = default;
    int handleEvent(const qm::Event& event) override;
};
