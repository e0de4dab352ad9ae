// A started, empty world of 80 x 24 cells (bounds and viewport) for each test, with every object left over destroyed
// afterwards.
#pragma once

#include <quillmote/Event.hpp>
#include <quillmote/Object.hpp>
#include <quillmote/WorldManager.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class WorldFixture : public ::testing::Test {
protected:
    // Done in the constructor so that objects held by derived fixtures enter the fresh world.
    WorldFixture();
    void TearDown() override;

    qm::WorldManager& world = qm::WorldManager::instance();
};

// Destroys every object the world holds or knows of.
void destroyAllObjects();

// Records the type text of every event it receives; optionally runs an action on each.
class ProbeObject : public qm::Object {
public:
    explicit ProbeObject(qm::Solidity solidity = qm::Solidity::Blocking, qm::BoundingBox box = {});

    int handleEvent(const qm::Event& event) override;

    std::vector<std::string> received;
    std::vector<const qm::Object*> collisionMovers;
    std::vector<const qm::Object*> collisionOthers;
    std::function<void(const qm::Event&)> onEvent;
};
