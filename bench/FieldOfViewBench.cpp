// Field of view on a 200 x 200 map: a seeded scatter of walls, near and far, and an open map where every cell shows.
#include <quillmote/FieldOfView.hpp>
#include <quillmote/Random.hpp>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr std::int32_t Side = 200;

// Cells are stored row by row. The fixed seed repeats the same map on every run, and 0 percent
// leaves it open, since no draw from 1 up is <= 0.
std::vector<bool> scatteredWalls(std::int32_t wallPercent) {
    qm::Random random(2026u);
    std::vector<bool> walls(Side * Side);
    for (std::size_t i = 0; i < walls.size(); ++i) {
        walls[i] = random.integer(1, 100) <= wallPercent;
    }
    // Opens the viewer's own cell, (100, 100) at index 20100, which the scatter may have walled.
    walls[Side / 2 * Side + Side / 2] = false;
    return walls;
}

void computeOver(benchmark::State& state, std::int32_t wallPercent) {
    const std::vector<bool> walls = scatteredWalls(wallPercent);
    // From the centre, 20 stays well inside the map, while 200 reaches past the corners, about 141
    // cells away.
    const auto radius = static_cast<std::int32_t>(state.range(0));
    // Built once outside the timed loop, so iterations measure compute() on a reused view.
    qm::FieldOfView view(Side, Side);
    const auto blocksSight = [&](qm::GridPoint cell) {
        return walls[static_cast<std::size_t>(cell.y * Side + cell.x)];
    };
    for (auto _ : state) {
        view.compute({Side / 2, Side / 2}, radius, blocksSight);
        benchmark::DoNotOptimize(view.isVisible({0, 0}));
    }
}

void BM_FieldOfViewScatteredWalls(benchmark::State& state) {
    computeOver(state, 10);
}
BENCHMARK(BM_FieldOfViewScatteredWalls)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_FieldOfViewOpenMap(benchmark::State& state) {
    computeOver(state, 0);
}
BENCHMARK(BM_FieldOfViewOpenMap)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
