// The events handed to game objects, each kind recognised by its type text alone.
#pragma once

#include "Common.hpp"

#include <string>

namespace qm {

class Object;

extern const char* const UndefinedEventType;
extern const char* const StepEventType;
extern const char* const CollisionEventType;
extern const char* const OutEventType;
extern const char* const KeyboardEventType;
extern const char* const MouseEventType;
extern const char* const ViewEventType;

class Event {
public:
    Event() = default;
    virtual ~Event() = default;

    void setType(const std::string& newType) { type = newType; }
    std::string getType() const { return type; }
    // Compares without copying the type text; the lengths first, since the kinds' texts mostly differ in length.
    bool hasType(const char* typeText) const {
        const std::size_t length = std::char_traits<char>::length(typeText);
        return type.size() == length && std::char_traits<char>::compare(type.data(), typeText, length) == 0;
    }

private:
    std::string type = UndefinedEventType;
};

// One per frame, to every object.
class EventStep : public Event {
public:
    EventStep() { setType(StepEventType); }
};

enum class KeyAction : std::int32_t { Pressed = 0, Released = 1 };

enum class MouseAction : std::int32_t { Clicked = 0, Moved = 1 };

enum class MouseButton : std::int32_t { Undefined = -1, Left = 0, Right = 1, Middle = 2 };

class EventMouse : public Event {
public:
    EventMouse() { setType(MouseEventType); }

    MouseAction action = MouseAction::Clicked;
    MouseButton button = MouseButton::Undefined;
    Vec2 position; // window pixels, from the top-left corner of the drawing area
    Vec2 cell;     // the same place in character cells, as DisplayManager::pixelsToCells gives it
};

// Changes the number shown by every view object with the same caption.
class EventView : public Event {
public:
    EventView(const std::string& viewCaption, std::int32_t viewValue) : caption(viewCaption), value(viewValue) {
        setType(ViewEventType);
    }

    std::string caption;
    std::int32_t value = 0;
    bool relative = true;
};

} // namespace qm

// These three kinds live outside the engine's namespace, as the game has always named them.

class EventCollision : public qm::Event {
public:
    EventCollision(qm::Vec2 destination, qm::Object* moving, qm::Object* hit)
        : position(destination), mover(moving), other(hit) {
        setType(qm::CollisionEventType);
    }

    qm::Vec2 position; // where the mover tried to go
    qm::Object* mover = nullptr;
    qm::Object* other = nullptr;
};

class EventOut : public qm::Event {
public:
    EventOut() { setType(qm::OutEventType); }
};

class EventKeyboard : public qm::Event {
public:
    EventKeyboard() { setType(qm::KeyboardEventType); }

    qm::KeyCode key = qm::KeyCode::Undefined;
    qm::KeyAction action = qm::KeyAction::Pressed;
};

namespace qm {

// The event as its own kind when its type text names that kind and it really is one; nullptr otherwise.
const EventStep* asStepEvent(const Event& event);
const EventCollision* asCollisionEvent(const Event& event);
const EventOut* asOutEvent(const Event& event);
const EventKeyboard* asKeyboardEvent(const Event& event);
const EventMouse* asMouseEvent(const Event& event);
const EventView* asViewEvent(const Event& event);

} // namespace qm
