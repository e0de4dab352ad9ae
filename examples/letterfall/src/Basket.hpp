// The player: a basket on the bottom row that moves while an arrow key is held, and flashes when it catches.
#pragma once

#include <quillmote/Object.hpp>

namespace letterfall {

class Basket : public qm::Object {
public:
    static constexpr float Row = 22.0f;
    static constexpr float Speed = 1.0f; // cells per step

    Basket();

    // Shows the caught picture for a few steps.
    void flash();

protected:
    void onStep() override;

private:
    void steer();
    void fadeFlash();

    int direction = 0; // -1 left, 1 right
    int flashSteps = 0;
};

} // namespace letterfall
