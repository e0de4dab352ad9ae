// Type texts of the event kinds; compared byte for byte by the objects that handle them.
#include <quillmote/Event.hpp>

namespace qm {

const char* const UndefinedEventType = "qm::undefined";
const char* const StepEventType = "step";
const char* const CollisionEventType = "qm::collision";
const char* const OutEventType = "out";
const char* const KeyboardEventType = "qm::keyboard";
const char* const MouseEventType = "qm::mouse";
const char* const ViewEventType = "qm::view";

namespace {

// The type text decides, as everywhere else; the cast checks that the event really is of that kind, so a plain
// event given the kind's type text is not read as one.
template <typename Kind> const Kind* eventAs(const Event& event, const char* kindType) {
    return event.hasType(kindType) ? dynamic_cast<const Kind*>(&event) : nullptr;
}

} // namespace

const EventStep* asStepEvent(const Event& event) {
    return eventAs<EventStep>(event, StepEventType);
}
const EventCollision* asCollisionEvent(const Event& event) {
    return eventAs<EventCollision>(event, CollisionEventType);
}
const EventOut* asOutEvent(const Event& event) {
    return eventAs<EventOut>(event, OutEventType);
}
const EventKeyboard* asKeyboardEvent(const Event& event) {
    return eventAs<EventKeyboard>(event, KeyboardEventType);
}
const EventMouse* asMouseEvent(const Event& event) {
    return eventAs<EventMouse>(event, MouseEventType);
}
const EventView* asViewEvent(const Event& event) {
    return eventAs<EventView>(event, ViewEventType);
}

} // namespace qm
