// Base of every engine service; each derived manager has exactly one instance in the process.
#pragma once

#include <string>

namespace qm {

class Event;

class Manager {
public:
    virtual ~Manager() = default;
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    virtual int start();
    virtual void shutdown();

    bool isStarted() const { return started; }
    std::string getType() const { return type; }

    // Hands the event to every object in the world; returns how many received it.
    int broadcastEvent(Event& event);

protected:
    Manager() = default;

private:
    std::string type = "Manager";
    bool started = false;
};

} // namespace qm
