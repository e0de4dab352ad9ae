// The base of everything that lives in the game world; it joins the world when built and leaves when destroyed.
#pragma once

#include "AnimationState.hpp"
#include "Common.hpp"
#include "Event.hpp"

#include <cstdint>
#include <string>

namespace qm {

enum class Solidity : std::int32_t { Blocking = 0, Passable = 1, Intangible = 2 };

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual int draw();
    virtual ~Object();
    // Hands the event to the handler of its kind below and returns 0. An object that overrides it sorts the events
    // itself, and the handlers below are called only if it passes events on to this one.
    virtual int handleEvent(const Event& event);

    // Destroyed at the end of the current or next update, once however often asked: WorldManager::queueDeletion.
    void destroy();

    std::int32_t getId() const { return id; }

    void setType(const std::string& newType) { type = newType; }
    std::string getType() const { return type; }
    // Compares without copying the type text.
    bool hasType(const std::string& wantedType) const { return type == wantedType; }

    // Position, box and solidity are what collisions are found by: the world hears of every change to them.
    void setPosition(Vec2 newPosition);
    Vec2 getPosition() const { return position; }

    void setLayer(std::int32_t newLayer) { layer = newLayer; }
    std::int32_t getLayer() const { return layer; }

    void setSolidity(Solidity newSolidity);
    Solidity getSolidity() const { return solidity; }

    void setDirection(Vec2 newDirection) { direction = newDirection; }
    Vec2 getDirection() const { return direction; }

    void setSpeed(float newSpeed) { speed = newSpeed; }
    float getSpeed() const { return speed; }

    // Splits the velocity into a unit direction and a speed.
    void setVelocity(Vec2 velocity);
    Vec2 getVelocity() const;
    // Where the world's movement pass will try to put the object.
    Vec2 predictPosition() const;

    void setBox(BoundingBox newBox);
    BoundingBox getBox() const { return box; }

    // Shows the sprite of that label, with a box of its size centred on the position; -1 if none has it.
    int assignSprite(const std::string& label);
    // A copy: drawing it shows the same frame without advancing the object's own animation.
    AnimationState animationState() const { return animation; }
    // Shows that frame of the sprite next, for its whole slowdown unless held; -1, changing nothing, without a
    // sprite or for an index outside its frames.
    int setAnimationFrame(std::int32_t index);
    // A held animation keeps showing its current frame, also across assignSprite; let go, it goes on from there.
    void holdAnimation(bool hold);
    bool isAnimationHeld() const { return animation.slowdownCount == AnimationState::Frozen; }

    // View and text objects, and those derived from them: they stand in screen cells and are drawn wherever the
    // viewport is.
    bool isScreenObject() const { return screenObject; }

protected:
    // Set once by the constructors of the screen's kinds, so that drawing asks a flag rather than the class.
    void markAsScreenObject() { screenObject = true; }

    // One handler per kind of event; each ignores it unless overridden.
    virtual void onStep() {}
    // Key presses only: releases, which come with Settings::keyReleases, go to onKeyReleased.
    virtual void onKey(const EventKeyboard&) {}
    virtual void onKeyReleased(const EventKeyboard&) {}
    virtual void onMouse(const EventMouse&) {}
    virtual void onCollision(const EventCollision&) {}
    virtual void onOut() {}
    virtual void onView(const EventView&) {}

private:
    // Its slot in the world's collision index, so that the index finds it without a lookup.
    friend class BroadPhase;
    static std::int32_t nextObjectId;

    std::int32_t id;
    std::string type = "default";
    Vec2 position;
    std::int32_t layer = 2;
    Vec2 direction;
    float speed = 0.0f;
    Solidity solidity = Solidity::Blocking;
    AnimationState animation;
    BoundingBox box;
    bool screenObject = false;
    std::int32_t collisionSlot = -1; // none
};

// The object's box placed at the given position.
BoundingBox worldBox(const Object& object, Vec2 at);
BoundingBox worldBox(const Object& object);

// Closed intervals on both axes: boxes that only touch intersect. A box that is not all finite numbers intersects
// nothing.
bool boxesIntersect(const BoundingBox& a, const BoundingBox& b);

} // namespace qm
