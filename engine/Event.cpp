// Type texts of the event kinds; compared byte for byte by the objects that handle them.
#include "Event.hpp"

namespace qm {

const char* const UndefinedEventType = "qm::undefined";
const char* const StepEventType = "step";
const char* const CollisionEventType = "qm::collision";
const char* const OutEventType = "out";
const char* const KeyboardEventType = "qm::keyboard";
const char* const MouseEventType = "qm::mouse";
const char* const ViewEventType = "qm::view";

} // namespace qm
