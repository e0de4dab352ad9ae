/*
 * Gives each test an emptied, restarted world and an object that records the events it receives.
 */
#include "WorldFixture.hpp"

WorldFixture::WorldFixture() {
    // The world manager is one instance for the whole process, so leftovers are cleared before it
    // starts again.
    destroyAllObjects();
    world.start();
    world.setBounds({{0.0f, 0.0f}, 80.0f, 24.0f});
    world.setViewport({{0.0f, 0.0f}, 80.0f, 24.0f});
}

void WorldFixture::TearDown() { destroyAllObjects(); }

// Deleted directly, not through update, so no handler runs after the test's locals are gone.
void destroyAllObjects() {
    qm::WorldManager::instance().releaseObjects();
}

ProbeObject::ProbeObject(qm::Solidity solidity, qm::BoundingBox box) {
    setSolidity(solidity);
    setBox(box);
}

int ProbeObject::handleEvent(const qm::Event& event) {
    received.push_back(event.getType());
    if (const EventCollision* collision = qm::asCollisionEvent(event)) {
        collisionMovers.push_back(collision->mover);
        collisionOthers.push_back(collision->other);
    }
    if (onEvent) {
        // Runs after the recording, so the action already finds this event in the lists.
        onEvent(event);
    }
    return 0;
}
