// What one frame of glyph drawing costs on the real window (run under an X server), full and sparse, with glibc's
// default heap trimming and with the heap kept across frames.
#include "DisplayManager.hpp"
#include "Platform.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/resource.h>
#endif

namespace {

constexpr int SparseGlyphs = 200;

qm::DisplayManager& startedDisplay() {
    qm::DisplayManager& display = qm::DisplayManager::instance();
    if (!display.renderWindow()) {
        std::filesystem::current_path(QM_RUNTIME_DIR); // the font
        display.start();
    }
    return display;
}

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

// Draws the first `glyphs` cells row by row in all seven visible colours, then presents the frame.
void drawFrames(benchmark::State& state, int glyphs) {
    qm::DisplayManager& display = startedDisplay();
    useHeap(static_cast<Heap>(state.range(0)));
    const int columns = display.cellsWide();
    const long faultsBefore = minorPageFaults();
    for (auto _ : state) {
        for (int i = 0; i < glyphs; ++i) {
            const qm::Vec2 cell{static_cast<float>(i % columns), static_cast<float>(i / columns)};
            display.drawGlyph(cell, static_cast<char>('!' + i % 94), static_cast<qm::Color>(1 + i % 7));
        }
        display.presentFrame();
    }
    state.counters["pageFaults"] =
        benchmark::Counter(static_cast<double>(minorPageFaults() - faultsBefore), benchmark::Counter::kAvgIterations);
}

void BM_FullScreenFrame(benchmark::State& state) {
    qm::DisplayManager& display = startedDisplay();
    drawFrames(state, display.cellsWide() * display.cellsHigh());
}

void BM_SparseFrame(benchmark::State& state) {
    drawFrames(state, SparseGlyphs);
}

void heapVariants(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("heapKept")->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef __GLIBC__
    benchmark->Arg(static_cast<int>(Heap::GlibcDefault));
#endif
    benchmark->Arg(static_cast<int>(Heap::KeptAcrossFrames));
}

BENCHMARK(BM_SparseFrame)->Apply(heapVariants);
BENCHMARK(BM_FullScreenFrame)->Apply(heapVariants);

} // namespace
