// What one frame of glyph drawing costs on the real window (run under an X server): the display's batched drawing
// beside the plain two draws per glyph, for a full screen, 200 glyphs and the play field with 50 mice, plus the
// batched frames with glibc's default heap trimming. Ends with the medians side by side and their ratios.
#include "Platform.hpp"
#include "PlayFieldScene.hpp"
#include "ReferenceRenderer.hpp"
#include "ScoreManager.hpp"
#include "SpriteManifest.hpp"
#include <quillmote/Canvas.hpp>
#include <quillmote/DisplayManager.hpp>
#include <quillmote/ResourceManager.hpp>
#include <quillmote/WorldManager.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/resource.h>
#endif

namespace {

using Glyphs = std::vector<qm::Canvas::Glyph>;

constexpr int SparseGlyphs = 200;
constexpr int PlayFieldMice = 50;
// Steps between two mice entering the path: 50 of them then reach from its start to near its end.
constexpr int StepsBetweenMice = 27;

enum class Heap { GlibcDefault, KeptAcrossFrames };

void useHeap(Heap heap) {
    if (heap == Heap::KeptAcrossFrames) {
        qm::keepHeapAcrossFrames();
        return;
    }
#ifdef __GLIBC__
    // glibc's start-up values; its own raising of the threshold after large frees stays off once they are set.
    constexpr int GlibcDefaultThreshold = 128 * 1024;
    mallopt(M_TRIM_THRESHOLD, GlibcDefaultThreshold);
    mallopt(M_TOP_PAD, GlibcDefaultThreshold);
#endif
}

long minorPageFaults() {
#ifdef __GLIBC__
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
#else
    return 0;
#endif
}

// The first `count` cells row by row, in all seven visible colours.
Glyphs cellsInRowOrder(int count) {
    const int columns = qm::DisplayManager::instance().cellsWide();
    Glyphs glyphs;
    for (int i = 0; i < count; ++i) {
        glyphs.push_back({{static_cast<float>(i % columns), static_cast<float>(i / columns)},
                          static_cast<char>('!' + i % 94),
                          static_cast<qm::Color>(1 + i % 7)});
    }
    return glyphs;
}

// The game's play field from its real objects, and the glyphs one frame of it draws.
Glyphs playFieldWithMice() {
    constexpr qm::BoundingBox Screen{{0.0f, 0.0f}, 80.0f, 24.0f};
    qm::WorldManager& world = qm::WorldManager::instance();
    world.start();
    world.setBounds(Screen);
    world.setViewport(Screen);
    qm::ResourceManager::instance().start();
    qm::ScoreManager::instance().start();
    loadGameSprites();
    buildPlayFieldScene();
    sendMiceAlongPath(PlayFieldMice, StepsBetweenMice);

    qm::DisplayManager& display = qm::DisplayManager::instance();
    world.draw();
    Glyphs glyphs = display.canvas().glyphs();
    display.presentFrame();
    std::printf("Play field: %zu mice on the path, %zu glyphs a frame\n", world.findByType("mouse").size(),
                glyphs.size());
    return glyphs;
}

void drawFrames(benchmark::State& state, Heap heap, const std::function<void()>& drawFrame) {
    qm::DisplayManager& display = qm::DisplayManager::instance();
    useHeap(heap);
    const long faultsBefore = minorPageFaults();
    for (auto _ : state) {
        drawFrame();
        display.presentFrame();
    }
    state.counters["pageFaults"] =
        benchmark::Counter(static_cast<double>(minorPageFaults() - faultsBefore), benchmark::Counter::kAvgIterations);
}

void drawBatched(const Glyphs& glyphs) {
    qm::DisplayManager& display = qm::DisplayManager::instance();
    for (const qm::Canvas::Glyph& glyph : glyphs) {
        display.drawGlyph(glyph.position, glyph.character, glyph.color);
    }
}

// Named "<frame>/<renderer>": the medians of each frame's two renderers are set side by side at the end.
void registerFrame(const std::string& frame, Heap heap, std::function<void()> drawFrame, const std::string& renderer) {
    const std::string name = frame + "/" + renderer;
    benchmark::RegisterBenchmark(name.c_str(),
                                 [heap, drawFrame](benchmark::State& state) { drawFrames(state, heap, drawFrame); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// Prints as usual, then the median of every frame under each renderer, and how many times faster batching is.
class SideBySideReporter : public benchmark::ConsoleReporter {
public:
    SideBySideReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nMedian milliseconds per frame, drawing and presentFrame:\n");
        std::printf("%-18s %10s %10s %8s\n", "frame", "reference", "batched", "ratio");
        for (const char* frame : {"FullScreen", "Sparse200", "PlayField50Mice"}) {
            const auto reference = medians.find(std::string(frame) + "/Reference");
            const auto batched = medians.find(std::string(frame) + "/Batched");
            if (reference != medians.end() && batched != medians.end()) {
                std::printf("%-18s %10.2f %10.2f %7.2fx\n", frame, reference->second, batched->second,
                            reference->second / batched->second);
            }
        }
        const auto field = medians.find("PlayField50Mice/Batched");
        const auto full = medians.find("FullScreen/Reference");
        if (field != medians.end() && full != medians.end()) {
            std::printf("Batched play field: %.0f%% of the reference's full screen\n",
                        100.0 * field->second / full->second);
        }
    }

private:
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char** argv) {
    // Medians of five repetitions, interleaved so that a slow spell of the machine hits every variant alike; flags
    // given on the command line come later and win.
    std::vector<char*> arguments{argv[0], const_cast<char*>("--benchmark_repetitions=5"),
                                 const_cast<char*>("--benchmark_enable_random_interleaving=true"),
                                 const_cast<char*>("--benchmark_report_aggregates_only=true")};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }

    std::filesystem::current_path(QM_RUNTIME_DIR); // the font and the sprites
    qm::DisplayManager& display = qm::DisplayManager::instance();
    display.start();
    ReferenceRenderer reference(display);
    const Glyphs fullScreen = cellsInRowOrder(display.cellsWide() * display.cellsHigh());
    const Glyphs sparse = cellsInRowOrder(SparseGlyphs);
    const Glyphs playField = playFieldWithMice();

    // The play field is drawn batched by its objects, as in the game; the reference draws the glyphs they drew.
    const struct {
        const char* name;
        const Glyphs& glyphs;
        bool drawnByTheWorld;
    } frames[] = {
        {"FullScreen", fullScreen, false}, {"Sparse200", sparse, false}, {"PlayField50Mice", playField, true}};
    for (const auto& frame : frames) {
        const Glyphs& glyphs = frame.glyphs;
        std::function<void()> batched = [&glyphs] { drawBatched(glyphs); };
        if (frame.drawnByTheWorld) {
            batched = [] { qm::WorldManager::instance().draw(); };
        }
        registerFrame(
            frame.name, Heap::KeptAcrossFrames, [&reference, &glyphs] { reference.redraw(glyphs); }, "Reference");
        registerFrame(frame.name, Heap::KeptAcrossFrames, batched, "Batched");
#ifdef __GLIBC__
        if (!frame.drawnByTheWorld) {
            registerFrame(frame.name, Heap::GlibcDefault, batched, "BatchedGlibcHeap");
        }
#endif
    }

    SideBySideReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
