// The title screen and the instructions screen, each one picture that reacts to letter keys.
#pragma once

#include <quillmote/Object.hpp>

// I shows the instructions, P starts play, Q quits.
class GameStart : public qm::Object {
public:
    GameStart();
    int handleEvent(const qm::Event& event) override;
};

// B goes back to the title screen.
class Instructions : public qm::Object {
public:
    Instructions();
    int handleEvent(const qm::Event& event) override;
};
