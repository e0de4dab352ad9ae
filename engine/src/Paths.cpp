// A* and Dijkstra maps over a cost map. Both keep their open cells in a binary heap ordered by a total order (cost,
// then cell), so that the cells come out in one order whatever the standard library's heap does with ties.
#include <quillmote/Paths.hpp>

#include <algorithm>
#include <cstdlib>

namespace qm {

namespace {

// The four straight steps first, then the diagonals.
constexpr GridPoint Steps[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};

std::size_t stepCount(const PathRules& rules) {
    return rules.moves == Moves::Four ? 4 : 8;
}

bool isDiagonal(GridPoint step) {
    return step.x != 0 && step.y != 0;
}

GridPoint offset(GridPoint cell, GridPoint step) {
    return {cell.x + step.x, cell.y + step.y};
}

GridPoint cellAt(std::size_t index, std::int32_t columns) {
    const auto width = static_cast<std::size_t>(columns);
    return {static_cast<std::int32_t>(index % width), static_cast<std::int32_t>(index / width)};
}

bool isPassableCost(float cost) {
    return cost > 0.0f && cost < CostMap::Impassable;
}

float diagonalFactor(const PathRules& rules) {
    return std::max(1.0f, rules.diagonalCost);
}

// Impassable when the step leaves the map, enters an impassable cell or cuts a corner that may not be cut.
float stepCost(const CostMap& map, GridPoint from, GridPoint step, const PathRules& rules) {
    const GridPoint to = offset(from, step);
    const float entering = map.cost(to);
    if (!isDiagonal(step)) {
        return entering;
    }
    if (!rules.cutCorners && (!map.isPassable({to.x, from.y}) || !map.isPassable({from.x, to.y}))) {
        return CostMap::Impassable;
    }
    return entering * diagonalFactor(rules);
}

// No path between the cells costs less: every step costs at least the lowest cost, a diagonal one at least that
// times the diagonal factor, and two straight steps do what one diagonal does.
float leastCostBetween(GridPoint a, GridPoint b, float lowest, const PathRules& rules) {
    const auto across = static_cast<float>(std::abs(a.x - b.x));
    const auto down = static_cast<float>(std::abs(a.y - b.y));
    if (rules.moves == Moves::Four) {
        return lowest * (across + down);
    }
    const float diagonal = std::min(diagonalFactor(rules), 2.0f);
    return lowest * (std::max(across, down) - std::min(across, down) + diagonal * std::min(across, down));
}

} // namespace

CostMap::CostMap(std::int32_t width, std::int32_t height, float cost)
    : columnCount(std::max(width, 0)), rowCount(std::max(height, 0)),
      costs(static_cast<std::size_t>(columnCount) * static_cast<std::size_t>(rowCount),
            isPassableCost(cost) ? cost : Impassable),
      lowest(isPassableCost(cost) ? cost : Impassable) {}

void CostMap::setCost(GridPoint cell, float cost) {
    if (!contains(cell)) {
        return;
    }
    costs[gridIndex(cell, columnCount)] = isPassableCost(cost) ? cost : Impassable;
    if (isPassableCost(cost)) {
        lowest = std::min(lowest, cost);
    }
}

void PathFinder::prepare(std::size_t cellCount) {
    if (bestCost.size() != cellCount) {
        bestCost.assign(cellCount, CostMap::Impassable);
        cameFrom.assign(cellCount, 0);
        reachedIn.assign(cellCount, 0);
        search = 0;
    }
    ++search;
    if (search == 0) { // after 2^32 searches the marks of old ones would pass for this one's
        std::fill(reachedIn.begin(), reachedIn.end(), 0u);
        search = 1;
    }
    open.clear();
    path.clear();
    pathCost = CostMap::Impassable;
}

const std::vector<GridPoint>& PathFinder::find(const CostMap& map, GridPoint from, GridPoint to,
                                               const PathRules& rules) {
    prepare(static_cast<std::size_t>(map.columns()) * static_cast<std::size_t>(map.rows()));
    if (!map.contains(from) || !map.isPassable(to)) {
        return path;
    }
    // Cheapest estimate first; of equal estimates the one furthest along, then the first cell.
    const auto comesLater = [](const Candidate& a, const Candidate& b) {
        if (a.estimate != b.estimate) {
            return a.estimate > b.estimate;
        }
        return a.cost != b.cost ? a.cost < b.cost : a.index > b.index;
    };
    const float lowest = map.lowestCost();
    const auto start = static_cast<std::uint32_t>(gridIndex(from, map.columns()));
    const auto goal = static_cast<std::uint32_t>(gridIndex(to, map.columns()));
    bestCost[start] = 0.0f;
    cameFrom[start] = start;
    reachedIn[start] = search;
    open.push_back({leastCostBetween(from, to, lowest, rules), 0.0f, start});
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), comesLater);
        const Candidate current = open.back();
        open.pop_back();
        if (current.cost > bestCost[current.index]) {
            continue; // a cheaper way here was found after this one was queued
        }
        if (current.index == goal) {
            tracePathTo(map, goal);
            return path;
        }
        const GridPoint cell = cellAt(current.index, map.columns());
        for (std::size_t s = 0; s < stepCount(rules); ++s) {
            const float step = stepCost(map, cell, Steps[s], rules);
            if (step == CostMap::Impassable) {
                continue;
            }
            const GridPoint next = offset(cell, Steps[s]);
            const auto index = static_cast<std::uint32_t>(gridIndex(next, map.columns()));
            const float cost = current.cost + step;
            if (reached(index) && cost >= bestCost[index]) {
                continue;
            }
            bestCost[index] = cost;
            cameFrom[index] = current.index;
            reachedIn[index] = search;
            open.push_back({cost + leastCostBetween(next, to, lowest, rules), cost, index});
            std::push_heap(open.begin(), open.end(), comesLater);
        }
    }
    return path;
}

