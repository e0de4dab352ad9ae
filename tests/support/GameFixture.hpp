// A fresh engine with the game's sprites loaded, a started score keeper and a log in a scratch folder.
#pragma once

#include "ScratchDirectory.hpp"
#include "WorldFixture.hpp"
#include <quillmote/TestSession.hpp>

#include <string>
#include <vector>

class GameFixture : public WorldFixture {
protected:
    GameFixture();

    // The log's messages so far, without their time stamps.
    std::vector<std::string> logMessages() const;
    int countLog(const std::string& message) const;
    // Runs the world's part of one frame: the step broadcast and the update (no input, no drawing).
    void runSteps(int steps);

    template <typename Kind> std::vector<Kind*> objectsOf() const { return world.findAll<Kind>(); }

    ScratchDirectory scratch; // before the session, whose log it holds
    qm::TestSession session;
};

// A mouse event at a pixel position, and at its cell.
qm::EventMouse mouseEvent(qm::MouseAction action, qm::Vec2 pixels, qm::MouseButton button = qm::MouseButton::Left);
