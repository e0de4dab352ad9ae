// What recording adds to a frame: the canvas's digest, its rows compared with the frame before, and the frame written
// into the file's buffer, for a full grid whose every row changes each frame (the worst case) and for a still one.
#include <quillmote/Recording.hpp>

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

void fill(qm::Canvas& canvas, int shift) {
    canvas.clear();
    for (int row = 0; row < qm::Canvas::Rows; ++row) {
        for (int column = 0; column < qm::Canvas::Columns; ++column) {
            const char character = static_cast<char>('!' + (column + row + shift) % 90);
            canvas.record({static_cast<float>(column), static_cast<float>(row)}, character,
                          static_cast<qm::Color>((column + shift) % 8));
        }
    }
}

void recordFrames(benchmark::State& state, int shiftEachFrame) {
    qm::Canvas canvas;
    std::ostringstream out;
    std::vector<std::string> before;
    qm::RecordedFrame frame;
    frame.input.resize(2);
    int number = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fill(canvas, number * shiftEachFrame);
        if (out.tellp() > (1 << 24)) {
            out.str({});
        }
        state.ResumeTiming();
        std::vector<std::string> rows = qm::canvasRows(canvas);
        frame.canvasDigest = qm::canvasDigest(canvas);
        frame.changedRows = qm::rowsChanged(before, rows);
        before = std::move(rows);
        qm::writeRecordedFrame(out, ++number, frame);
    }
}

void BM_RecordFrameAllRowsChanged(benchmark::State& state) {
    recordFrames(state, 1);
}
void BM_RecordFrameStill(benchmark::State& state) {
    recordFrames(state, 0);
}

} // namespace

BENCHMARK(BM_RecordFrameAllRowsChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordFrameStill)->Unit(benchmark::kMicrosecond);
