// A fresh world with the game's sprites loaded, a started score keeper and a log in a scratch folder.
#pragma once

#include "ScratchDirectory.hpp"
#include "WorldFixture.hpp"

#include <string>
#include <vector>

class GameFixture : public WorldFixture {
protected:
    GameFixture();
    void TearDown() override;

    // The log's messages so far, without their time stamps.
    std::vector<std::string> logMessages() const;
    int countLog(const std::string& message) const;
    // Runs the world's part of one frame: the step broadcast and the update (no input, no drawing).
    void runSteps(int steps);

    template <typename Kind>
    std::vector<Kind*> objectsOf() const {
        std::vector<Kind*> found;
        const qm::ObjectGroup all = world.listObjects();
        for (std::int32_t i = 0; i < all.size(); ++i) {
            if (auto* object = dynamic_cast<Kind*>(all[i])) {
                found.push_back(object);
            }
        }
        return found;
    }

    ScratchDirectory scratch;
};

// A mouse-event at a pixel position.
qm::EventMouse mouseEvent(qm::MouseAction action, qm::Vec2 pixels, qm::MouseButton button = qm::MouseButton::Left);
