#include "BroadPhase.hpp"

#include <quillmote/Object.hpp>
#include <quillmote/ObjectGroup.hpp>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// One glyph: a glyph-sized box lies in at most four cells, each shared with few others. Measured against 2 and 4.
constexpr float CellSize = 1.0f;
// Cells map to buckets as tiles of 128 x 32: a world of up to that many cells, the screen's 80 x 24 among them,
// shares no bucket between cells; a larger one shares a few.
constexpr std::uint32_t TileColumns = 128;
constexpr std::uint32_t TileRows = 32;
constexpr std::size_t BucketCount = TileColumns * TileRows;
// Boxes over more cells than this are tested by every query instead of being entered in each cell.
constexpr std::int64_t MaxCellsPerBox = 64;
// Far beyond any world; clamping keeps the cast defined and, being monotonic, keeps touching boxes in shared cells.
constexpr float CellLimit = 1073741824.0f; // 2^30

// Monotonic in the coordinate, so a point inside an interval falls in a cell between those of its ends.
std::int32_t cellOf(float coordinate) {
    return static_cast<std::int32_t>(std::clamp(std::floor(coordinate / CellSize), -CellLimit, CellLimit));
}

bool takesPartInCollisions(const Object& object) {
    return object.getSolidity() != Solidity::Intangible;
}

template <class Range, class Visit> void forEachCell(const Range& cells, Visit visit) {
    for (std::int32_t row = cells.top; row <= cells.bottom; ++row) {
        for (std::int32_t column = cells.left; column <= cells.right; ++column) {
            visit(column, row);
        }
    }
}

void eraseOne(std::vector<std::int32_t>& list, std::int32_t slot) {
    const auto at = std::find(list.begin(), list.end(), slot);
    *at = list.back();
    list.pop_back();
}

} // namespace

BroadPhase::BroadPhase() : buckets(BucketCount) {}

// The ends are summed as boxesIntersect sums them, and a negative length spans from its end to its corner: every
// point the intersection test can match lies within the cells.
BroadPhase::CellRange BroadPhase::cellsOf(const BoundingBox& box) {
    const float right = box.corner.x + box.width;
    const float bottom = box.corner.y + box.height;
    return {cellOf(std::min(box.corner.x, right)), cellOf(std::min(box.corner.y, bottom)),
            cellOf(std::max(box.corner.x, right)), cellOf(std::max(box.corner.y, bottom))};
}

bool BroadPhase::fitsTheGrid(const CellRange& cells) {
    const std::int64_t columns = std::int64_t{cells.right} - cells.left + 1;
    const std::int64_t rows = std::int64_t{cells.bottom} - cells.top + 1;
    return columns * rows <= MaxCellsPerBox;
}

std::vector<std::int32_t>& BroadPhase::bucket(std::int32_t column, std::int32_t row) {
    const std::uint32_t tileColumn = static_cast<std::uint32_t>(column) % TileColumns;
    const std::uint32_t tileRow = static_cast<std::uint32_t>(row) % TileRows;
    return buckets[tileRow * TileColumns + tileColumn];
}

