// A* and Dijkstra maps on seeded maps against a slow shortest-path reference (plain relaxation until nothing
// changes), with the rules of steps written here again from their description.
#include <quillmote/Paths.hpp>
#include <quillmote/Random.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using qm::CostMap;
using qm::DijkstraMap;
using qm::GridPoint;
using qm::Moves;
using qm::PathFinder;
using qm::PathRules;

// The tests compare with this value by ==, and the relaxation below relies on it being above every
// real path cost.
constexpr float Impassable = CostMap::Impassable;

// Impassable cells one in four, the rest costing 1 to 4.
CostMap seededMap(std::uint64_t seed, std::int32_t width, std::int32_t height) {
    // The draws go row by row, and an open cell takes a second draw for its cost while a wall
    // takes none. Changing this order changes every seeded map, and with it the recorded paths
    // further down.
    qm::Random random(seed);
    CostMap map(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const bool wall = random.integer(1, 4) == 1;
            map.setCost({x, y}, wall ? Impassable : static_cast<float>(random.integer(1, 4)));
        }
    }
    return map;
}

// Row by row, the same order in which indexOf numbers the cells.
std::vector<GridPoint> cellsOf(const CostMap& map) {
    std::vector<GridPoint> cells;
    for (std::int32_t y = 0; y < map.rows(); ++y) {
        for (std::int32_t x = 0; x < map.columns(); ++x) {
            cells.push_back({x, y});
        }
    }
    return cells;
}

// Has no bounds check. Callers pass cells of the map, or cells that isPassable has already
// accepted.
std::size_t indexOf(const CostMap& map, GridPoint cell) {
    return static_cast<std::size_t>(cell.y * map.columns() + cell.x);
}

// What a step from one cell to another costs, or Impassable when the rules do not allow it.
float legalStepCost(const CostMap& map, GridPoint from, GridPoint to, const PathRules& rules) {
    const std::int32_t dx = to.x - from.x;
    const std::int32_t dy = to.y - from.y;
    // A target outside the map is not passable, so it is turned away here too. The starting cell
    // is not checked, because a path may begin on an impassable cell.
    if (std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0) || !map.isPassable(to)) {
        return Impassable;
    }
    // The price is that of the cell entered, not of the one left, so a path never pays for its
    // first cell.
    if (dx == 0 || dy == 0) {
        return map.cost(to);
    }
    // These are the two cells beside the diagonal: for a step from 0,0 to 1,1 they are 1,0 and
    // 0,1. Unless corners may be cut, both must be open.
    const bool cornersOpen = map.isPassable({from.x + dx, from.y}) && map.isPassable({from.x, from.y + dy});
    if (rules.moves == Moves::Four || (!rules.cutCorners && !cornersOpen)) {
        return Impassable;
    }
    // A factor below 1 counts as 1, so a diagonal is never cheaper than a straight step into the
    // same cell. A cell of cost 2 with factor 1.5 costs 3.
    return map.cost(to) * std::max(1.0f, rules.diagonalCost);
}

// Each passable cell's cheapest cost to the nearest goal, relaxed over every step until nothing changes; cells
// start from `start` (Impassable for those that are not goals).
std::vector<float> relaxUntilSettled(const CostMap& map, std::vector<float> values, const PathRules& rules) {
    // The loop ends because values only fall and every step costs more than zero, so going round
    // in a circle never makes a cell cheaper. This holds for negative starting values as well,
    // which the fleeing test uses.
    for (bool changed = true; changed;) {
        changed = false;
        for (const GridPoint from : cellsOf(map)) {
            if (!map.isPassable(from)) {
                continue;
            }
            for (std::int32_t dy = -1; dy <= 1; ++dy) {
                for (std::int32_t dx = -1; dx <= 1; ++dx) {
                    const GridPoint to{from.x + dx, from.y + dy};
                    const float step = legalStepCost(map, from, to, rules);
                    if (step == Impassable) {
                        continue;
                    }
                    // The step is priced in the direction of travel, towards the goal, although
                    // values spread the other way. With unequal cell costs, pricing it from the
                    // goal outwards would give other distances.
                    const float value = values[indexOf(map, to)] + step;
                    // Strictly less: with an equal value taken as a change, ties would keep the
                    // loop running for good.
                    if (value < values[indexOf(map, from)]) {
                        values[indexOf(map, from)] = value;
                        changed = true;
                    }
                }
            }
        }
    }
    return values;
}

std::vector<float> referenceDistances(const CostMap& map, const std::vector<GridPoint>& goals, const PathRules& rules) {
    std::vector<float> start(static_cast<std::size_t>(map.columns() * map.rows()), Impassable);
    for (const GridPoint goal : goals) {
        // Goals outside the map or on a wall are dropped, which also keeps indexOf within the
        // vector. All others start at zero, so each cell settles on its nearest one.
        if (map.isPassable(goal)) {
            start[indexOf(map, goal)] = 0.0f;
        }
    }
    return relaxUntilSettled(map, start, rules);
}

