#include <quillmote/Object.hpp>

#include <quillmote/ResourceManager.hpp>
#include <quillmote/Sprite.hpp>
#include <quillmote/WorldManager.hpp>

#include <cmath>

namespace qm {

std::int32_t Object::nextObjectId = 0;

namespace {

// Wraps around after 2^31 objects instead of overflowing: days of play at the highest waves.
std::int32_t takeId(std::int32_t& counter) {
    const std::int32_t id = counter;
    counter = wrappingAdd(counter, 1);
    return id;
}

} // namespace

Object::Object() : id(takeId(nextObjectId)) {
    WorldManager::instance().insertObject(this);
}

Object::~Object() {
    WorldManager::instance().removeObject(this);
}

int Object::draw() {
    return animation.drawFrame(position);
}

int Object::handleEvent(const Event& event) {
    if (asStepEvent(event)) {
        onStep();
    } else if (const EventKeyboard* key = asKeyboardEvent(event)) {
        if (key->action == KeyAction::Released) {
            onKeyReleased(*key);
        } else {
            onKey(*key);
        }
    } else if (const EventMouse* mouse = asMouseEvent(event)) {
        onMouse(*mouse);
    } else if (const EventCollision* collision = asCollisionEvent(event)) {
        onCollision(*collision);
    } else if (asOutEvent(event)) {
        onOut();
    } else if (const EventView* view = asViewEvent(event)) {
        onView(*view);
    }
    return 0;
}

void Object::destroy() {
    WorldManager::instance().queueDeletion(this);
}

// Where an intangible object stands matters to no collision until it becomes solid again, which the world hears of.
void Object::setPosition(Vec2 newPosition) {
    position = newPosition;
    if (solidity != Solidity::Intangible) {
        WorldManager::instance().placementChanged(this);
    }
}

void Object::setSolidity(Solidity newSolidity) {
    solidity = newSolidity;
    WorldManager::instance().placementChanged(this);
}

void Object::setBox(BoundingBox newBox) {
    box = newBox;
    if (solidity != Solidity::Intangible) {
        WorldManager::instance().placementChanged(this);
    }
}

void Object::setVelocity(Vec2 velocity) {
    const float squared = velocity.x * velocity.x + velocity.y * velocity.y;
    const float length = static_cast<float>(std::sqrt(static_cast<double>(squared)));
    speed = length;
    direction = length > 0.0f ? Vec2{velocity.x / length, velocity.y / length} : velocity;
}

Vec2 Object::getVelocity() const {
    return {direction.x * speed, direction.y * speed};
}

Vec2 Object::predictPosition() const {
    const Vec2 velocity = getVelocity();
    return {position.x + velocity.x, position.y + velocity.y};
}

int Object::assignSprite(const std::string& label) {
    Sprite* sprite = ResourceManager::instance().spriteToShow(label);
    if (!sprite) {
        return -1;
    }
    animation.sprite = sprite;
    animation.frameIndex = 0;
    const auto width = static_cast<float>(sprite->getWidth());
    const auto height = static_cast<float>(sprite->getHeight());
    setBox({{-width * 0.5f, -height * 0.5f}, width, height});
    return 0;
}

int Object::setAnimationFrame(std::int32_t index) {
    if (!animation.sprite || index < 0 || index >= animation.sprite->getFrameCount()) {
        return -1;
    }
    animation.frameIndex = index;
    if (!isAnimationHeld()) {
        animation.slowdownCount = 0;
    }
    return 0;
}

void Object::holdAnimation(bool hold) {
    if (hold != isAnimationHeld()) {
        animation.slowdownCount = hold ? AnimationState::Frozen : 0;
    }
}

BoundingBox worldBox(const Object& object, Vec2 at) {
    BoundingBox result = object.getBox();
    result.corner.x += at.x;
    result.corner.y += at.y;
    return result;
}

BoundingBox worldBox(const Object& object) {
    return worldBox(object, object.getPosition());
}

namespace {

bool intervalsOverlap(float aStart, float aLength, float bStart, float bLength) {
    return (bStart <= aStart && aStart <= bStart + bLength) || (aStart <= bStart && bStart <= aStart + aLength);
}

} // namespace

// A box that is not all finite numbers, as at a position that is not, is nowhere: it touches nothing, not even
// another such box, and lies outside the world's bounds and viewport. An object there collides with nothing, is not
// drawn, and the move that takes it there from inside the bounds raises the out event, as leaving the screen does.
bool boxesIntersect(const BoundingBox& a, const BoundingBox& b) {
    if (!isFinite(a) || !isFinite(b)) {
        return false;
    }
    return intervalsOverlap(a.corner.x, a.width, b.corner.x, b.width) &&
           intervalsOverlap(a.corner.y, a.height, b.corner.y, b.height);
}

} // namespace qm
