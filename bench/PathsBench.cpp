// A* and Dijkstra maps on a 200 x 200 map of seeded walls and costs: across the whole map, a short chase, and a map
// toward one goal made fleeing.
#include <quillmote/Paths.hpp>
#include <quillmote/Random.hpp>

#include <benchmark/benchmark.h>

namespace {

constexpr std::int32_t Side = 200;

// One cell in five impassable, the rest costing 1 to `dearest`; the corners kept open.
qm::CostMap seededMap(std::int32_t dearest = 3) {
    qm::Random random(2026u);
    qm::CostMap map(Side, Side);
    for (std::int32_t y = 0; y < Side; ++y) {
        for (std::int32_t x = 0; x < Side; ++x) {
            const bool wall = random.integer(1, 5) == 1;
            map.setCost({x, y}, wall ? qm::CostMap::Impassable : static_cast<float>(random.integer(1, dearest)));
        }
    }
    for (const qm::GridPoint corner : {qm::GridPoint{0, 0}, qm::GridPoint{Side - 1, Side - 1}}) {
        map.setCost(corner, 1.0f);
    }
    return map;
}

void findPaths(benchmark::State& state, qm::GridPoint from, qm::GridPoint to, qm::Moves moves,
               std::int32_t dearest = 3) {
    const qm::CostMap map = seededMap(dearest);
    qm::PathFinder finder;
    const qm::PathRules rules{moves, false, 1.41421356f};
    if (finder.find(map, from, to, rules).empty()) {
        state.SkipWithError("no path on the seeded map");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(finder.find(map, from, to, rules).size());
    }
}

void BM_AStarCornerToCorner8(benchmark::State& state) {
    findPaths(state, {0, 0}, {Side - 1, Side - 1}, qm::Moves::Eight);
}
BENCHMARK(BM_AStarCornerToCorner8)->Unit(benchmark::kMicrosecond);

void BM_AStarCornerToCorner4(benchmark::State& state) {
    findPaths(state, {0, 0}, {Side - 1, Side - 1}, qm::Moves::Four);
}
BENCHMARK(BM_AStarCornerToCorner4)->Unit(benchmark::kMicrosecond);

// Floors of one cost, as most dungeons have: the estimate is close, so far fewer cells are tried.
void BM_AStarCornerToCornerFloorsOnly(benchmark::State& state) {
    findPaths(state, {0, 0}, {Side - 1, Side - 1}, qm::Moves::Eight, 1);
}
BENCHMARK(BM_AStarCornerToCornerFloorsOnly)->Unit(benchmark::kMicrosecond);

// A monster ten cells from the player: costs what the short search costs, not what the map's size does.
void BM_AStarShortChase(benchmark::State& state) {
    findPaths(state, {100, 100}, {108, 106}, qm::Moves::Eight);
}
BENCHMARK(BM_AStarShortChase)->Unit(benchmark::kMicrosecond);

void BM_DijkstraMapOneGoal(benchmark::State& state) {
    const qm::CostMap map = seededMap();
    qm::DijkstraMap dijkstra;
    for (auto _ : state) {
        dijkstra.compute(map, {{0, 0}});
        benchmark::DoNotOptimize(dijkstra.value({Side - 1, Side - 1}));
    }
}
BENCHMARK(BM_DijkstraMapOneGoal)->Unit(benchmark::kMicrosecond);

void BM_DijkstraMapFleeing(benchmark::State& state) {
    const qm::CostMap map = seededMap();
    qm::DijkstraMap dijkstra;
    for (auto _ : state) {
        dijkstra.compute(map, {{0, 0}});
        dijkstra.makeFleeing(map);
        benchmark::DoNotOptimize(dijkstra.value({Side - 1, Side - 1}));
    }
}
BENCHMARK(BM_DijkstraMapFleeing)->Unit(benchmark::kMicrosecond);

} // namespace