struct RulesCase {
    const char* name;
    PathRules rules;
};
// The last entry makes a diagonal dearer than the two straight steps around it. A search that
// estimates the remaining way with diagonals at full price would guess too high there and could
// miss the cheapest path.
const std::vector<RulesCase> EveryRules{
    {"four directions", {Moves::Four, false, 1.0f}},
    {"eight, no corner cutting", {}},
    {"eight, corners cut, diagonals as straight", {Moves::Eight, true, 1.0f}},
    {"eight, no corner cutting, diagonals 1.5", {Moves::Eight, false, 1.5f}},
    {"eight, corners cut, diagonals dearer than two straight steps", {Moves::Eight, true, 3.0f}},
};

TEST(Paths, AStarFindsALegalPathOfTheReferencesCost) {
    for (const RulesCase& c : EveryRules) {
        for (const std::uint64_t seed : {1u, 2u, 3u}) {
            // Width and height differ, so mixing up x and y cannot go unnoticed.
            const CostMap map = seededMap(seed, 26, 17);
            qm::Random pick(seed + 100);
            // One finder serves all trials of a map, so anything left over from an earlier search
            // would show in a later one.
            PathFinder finder;
            for (int trial = 0; trial < 30; ++trial) {
                // Braces evaluate their contents from left to right, so x is drawn before y with
                // every compiler. Function arguments would not promise that.
                const GridPoint from{pick.integer(0, map.columns() - 1), pick.integer(0, map.rows() - 1)};
                const GridPoint to{pick.integer(0, map.columns() - 1), pick.integer(0, map.rows() - 1)};
                const float expected = referenceDistances(map, {to}, c.rules)[indexOf(map, from)];
                const std::vector<GridPoint>& path = finder.find(map, from, to, c.rules);
                const std::string where = std::string(c.name) + ", seed " + std::to_string(seed) + ", from " +
                                          std::to_string(from.x) + "," + std::to_string(from.y) + " to " +
                                          std::to_string(to.x) + "," + std::to_string(to.y);
                // The finder may leave an impassable start, while the reference keeps such cells
                // at Impassable, so the two answers cannot be compared.
                if (!map.isPassable(from)) {
                    continue; // the reference starts only from passable cells
                }
                if (expected == Impassable) {
                    EXPECT_TRUE(path.empty()) << where;
                    EXPECT_EQ(finder.cost(), Impassable) << where;
                    continue;
                }
                ASSERT_FALSE(path.empty()) << where;
                EXPECT_EQ(path.front(), from) << where;
                EXPECT_EQ(path.back(), to) << where;
                float walked = 0.0f;
                // Begins at the second cell, since the first is not paid for.
                for (std::size_t i = 1; i < path.size(); ++i) {
                    const float step = legalStepCost(map, path[i - 1], path[i], c.rules);
                    ASSERT_NE(step, Impassable) << where << ", step " << i;
                    walked += step;
                }
                EXPECT_FLOAT_EQ(walked, finder.cost()) << where;
                // The check above ties the reported cost to the path, this one ties it to the best
                // possible cost. A legal path that is too dear passes the first and fails here.
                EXPECT_FLOAT_EQ(finder.cost(), expected) << where;
            }
        }
    }
}

TEST(Paths, AStarOnSmallMapsOfKnownAnswers) {
    // With these two cells closed, the only way from 0,0 to 1,1 is the diagonal between them.
    CostMap diagonalGap(2, 2);
    diagonalGap.setCost({1, 0}, Impassable);
    diagonalGap.setCost({0, 1}, Impassable);
    PathFinder finder;
    EXPECT_TRUE(finder.find(diagonalGap, {0, 0}, {1, 1}).empty()) << "no squeezing between two corners";
    // A path lists cells, not steps, and includes both ends, so a single step has size 2.
    EXPECT_EQ(finder.find(diagonalGap, {0, 0}, {1, 1}, {Moves::Eight, true, 1.0f}).size(), 2u);
    const std::vector<GridPoint> standingStill{{0, 0}};
    EXPECT_EQ(finder.find(diagonalGap, {0, 0}, {0, 0}), standingStill);
    EXPECT_EQ(finder.cost(), 0.0f);
    EXPECT_TRUE(finder.find(diagonalGap, {0, 0}, {1, 0}).empty()) << "the goal is impassable";
    EXPECT_TRUE(finder.find(diagonalGap, {0, 0}, {2, 0}).empty()) << "the goal is outside";
    EXPECT_TRUE(finder.find(diagonalGap, {-1, 0}, {1, 1}).empty()) << "the start is outside";
    EXPECT_EQ(finder.find(diagonalGap, {1, 0}, {1, 1}).size(), 2u) << "an impassable start may be left";

    // A swamp in the middle and rough ground below: the way round above is longer but cheapest.
    CostMap swamp(5, 3);
    // Going above costs 1.5 + 1 + 1 + 1.5 = 5. Straight through the swamp costs 3 * 10 + 1 = 31,
    // and below it 3 + 2 + 2 + 1.5 = 8.5.
    for (std::int32_t x = 1; x <= 3; ++x) {
        swamp.setCost({x, 1}, 10.0f);
        swamp.setCost({x, 2}, 2.0f);
    }
    const std::vector<GridPoint> around{{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 1}};
    EXPECT_EQ(finder.find(swamp, {0, 1}, {4, 1}, {Moves::Eight, false, 1.5f}), around);
    EXPECT_EQ(finder.cost(), 1.5f + 1.0f + 1.0f + 1.5f);
}

