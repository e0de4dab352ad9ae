/*
 * Keeps object pointers in insertion order and matches them by id, not by address, so members must
 * still be alive when remove or contains reads their ids.
 */
#include <quillmote/ObjectGroup.hpp>

#include <quillmote/Object.hpp>

namespace qm {

ObjectGroup::ObjectGroup(ObjectGroup&& other) noexcept : count(other.count), items(std::move(other.items)) {
    // count is copied, not moved, so the source must be reset to agree with its emptied items.
    other.clear();
}

ObjectGroup& ObjectGroup::operator=(ObjectGroup&& other) noexcept {
    if (this != &other) {
        count = other.count;
        items = std::move(other.items);
        other.clear();
    }
    return *this;
}

void ObjectGroup::insert(Object* object) {
    // A full group drops the object without telling the caller; duplicates are not checked for.
    if (count >= Capacity) {
        return;
    }
    items.push_back(object);
    ++count;
}

int ObjectGroup::remove(const Object* object) {
    if (items.empty() || count <= 0) {
        return -1;
    }
    const std::int32_t id = object->getId();
    // Searched from the back, so of duplicates the latest inserted goes first.
    for (std::int32_t i = count - 1; i >= 0; --i) {
        if (items[static_cast<std::size_t>(i)]->getId() == id) {
            items.erase(items.begin() + i);
            --count;
            return 0;
        }
    }
    return -1;
}

void ObjectGroup::clear() {
    items.clear();
    count = 0;
}

bool ObjectGroup::contains(const Object* object) const {
    for (const Object* member : items) {
        if (member->getId() == object->getId()) {
            return true;
        }
    }
    return false;
}

} // namespace qm
