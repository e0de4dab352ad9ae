// Paths over a grid map: the cheapest path between two cells (A*), and Dijkstra maps that tell every cell its way to
// the nearest of many goals, for chasing, or away from them, for fleeing.
//
// A step goes to one of the four or eight neighbouring cells and costs what the cell stepped into costs, times
// `diagonalCost` for a diagonal step. Ties between paths of equal cost are broken the same way on every platform,
// so one map gives one path everywhere.
#pragma once

#include "GridPoint.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace qm {

enum class Moves { Four, Eight };

struct PathRules {
    Moves moves = Moves::Eight;
    // Whether a diagonal step may pass a corner: by default both cells beside it must be passable.
    bool cutCorners = false;
    // Values below 1 count as 1.
    float diagonalCost = 1.41421356f;
};

// What each cell costs to step into; 1 by default.
class CostMap {
public:
    static constexpr float Impassable = std::numeric_limits<float>::infinity();

    CostMap(std::int32_t width, std::int32_t height, float cost = 1.0f);

    // A cost that is not above 0, not finite or not a number makes the cell impassable. Cells outside the map are
    // left alone.
    void setCost(GridPoint cell, float cost);
    // Impassable outside the map.
    float cost(GridPoint cell) const { return contains(cell) ? costs[gridIndex(cell, columnCount)] : Impassable; }
    bool isPassable(GridPoint cell) const { return cost(cell) != Impassable; }
    bool contains(GridPoint cell) const { return isInsideGrid(cell, columnCount, rowCount); }
    std::int32_t columns() const { return columnCount; }
    std::int32_t rows() const { return rowCount; }
    // The lowest cost any passable cell has had, which guides A* toward its goal: lowering a cell's cost for a
    // moment slows later searches, never misleads them.
    float lowestCost() const { return lowest; }

private:
    std::int32_t columnCount;
    std::int32_t rowCount;
    std::vector<float> costs;
    float lowest;
};

// A* with buffers kept from one search to the next, so that a search allocates nothing once they have grown.
class PathFinder {
public:
    // The cheapest path from `from` to `to`, both included; `from` alone when they are the same cell. Empty when
    // `to` is impassable or cannot be reached, or either lies outside the map. `from` itself may be impassable. The
    // path stays valid until the next search.
    const std::vector<GridPoint>& find(const CostMap& map, GridPoint from, GridPoint to, const PathRules& rules = {});
    // What the path last found costs: the sum of its steps; CostMap::Impassable when there was none.
    float cost() const { return pathCost; }

private:
    struct Candidate {
        float estimate; // cost so far plus the least the rest can cost
        float cost;
        std::uint32_t index;
    };

    void prepare(std::size_t cellCount);
    bool reached(std::uint32_t index) const { return reachedIn[index] == search; }
    void tracePathTo(const CostMap& map, std::uint32_t index);

    std::vector<float> bestCost;
    std::vector<std::uint32_t> cameFrom;
    std::vector<std::uint32_t> reachedIn; // the search in which a cell's cost was last set
    std::uint32_t search = 0;
    std::vector<Candidate> open;
    std::vector<GridPoint> path;
    float pathCost = CostMap::Impassable;
};

// Every cell's cost of the cheapest path to the nearest goal: a monster steps `downhill` to chase. Made fleeing,
// stepping downhill runs away, toward open ground rather than into a corner. Its buffers are kept between
// computations too.
class DijkstraMap {
public:
    static constexpr float Unreachable = std::numeric_limits<float>::infinity();

    // Goals outside the map or on impassable cells are left out; with none, every cell is unreachable.
    void compute(const CostMap& map, const std::vector<GridPoint>& goals, const PathRules& rules = {});
    // Every reachable value times -factor, then each cell lowered to what a neighbour's value and the step to it
    // give: the common flee map, whose lowest places are far from the goals but not behind them. Takes the map and
    // rules of the last compute.
    void makeFleeing(const CostMap& map, float factor = 1.2f);

    // Unreachable for cells outside the map, impassable ones and those no goal can be reached from.
    float value(GridPoint cell) const;
    // The neighbour with the lowest value below this cell's, by the rules of the last compute; none at a goal, at
    // the bottom of a flee map, or from an unreachable cell. Ties go to the first of north, east, south, west, then
    // the diagonals clockwise from north-east.
    std::optional<GridPoint> downhill(GridPoint from) const;

private:
    struct Candidate {
        float value;
        std::uint32_t index;
    };

    void settle(const CostMap& map);

    std::int32_t columnCount = 0;
    std::int32_t rowCount = 0;
    PathRules rules;
    std::vector<float> values;
    std::vector<Candidate> open;
};

} // namespace qm