// Each cell is followed by a space, the last one too, and the recorded texts end the same way.
std::string cellsText(const std::vector<GridPoint>& cells) {
    std::string text;
    for (const GridPoint cell : cells) {
        text += std::to_string(cell.x) + "," + std::to_string(cell.y) + " ";
    }
    return text;
}

// Of the paths that cost the same, every platform must choose the same one, or one seed's monsters would walk
// differently in the page than on the desktop. Recorded once; diagonal steps of 1 make many paths tie.
TEST(Paths, OneMapGivesOnePathOnEveryPlatform) {
    const CostMap map = seededMap(2u, 26, 17);
    PathFinder finder;
    struct Case {
        PathRules rules;
        const char* path;
    };
    // The first and last lists differ in one cell only, 21,12 against 21,13. A new way of breaking
    // ties would change these texts even if every path still had the right cost.
    const std::vector<Case> cases{
        {{Moves::Eight, false, 1.0f},
         "2,2 3,2 4,2 5,2 6,2 7,1 8,2 9,2 9,3 10,3 11,3 12,4 13,4 14,4 15,5 16,6 16,7 16,8 "
         "15,9 15,10 15,11 16,12 17,13 18,14 19,14 20,14 20,13 21,12 22,13 22,14 23,14 24,14 "
         "25,14 25,15 25,16 "},
        {{Moves::Four, false, 1.0f},
         "2,2 3,2 4,2 5,2 6,2 7,2 8,2 9,2 9,3 10,3 11,3 11,4 12,4 13,4 14,4 14,5 15,5 16,5 "
         "16,6 16,7 16,8 16,9 16,10 17,10 18,10 18,11 19,11 20,11 20,12 21,12 21,13 22,13 "
         "22,14 23,14 24,14 25,14 25,15 25,16 "},
        {{},
         "2,2 3,2 4,2 5,2 6,2 7,1 8,2 9,2 9,3 10,3 11,3 12,4 13,4 14,4 15,5 16,6 16,7 16,8 "
         "15,9 15,10 15,11 16,12 17,13 18,14 19,14 20,14 20,13 21,13 22,13 22,14 23,14 24,14 "
         "25,14 25,15 25,16 "},
    };
    for (const Case& c : cases) {
        const std::string path = cellsText(finder.find(map, {2, 2}, {25, 16}, c.rules));
        EXPECT_EQ(path, c.path);
    }
}

TEST(Paths, DijkstraMapValuesAreTheReferenceDistancesToTheNearestGoal) {
    for (const RulesCase& c : EveryRules) {
        for (const std::uint64_t seed : {4u, 5u}) {
            const CostMap map = seededMap(seed, 26, 17);
            // The last goal lies outside the map and must be ignored without disturbing the
            // others.
            const std::vector<GridPoint> goals{{3, 3}, {20, 12}, {12, 8}, {-1, 4}};
            DijkstraMap dijkstra;
            dijkstra.compute(map, goals, c.rules);
            const std::vector<float> expected = referenceDistances(map, goals, c.rules);
            for (const GridPoint cell : cellsOf(map)) {
                // Compared without tolerance, so adding up the costs in another order could fail
                // here through rounding. For cells that no goal can reach, the map must return the
                // same value as the reference, Impassable.
                ASSERT_EQ(dijkstra.value(cell), expected[indexOf(map, cell)])
                    << c.name << ", seed " << seed << ", cell " << cell.x << "," << cell.y;
            }
            EXPECT_EQ(dijkstra.value({-1, 0}), DijkstraMap::Unreachable);
        }
    }
}

