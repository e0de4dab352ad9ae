// A bounded, ordered list of object pointers; refers to objects, never owns them.
#pragma once

#include <cstdint>
#include <vector>

namespace qm {

class Object;

class ObjectGroup {
public:
    static constexpr std::int32_t Capacity = 1000;

    ObjectGroup() = default;
    ObjectGroup(const ObjectGroup&) = default;
    ObjectGroup& operator=(const ObjectGroup&) = default;
    ObjectGroup(ObjectGroup&& other) noexcept;
    ObjectGroup& operator=(ObjectGroup&& other) noexcept;

    // Ignored when the group is full.
    void insert(Object* object);
    // Takes out the last member with the object's id: 0, or -1 when there is none.
    int remove(const Object* object);
    void clear();

    std::int32_t size() const { return count; }
    bool isFull() const { return count >= Capacity; }
    bool contains(const Object* object) const;
    Object* operator[](std::int32_t index) const { return items[static_cast<std::size_t>(index)]; }
    // For range-for. A walk that adds members must go by position instead: adding may move the members.
    std::vector<Object*>::const_iterator begin() const { return items.begin(); }
    std::vector<Object*>::const_iterator end() const { return items.end(); }

private:
    std::int32_t count = 0;
    std::vector<Object*> items;
};

} // namespace qm
