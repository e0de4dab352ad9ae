// Holds every game object and runs the world's part of a frame: events, movement, deferred deletion, drawing.
#pragma once

#include "Common.hpp"
#include "Manager.hpp"
#include "Object.hpp"
#include "ObjectGroup.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qm {

class BroadPhase;

class WorldManager : public Manager {
public:
    static constexpr std::int32_t LowestLayer = 0;
    static constexpr std::int32_t HighestLayer = 4;

    static WorldManager& instance();
    // Releases the objects still held at process exit, those forgotten by shutdown included.
    ~WorldManager() override;

    // Starting again and shutting down forget the objects in the world, and those waiting for room, without
    // destroying them.
    int start() override;
    void shutdown() override;

    // Registration, done by every object's constructor and destructor. An object that finds the world full
    // stays outside it and is released at the end of the next update, without ever having taken part.
    void insertObject(Object* object);
    void removeObject(Object* object);
    bool contains(const Object* object) const { return objects.contains(object); }
    bool hasRoom() const { return !objects.isFull(); }
    // For an object that must take part even though it found the world full: instead of being released, it enters
    // at the end of the first update that leaves room, before that frame is drawn.
    void admitWhenRoom(Object* object);
    // Found the world full and is to be released at the end of the next update.
    bool isLeftOut(const Object* object) const;
    // Destroys every object the world holds or still knows of: in it, waiting for room, left out, forgotten by an
    // earlier start. They are taken out of the world first, so their destructors act as for objects outside it.
    void releaseObjects();

    // The object is destroyed at the end of the current or next update; asking twice destroys it once.
    void queueDeletion(Object* object);

    ObjectGroup listObjects() const { return objects; }
    std::vector<Object*> findByType(const std::string& type) const;
    // The objects of that class or one derived from it, in the world's order.
    template <class T> std::vector<T*> findAll() const;
    // The colliding objects the given one would touch standing at the destination, in the world's order.
    ObjectGroup collisionsAt(const Object* object, Vec2 destination) const;
    // Told by an object whose position, box or solidity changed, so that collision queries see it where it is now.
    void placementChanged(const Object* object);
    // 0 when moved, -1 when a blocking object stopped it.
    int tryMove(Object* object, Vec2 destination);

    // Reaches the objects in the world when it starts, in the world's order: not those made during it, nor those
    // that leave the world before their turn. Returns how many there were at the start.
    int broadcastEvent(Event& event);
    void update();
    void draw();

    void setBounds(BoundingBox box) { bounds = box; }
    BoundingBox getBounds() const { return bounds; }
    void setViewport(BoundingBox box) { viewport = box; }
    BoundingBox getViewport() const { return viewport; }

private:
    // A broadcast under way: the place of the next receiver and the end of those present when it started.
    struct BroadcastWalk {
        std::int32_t next = 0;
        std::int32_t end = 0;
    };

    WorldManager();

    void moveObjects();
    void destroyPendingObjects();
    void admitWaitingObjects();
    void enter(Object* object);
    void releaseOutsiders();
    void forgetObjects();
    bool isVisible(Object* object) const;
    void keepBroadcastsInStep(const Object* leaving);

    ObjectGroup objects;
    ObjectGroup pendingDeletions;
    std::vector<Object*> outsiders;      // constructed while the world was full
    std::vector<Object*> waitingForRoom; // outsiders to let in as soon as there is room
    std::vector<Object*> forgotten; // in the world when it was started again or shut down; released at exit
    std::vector<BroadcastWalk*> broadcasts; // innermost last: handlers may broadcast too
    // Brought up to date by the queries themselves, which are otherwise read-only.
    std::unique_ptr<BroadPhase> collisionIndex;
    BoundingBox bounds;
    BoundingBox viewport;
};

template <class T> std::vector<T*> WorldManager::findAll() const {
    std::vector<T*> found;
    for (Object* object : objects) {
        if (T* match = dynamic_cast<T*>(object)) {
            found.push_back(match);
        }
    }
    return found;
}

// Makes an object, which enters the world as every object does; nullptr, the object already released, when the
// world is full. An object that asks in its constructor to be admitted when there is room is returned.
template <class T, class... Args> T* spawn(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    if (WorldManager::instance().isLeftOut(object)) {
        delete object;
        return nullptr;
    }
    return object;
}

} // namespace qm
