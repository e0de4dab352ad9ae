// The world's per-frame costs: with a full world of 1000 objects, and as the number of moving objects grows.
#include <quillmote/Event.hpp>
#include <quillmote/Object.hpp>
#include <quillmote/WorldManager.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int WorldSize = 1000;

class Counter : public qm::Object {
public:
    int handleEvent(const qm::Event&) override {
        ++handled;
        return 0;
    }
    int handled = 0;
};

using Objects = std::vector<std::unique_ptr<qm::Object>>;

// Side by side along every other row, each touching its neighbours.
Objects makeWorld(int movers, qm::Solidity solidity, int size = WorldSize) {
    qm::WorldManager& world = qm::WorldManager::instance();
    world.start();
    world.setBounds({{0.0f, 0.0f}, 80.0f, 24.0f});
    world.setViewport({{0.0f, 0.0f}, 80.0f, 24.0f});
    Objects objects;
    for (int i = 0; i < size; ++i) {
        auto object = std::make_unique<Counter>();
        object->setSolidity(solidity);
        object->setBox({{-0.5f, -0.5f}, 1.0f, 1.0f});
        object->setPosition({static_cast<float>(i % 80), static_cast<float>((i / 80) * 2 % 24)});
        if (i < movers) {
            // Movers drift along their rows; blocked ones keep testing collisions every frame.
            object->setVelocity({i % 2 ? 0.25f : -0.25f, 0.0f});
        }
        objects.push_back(std::move(object));
    }
    return objects;
}

void updateWith(benchmark::State& state, int movers, qm::Solidity solidity, int size = WorldSize) {
    Objects objects = makeWorld(movers, solidity, size);
    qm::WorldManager& world = qm::WorldManager::instance();
    for (auto _ : state) {
        world.update();
    }
    world.shutdown();
}

void BM_Update1000IntangibleMovers(benchmark::State& state) {
    updateWith(state, WorldSize, qm::Solidity::Intangible);
}
BENCHMARK(BM_Update1000IntangibleMovers)->Unit(benchmark::kMicrosecond);

void BM_Update100BlockingMoversAmong900Still(benchmark::State& state) {
    updateWith(state, 100, qm::Solidity::Blocking);
}
BENCHMARK(BM_Update100BlockingMoversAmong900Still)->Unit(benchmark::kMicrosecond);

// A world of movers only, to show how the cost of one grows with their number; "per_mover" is the time per mover.
// Intangible movers ask for no collisions: their cost is the floor of the blocking ones'.
void updateMoversOnly(benchmark::State& state, qm::Solidity solidity) {
    const auto movers = static_cast<int>(state.range(0));
    updateWith(state, movers, solidity, movers);
    state.counters["per_mover"] =
        benchmark::Counter(movers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UpdateBlockingMovers(benchmark::State& state) {
    updateMoversOnly(state, qm::Solidity::Blocking);
}
BENCHMARK(BM_UpdateBlockingMovers)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_UpdateIntangibleMovers(benchmark::State& state) {
    updateMoversOnly(state, qm::Solidity::Intangible);
}
BENCHMARK(BM_UpdateIntangibleMovers)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BroadcastStepTo1000(benchmark::State& state) {
    Objects objects = makeWorld(0, qm::Solidity::Blocking);
    qm::WorldManager& world = qm::WorldManager::instance();
    for (auto _ : state) {
        qm::EventStep step;
        benchmark::DoNotOptimize(world.broadcastEvent(step));
    }
    world.shutdown();
}
BENCHMARK(BM_BroadcastStepTo1000)->Unit(benchmark::kMicrosecond);

} // namespace