void PathFinder::tracePathTo(const CostMap& map, std::uint32_t index) {
    pathCost = bestCost[index];
    for (;;) {
        path.push_back(cellAt(index, map.columns()));
        if (cameFrom[index] == index) {
            break;
        }
        index = cameFrom[index];
    }
    std::reverse(path.begin(), path.end());
}

void DijkstraMap::compute(const CostMap& map, const std::vector<GridPoint>& goals, const PathRules& pathRules) {
    columnCount = map.columns();
    rowCount = map.rows();
    rules = pathRules;
    values.assign(static_cast<std::size_t>(columnCount) * static_cast<std::size_t>(rowCount), Unreachable);
    open.clear();
    for (const GridPoint goal : goals) {
        if (map.isPassable(goal)) {
            values[gridIndex(goal, columnCount)] = 0.0f;
            open.push_back({0.0f, static_cast<std::uint32_t>(gridIndex(goal, columnCount))});
        }
    }
    settle(map);
}

void DijkstraMap::makeFleeing(const CostMap& map, float factor) {
    open.clear();
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (values[index] != Unreachable) {
            values[index] = -factor * values[index];
            open.push_back({values[index], static_cast<std::uint32_t>(index)});
        }
    }
    settle(map);
}

void DijkstraMap::settle(const CostMap& map) {
    const auto comesLater = [](const Candidate& a, const Candidate& b) {
        return a.value != b.value ? a.value > b.value : a.index > b.index;
    };
    std::make_heap(open.begin(), open.end(), comesLater);
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), comesLater);
        const Candidate current = open.back();
        open.pop_back();
        if (current.value > values[current.index]) {
            continue;
        }
        const GridPoint cell = cellAt(current.index, columnCount);
        for (std::size_t s = 0; s < stepCount(rules); ++s) {
            // The value flows back to the neighbour that would step here.
            const GridPoint neighbour = offset(cell, Steps[s]);
            if (!map.isPassable(neighbour)) {
                continue;
            }
            const float step = stepCost(map, neighbour, {-Steps[s].x, -Steps[s].y}, rules);
            const std::size_t index = gridIndex(neighbour, columnCount);
            const float value = current.value + step;
            if (value < values[index]) {
                values[index] = value;
                open.push_back({value, static_cast<std::uint32_t>(index)});
                std::push_heap(open.begin(), open.end(), comesLater);
            }
        }
    }
}

float DijkstraMap::value(GridPoint cell) const {
    return isInsideGrid(cell, columnCount, rowCount) ? values[gridIndex(cell, columnCount)] : Unreachable;
}

std::optional<GridPoint> DijkstraMap::downhill(GridPoint from) const {
    float lowest = value(from);
    if (lowest == Unreachable) {
        return std::nullopt;
    }
    std::optional<GridPoint> choice;
    for (std::size_t s = 0; s < stepCount(rules); ++s) {
        const GridPoint next = offset(from, Steps[s]);
        // A cell beside a reachable one is reachable when it is passable, so values tell the corners apart.
        const bool blockedCorner = isDiagonal(Steps[s]) && !rules.cutCorners &&
                                   (value({next.x, from.y}) == Unreachable || value({from.x, next.y}) == Unreachable);
        if (!blockedCorner && value(next) < lowest) {
            lowest = value(next);
            choice = next;
        }
    }
    return choice;
}

} // namespace qm
