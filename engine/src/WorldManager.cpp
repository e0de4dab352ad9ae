#include <quillmote/WorldManager.hpp>

#include "BroadPhase.hpp"

#include <quillmote/Event.hpp>
#include <quillmote/Object.hpp>

#include <algorithm>
#include <iterator>

namespace qm {

namespace {

bool takesPartInCollisions(const Object& object) {
    return object.getSolidity() != Solidity::Intangible;
}

// An object is on each list at most once. Searched from the end: the objects released in turn, at exit or by the
// deletion pass, are those added last.
void eraseFrom(std::vector<Object*>& list, const Object* object) {
    const auto found = std::find(list.rbegin(), list.rend(), object);
    if (found != list.rend()) {
        list.erase(std::next(found).base());
    }
}

} // namespace

WorldManager::WorldManager() : collisionIndex(std::make_unique<BroadPhase>()) {}

WorldManager& WorldManager::instance() {
    static WorldManager manager;
    return manager;
}

// Nothing else owns the objects still here. Out of the world first, a mouse earns nothing and broadcasts nothing
// while the managers go away.
WorldManager::~WorldManager() {
    releaseObjects();
}

void WorldManager::releaseObjects() {
    forgetObjects();
    releaseOutsiders();
    while (!forgotten.empty()) {
        delete forgotten.back(); // its destructor takes it off the list
    }
}

int WorldManager::start() {
    forgetObjects();
    return 0;
}

void WorldManager::shutdown() {
    forgetObjects();
}

// Forgotten objects are no longer in the world, so broadcasts under way reach none of them.
void WorldManager::forgetObjects() {
    forgotten.insert(forgotten.end(), objects.begin(), objects.end());
    forgotten.insert(forgotten.end(), waitingForRoom.begin(), waitingForRoom.end());
    waitingForRoom.clear();
    objects.clear();
    pendingDeletions.clear();
    collisionIndex->clear();
    for (BroadcastWalk* walk : broadcasts) {
        *walk = {};
    }
}

void WorldManager::insertObject(Object* object) {
    if (objects.isFull()) {
        outsiders.push_back(object);
    } else {
        enter(object);
    }
}

// Into the list and the collision index together: an object in one and not the other would be drawn but never touched.
void WorldManager::enter(Object* object) {
    objects.insert(object);
    collisionIndex->add(object);
}

void WorldManager::removeObject(Object* object) {
    pendingDeletions.remove(object);
    collisionIndex->remove(object);
    keepBroadcastsInStep(object);
    if (objects.remove(object) != 0) {
        eraseFrom(outsiders, object);
        eraseFrom(waitingForRoom, object);
        eraseFrom(forgotten, object);
    }
}

void WorldManager::admitWhenRoom(Object* object) {
    const auto outsider = std::find(outsiders.begin(), outsiders.end(), object);
    if (outsider != outsiders.end()) {
        outsiders.erase(outsider);
        waitingForRoom.push_back(object);
    }
}

bool WorldManager::isLeftOut(const Object* object) const {
    return std::find(outsiders.begin(), outsiders.end(), object) != outsiders.end();
}

void WorldManager::queueDeletion(Object* object) {
    if (!pendingDeletions.contains(object)) {
        pendingDeletions.insert(object);
    }
}

std::vector<Object*> WorldManager::findByType(const std::string& wantedType) const {
    std::vector<Object*> found;
    for (Object* object : objects) {
        if (object->hasType(wantedType)) {
            found.push_back(object);
        }
    }
    return found;
}

// The objects after the leaving one move up a place, in the walks as in the world.
void WorldManager::keepBroadcastsInStep(const Object* leaving) {
    if (broadcasts.empty()) {
        return;
    }
    const auto place = std::find(objects.begin(), objects.end(), leaving) - objects.begin();
    for (BroadcastWalk* walk : broadcasts) {
        walk->next -= place < walk->next ? 1 : 0;
        walk->end -= place < walk->end ? 1 : 0;
    }
}

ObjectGroup WorldManager::collisionsAt(const Object* object, Vec2 destination) const {
    ObjectGroup touched;
    collisionIndex->findTouching(worldBox(*object, destination), object, touched);
    return touched;
}

void WorldManager::placementChanged(const Object* object) {
    collisionIndex->markChanged(object);
}

int WorldManager::tryMove(Object* object, Vec2 destination) {
    if (takesPartInCollisions(*object)) {
        const ObjectGroup touched = collisionsAt(object, destination);
        bool stopped = false;
        for (Object* other : touched) {
            EventCollision collision(destination, object, other);
            object->handleEvent(collision);
            other->handleEvent(collision);
            if (object->getSolidity() == Solidity::Blocking && other->getSolidity() == Solidity::Blocking) {
                stopped = true;
            }
        }
        if (stopped) {
            return -1;
        }
    }
    const bool wasInside = boxesIntersect(worldBox(*object), bounds);
    object->setPosition(destination);
    if (wasInside && !boxesIntersect(worldBox(*object), bounds)) {
        EventOut out;
        object->handleEvent(out);
    }
    return 0;
}

// Walks the world's own list, kept in step by removeObject, instead of a copy of it per event.
int WorldManager::broadcastEvent(Event& event) {
    const std::int32_t receivers = objects.size();
    BroadcastWalk walk{0, receivers};
    broadcasts.push_back(&walk);
    struct Finished { // the walk leaves the list however the handlers end
        std::vector<BroadcastWalk*>& walks;
        ~Finished() { walks.pop_back(); }
    } finished{broadcasts};
    while (walk.next < walk.end) {
        objects[walk.next++]->handleEvent(event);
    }
    return receivers;
}

void WorldManager::update() {
    moveObjects();
    destroyPendingObjects();
    admitWaitingObjects();
    releaseOutsiders();
}

void WorldManager::moveObjects() {
    // The length is read again at every step so that objects created during the pass move too.
    for (std::int32_t i = 0; i < objects.size(); ++i) {
        Object* object = objects[i];
        const Vec2 predicted = object->predictPosition();
        if (predicted != object->getPosition()) {
            tryMove(object, predicted);
        }
    }
}

void WorldManager::destroyPendingObjects() {
    // Each destructor takes its own entry out; walking from the back keeps the unvisited entries in place.
    // Objects queued by a destructor are destroyed in the same pass rather than forgotten.
    while (pendingDeletions.size() > 0) {
        for (std::int32_t i = pendingDeletions.size() - 1; i >= 0; --i) {
            if (i < pendingDeletions.size()) {
                delete pendingDeletions[i];
            }
        }
    }
    pendingDeletions.clear();
}

// In the order they were left out, as far as the deletion pass made room.
void WorldManager::admitWaitingObjects() {
    std::size_t admitted = 0;
    for (; admitted < waitingForRoom.size() && !objects.isFull(); ++admitted) {
        enter(waitingForRoom[admitted]);
    }
    waitingForRoom.erase(waitingForRoom.begin(), waitingForRoom.begin() + static_cast<std::ptrdiff_t>(admitted));
}

// Nothing else refers to an object that never entered the world; keeping it would leak it.
void WorldManager::releaseOutsiders() {
    while (!outsiders.empty()) {
        delete outsiders.back(); // its destructor takes it off the list
    }
}

void WorldManager::draw() {
    for (std::int32_t layer = LowestLayer; layer <= HighestLayer; ++layer) {
        for (std::int32_t i = 0; i < objects.size(); ++i) {
            Object* object = objects[i];
            if (object->getLayer() == layer && isVisible(object)) {
                object->draw();
            }
        }
    }
}

// View and text objects belong to the screen, not the world: they are drawn wherever they stand.
bool WorldManager::isVisible(Object* object) const {
    return object->isScreenObject() || boxesIntersect(worldBox(*object), viewport);
}

} // namespace qm