// Stepping downhill from any reachable cell arrives at a goal by legal steps, each lowering the value.
TEST(Paths, DownhillLeadsToAGoal) {
    for (const RulesCase& c : EveryRules) {
        const CostMap map = seededMap(6u, 26, 17);
        const std::vector<GridPoint> goals{{5, 9}, {19, 4}};
        DijkstraMap dijkstra;
        dijkstra.compute(map, goals, c.rules);
        for (const GridPoint start : cellsOf(map)) {
            if (dijkstra.value(start) == DijkstraMap::Unreachable) {
                EXPECT_FALSE(dijkstra.downhill(start).has_value());
                continue;
            }
            GridPoint cell = start;
            // Values fall with every step, so no cell can come twice and the number of cells, 26 *
            // 17 = 442, is enough for any walk. The limit keeps a faulty map from looping for
            // ever.
            for (std::size_t steps = 0; steps <= static_cast<std::size_t>(map.columns() * map.rows()); ++steps) {
                const std::optional<GridPoint> next = dijkstra.downhill(cell);
                if (!next) {
                    break;
                }
                ASSERT_NE(legalStepCost(map, cell, *next, c.rules), Impassable) << c.name;
                ASSERT_LT(dijkstra.value(*next), dijkstra.value(cell)) << c.name;
                cell = *next;
            }
            // Only a goal has the value 0, as every step costs more than that. A walk that stops
            // in a hollow short of a goal fails here.
            EXPECT_EQ(dijkstra.value(cell), 0.0f)
                << c.name << ": from " << start.x << "," << start.y << " to " << cell.x << "," << cell.y;
        }
    }
}

TEST(Paths, AFleeingMapIsTheNegatedMapRelaxedAgain) {
    for (const RulesCase& c : EveryRules) {
        const CostMap map = seededMap(7u, 26, 17);
        const std::vector<GridPoint> goals{{10, 8}};
        DijkstraMap dijkstra;
        dijkstra.compute(map, goals, c.rules);
        std::vector<float> negated = referenceDistances(map, goals, c.rules);
        for (float& value : negated) {
            // Unreachable cells keep their value. Multiplied by -1.2 they would become the lowest
            // of all and draw everything towards them.
            value = value == Impassable ? Impassable : -1.2f * value;
        }
        const std::vector<float> expected = relaxUntilSettled(map, negated, c.rules);
        // Takes the map but no rules, so those given to compute must still apply; compute has to
        // come first.
        dijkstra.makeFleeing(map);
        for (const GridPoint cell : cellsOf(map)) {
            ASSERT_EQ(dijkstra.value(cell), expected[indexOf(map, cell)]) << c.name << ", " << cell.x << "," << cell.y;
        }
    }
}

// A corridor with the player at 3: the monster at 4 flees into the long end; the one at 2 has only the short one,
// since the long end lies past the player.
TEST(Paths, FleeingRunsAwayIntoTheOpenEnd) {
    const CostMap corridor(10, 1);
    DijkstraMap dijkstra;
    // The distances are 3, 2, 1, 0, 1, 2, 3, 4, 5, 6. Times -1.2, the left end becomes -3.6 and
    // the right end -7.2, so the right end pulls harder.
    dijkstra.compute(corridor, {{3, 0}}, {Moves::Four, false, 1.0f});
    EXPECT_EQ(dijkstra.downhill({5, 0}), GridPoint({4, 0})) << "chasing";
    dijkstra.makeFleeing(corridor);
    EXPECT_EQ(dijkstra.downhill({4, 0}), GridPoint({5, 0}));
    // After relaxing, cell 1 holds -3.6 + 1 = -2.6 and the player's cell -7.2 + 6 = -1.2, so the
    // short end is the lower neighbour.
    EXPECT_EQ(dijkstra.downhill({2, 0}), GridPoint({1, 0}));
    EXPECT_FLOAT_EQ(dijkstra.value({4, 0}), -1.2f * 6.0f + 5.0f) << "the far end's value, carried back";
    EXPECT_FALSE(dijkstra.downhill({9, 0}).has_value()) << "the far end is the bottom";
}

TEST(Paths, CostsThatAreNotAboveZeroMakeACellImpassable) {
    CostMap map(3, 1, 2.0f);
    map.setCost({0, 0}, 0.0f);
    map.setCost({1, 0}, -1.0f);
    // NaN is neither above nor below zero, so a check for "zero or less" would let it through; the
    // rule has to be "above zero".
    map.setCost({2, 0}, std::numeric_limits<float>::quiet_NaN());
    // Column 3 is outside a map three wide. If this call counted, the lowest cost below would be
    // 0.5.
    map.setCost({3, 0}, 0.5f);
    for (const GridPoint cell : cellsOf(map)) {
        EXPECT_FALSE(map.isPassable(cell)) << cell.x;
    }
    // Still the cost the map was filled with, although no cell has it any more: closing cells does
    // not raise the lowest cost, while a cheaper cell lowers it.
    EXPECT_EQ(map.lowestCost(), 2.0f) << "a cost outside the map changes nothing";
    map.setCost({1, 0}, 0.25f);
    EXPECT_EQ(map.lowestCost(), 0.25f);
}

} // namespace
