// The world's per-frame costs with a full world of 1000 objects.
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

Objects makeWorld(int movers, qm::Solidity solidity) {
    qm::WorldManager& world = qm::WorldManager::instance();
    world.start();
    world.setBounds({{0.0f, 0.0f}, 80.0f, 24.0f});
    world.setViewport({{0.0f, 0.0f}, 80.0f, 24.0f});
    Objects objects;
    for (int i = 0; i < WorldSize; ++i) {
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

void updateWith(benchmark::State& state, int movers, qm::Solidity solidity) {
    Objects objects = makeWorld(movers, solidity);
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
