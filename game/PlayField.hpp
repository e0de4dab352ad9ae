// The play field: the pointer reticle, the buttons, the heads-up values, the path and the starting points.
#pragma once

#include <quillmote/Object.hpp>

class GameStart;

// Fills the world for play and removes the start screen that asked for it.
void buildPlayField(GameStart* start);

// The red "+" the player sees as the pointer; follows pointer movements, not clicks.
class Reticle : public qm::Object {
public:
    int draw() override;
    int handleEvent(const qm::Event& event) override;
};

// The picture of the road the mice walk, beneath everything else.
class Path : public qm::Object {};
