/*
 * Keeps the started flag of a manager and hands its events to WorldManager for broadcasting.
 */
#include <quillmote/Manager.hpp>

#include <quillmote/WorldManager.hpp>

namespace qm {

int Manager::start() {
    started = true;
    return 0;
}

void Manager::shutdown() {
    started = false;
}

int Manager::broadcastEvent(Event& event) {
    return WorldManager::instance().broadcastEvent(event);
}

} // namespace qm
