// The world's collision index: a uniform grid whose cells are hashed into buckets, so that a query looks only at the
// objects near its box. It learns of changed objects when told and catches up at the next query.
#pragma once

#include <quillmote/Common.hpp>

#include <cstdint>
#include <vector>

namespace qm {

class Object;
class ObjectGroup;

class BroadPhase {
public:
    BroadPhase();

    // Each object added comes after those added before it: the order queries give.
    void add(Object* object);
    void remove(Object* object);
    void clear();
    // Its position, box or solidity changed; objects not added are ignored.
    void markChanged(const Object* object);

    // Adds to `touched`, in the order they were added, the objects other than `except` that take part in collisions
    // and whose boxes intersect `box`: exactly those a test of every object would find.
    void findTouching(const BoundingBox& box, const Object* except, ObjectGroup& touched);

private:
    struct CellRange {
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t right = 0;
        std::int32_t bottom = 0;
    };
    // Nowhere: intangible or not all finite numbers. Everywhere: too large for the grid, so tested by every query.
    enum class Placement : std::uint8_t { Nowhere, Grid, Everywhere };
    struct Entry {
        Object* object = nullptr; // null while the slot is free
        std::uint64_t order = 0;
        BoundingBox box; // in the world, as when last placed: where the object stands at every query
        CellRange cells;
        Placement placement = Placement::Nowhere;
        std::int32_t changedAt = -1; // its place among the changed slots, if listed there
        std::uint32_t lastQuery = 0; // so that an object in several cells is tested once
    };

    static CellRange cellsOf(const BoundingBox& box);
    static bool fitsTheGrid(const CellRange& cells);
    std::vector<std::int32_t>& bucket(std::int32_t column, std::int32_t row);

    void catchUp();
    void forgetChange(std::int32_t slot);
    void place(std::int32_t slot);
    void unplace(std::int32_t slot);
    void startQuery();
    void consider(std::int32_t slot, const BoundingBox& box, const Object* except);

    std::vector<Entry> entries;
    std::vector<std::int32_t> freeSlots;
    std::vector<std::vector<std::int32_t>> buckets;
    std::vector<std::int32_t> everywhere;
    std::vector<std::int32_t> changedSlots;
    std::vector<std::int32_t> matches; // of the current query
    std::uint64_t nextOrder = 0;
    std::uint32_t query = 0;
};

} // namespace qm