void BroadPhase::add(Object* object) {
    std::int32_t slot;
    if (freeSlots.empty()) {
        slot = static_cast<std::int32_t>(entries.size());
        entries.emplace_back();
    } else {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    Entry& entry = entries[static_cast<std::size_t>(slot)];
    entry = Entry{};
    entry.object = object;
    entry.order = nextOrder++;
    object->collisionSlot = slot;
    markChanged(object); // placed at the next query, after its constructors have set it up
}

void BroadPhase::remove(Object* object) {
    const std::int32_t slot = object->collisionSlot;
    if (slot < 0) {
        return;
    }
    object->collisionSlot = -1;
    forgetChange(slot);
    unplace(slot);
    entries[static_cast<std::size_t>(slot)] = Entry{};
    freeSlots.push_back(slot);
}

// Only the buckets in use are emptied: the world starts again at every level and test, and the buckets are thousands.
void BroadPhase::clear() {
    for (Entry& entry : entries) {
        if (entry.object) {
            entry.object->collisionSlot = -1;
        }
        if (entry.placement == Placement::Grid) {
            forEachCell(entry.cells, [this](std::int32_t column, std::int32_t row) { bucket(column, row).clear(); });
        }
    }
    entries.clear();
    freeSlots.clear();
    everywhere.clear();
    changedSlots.clear();
}

void BroadPhase::markChanged(const Object* object) {
    const std::int32_t slot = object->collisionSlot;
    if (slot < 0) {
        return;
    }
    Entry& entry = entries[static_cast<std::size_t>(slot)];
    if (entry.changedAt < 0) {
        entry.changedAt = static_cast<std::int32_t>(changedSlots.size());
        changedSlots.push_back(slot);
    }
}

// Without it, a world that is never queried, as one of intangible objects, would list every object it ever held.
void BroadPhase::forgetChange(std::int32_t slot) {
    const std::int32_t at = entries[static_cast<std::size_t>(slot)].changedAt;
    if (at < 0) {
        return;
    }
    const std::int32_t last = changedSlots.back();
    changedSlots[static_cast<std::size_t>(at)] = last;
    entries[static_cast<std::size_t>(last)].changedAt = at;
    changedSlots.pop_back();
}

void BroadPhase::catchUp() {
    for (const std::int32_t slot : changedSlots) {
        entries[static_cast<std::size_t>(slot)].changedAt = -1;
        unplace(slot);
        place(slot);
    }
    changedSlots.clear();
}

void BroadPhase::place(std::int32_t slot) {
    Entry& entry = entries[static_cast<std::size_t>(slot)];
    entry.box = worldBox(*entry.object);
    if (!takesPartInCollisions(*entry.object) || !isFinite(entry.box)) {
        entry.placement = Placement::Nowhere;
        return;
    }
    entry.cells = cellsOf(entry.box);
    if (!fitsTheGrid(entry.cells)) {
        entry.placement = Placement::Everywhere;
        everywhere.push_back(slot);
        return;
    }
    entry.placement = Placement::Grid;
    forEachCell(entry.cells, [&](std::int32_t column, std::int32_t row) { bucket(column, row).push_back(slot); });
}

void BroadPhase::unplace(std::int32_t slot) {
    Entry& entry = entries[static_cast<std::size_t>(slot)];
    if (entry.placement == Placement::Everywhere) {
        eraseOne(everywhere, slot);
    } else if (entry.placement == Placement::Grid) {
        forEachCell(entry.cells, [&](std::int32_t column, std::int32_t row) { eraseOne(bucket(column, row), slot); });
    }
    entry.placement = Placement::Nowhere;
}

void BroadPhase::startQuery() {
    if (++query == 0) { // wrapped: marks of old queries could match again
        for (Entry& entry : entries) {
            entry.lastQuery = 0;
        }
        query = 1;
    }
    matches.clear();
}

void BroadPhase::consider(std::int32_t slot, const BoundingBox& box, const Object* except) {
    Entry& entry = entries[static_cast<std::size_t>(slot)];
    if (entry.lastQuery == query) {
        return;
    }
    entry.lastQuery = query;
    if (entry.object != except && entry.placement != Placement::Nowhere && boxesIntersect(box, entry.box)) {
        matches.push_back(slot);
    }
}

void BroadPhase::findTouching(const BoundingBox& box, const Object* except, ObjectGroup& touched) {
    catchUp();
    if (!isFinite(box)) {
        return; // touches nothing
    }
    startQuery();
    const CellRange cells = cellsOf(box);
    if (fitsTheGrid(cells)) {
        forEachCell(cells, [&](std::int32_t column, std::int32_t row) {
            for (const std::int32_t slot : bucket(column, row)) {
                consider(slot, box, except);
            }
        });
        for (const std::int32_t slot : everywhere) {
            consider(slot, box, except);
        }
    } else {
        for (std::size_t slot = 0; slot < entries.size(); ++slot) {
            consider(static_cast<std::int32_t>(slot), box, except);
        }
    }
    std::sort(matches.begin(), matches.end(), [this](std::int32_t a, std::int32_t b) {
        return entries[static_cast<std::size_t>(a)].order < entries[static_cast<std::size_t>(b)].order;
    });
    for (const std::int32_t slot : matches) {
        touched.insert(entries[static_cast<std::size_t>(slot)].object);
    }
}

} // namespace qm
