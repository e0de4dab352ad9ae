// What one frame of glyph drawing costs on the real window (run under an X server): the display's batched drawing
// beside the plain two draws per glyph, for a full screen, 200 glyphs and the play field with 50 mice, plus the
// batched frames with glibc's default heap trimming; then frames in sequence (the still title, the play field with
// eight waves out, and the same under the pile of game-over pictures a long game ends with), drawn whole or only where
// they changed (with tiles of three sizes), and the late game (a full world, under 100 and under 300 pictures),
// against the floor of clearing and presenting the window. Ends with the medians side by side and their ratios.
#include "GameOver.hpp"
#include "Platform.hpp"
#include "PlayFieldScene.hpp"
#include "ReferenceRenderer.hpp"
#include "ScoreManager.hpp"
#include "Screens.hpp"
#include "SfmlWindowProbe.hpp"
#include "SpriteManifest.hpp"
#include "Waves.hpp"
#include <quillmote/Canvas.hpp>
#include <quillmote/DisplayManager.hpp>
#include <quillmote/Event.hpp>
#include <quillmote/ResourceManager.hpp>
#include <quillmote/WorldManager.hpp>
#include <quillmote/WindowSystems.hpp>

#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderWindow.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/resource.h>
#endif

namespace {

using Glyphs = std::vector<qm::Canvas::Glyph>;

// A frame of a sequence as the game drew it: rows of glyphs, each drawn again with one call as sprites and texts draw
// theirs.
struct Frame {
    struct Row {
        qm::Vec2 origin;
        qm::Rgb color;
        std::size_t first; // in `characters`
        std::size_t length;
    };
    std::u32string characters;
    std::vector<Row> rows;
};

// The frame being drawn, in rows: a glyph continues the row before it when it has its colour and lies exactly
// a cell further right, so drawing the rows again puts every glyph where it was (the view's corner is at 0, 0).
Frame frameDrawn() {
    Frame frame;
    for (const qm::Canvas::Glyph& glyph : qm::DisplayManager::instance().canvas().glyphs()) {
        Frame::Row* row = frame.rows.empty() ? nullptr : &frame.rows.back();
        if (!row || glyph.color != row->color || glyph.position.y != row->origin.y ||
            glyph.position.x != row->origin.x + static_cast<float>(row->length)) {
            row = &frame.rows.emplace_back(Frame::Row{glyph.position, glyph.color, frame.characters.size(), 0});
        }
        frame.characters += glyph.character;
        ++row->length;
    }
    return frame;
}

constexpr int SparseGlyphs = 200;
constexpr int PlayFieldMice = 50;
// Steps between two mice entering the path: 50 of them then reach from its start to near its end.
constexpr int StepsBetweenMice = 27;
// Ten seconds of the game.
constexpr int PlayFieldFrames = 300;
// One second of the late game: its frames hold up to some 215,000 glyphs each.
constexpr int LateGameFrames = 30;
// A player who sends a wave every second and a half, as long as the world has room, sends no more than this.
constexpr int MostLateGameWaves = 80;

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
                          static_cast<char32_t>(U'!' + i % 94),
                          static_cast<qm::Color>(1 + i % 7)});
    }
    return glyphs;
}

constexpr qm::BoundingBox Screen{{0.0f, 0.0f}, 80.0f, 24.0f};

// The world, the game's sprites and its score keeper, started once.
bool startGame() {
    qm::WorldManager& world = qm::WorldManager::instance();
    world.start();
    world.setBounds(Screen);
    world.setViewport(Screen);
    qm::ResourceManager::instance().start();
    qm::ScoreManager::instance().start();
    return loadGameSprites();
}

// A world without objects for the next scene.
void emptyWorld() {
    qm::WorldManager::instance().start();
}

// The game's play field from its real objects, and the glyphs one frame of it draws.
Glyphs playFieldWithMice() {
    qm::WorldManager& world = qm::WorldManager::instance();
    emptyWorld();
    buildPlayFieldScene();
    sendMiceAlongPath(PlayFieldMice, StepsBetweenMice);

    qm::DisplayManager& display = qm::DisplayManager::instance();
    world.draw();
    Glyphs glyphs(display.canvas().glyphs().begin(), display.canvas().glyphs().end());
    display.presentFrame();
    std::printf("Play field: %zu mice on the path, %zu glyphs a frame\n", world.findByType("mouse").size(),
                glyphs.size());
    return glyphs;
}

void runSteps(int steps) {
    qm::WorldManager& world = qm::WorldManager::instance();
    for (int step = 0; step < steps; ++step) {
        qm::EventStep event;
        world.broadcastEvent(event);
        world.update();
    }
}

// The glyphs of the next frames, a step of the world each.
std::vector<Frame> recordFrames(int frames) {
    qm::WorldManager& world = qm::WorldManager::instance();
    qm::DisplayManager& display = qm::DisplayManager::instance();
    std::vector<Frame> recorded;
    for (int frame = 0; frame < frames; ++frame) {
        runSteps(1);
        world.draw();
        recorded.push_back(frameDrawn());
        display.presentFrame();
    }
    return recorded;
}

// The glyphs of each frame the game draws while waves, sent a second apart, walk the field, with that many game-over
// pictures over it: the frames a player sees, to be drawn again without the world's own work.
std::vector<Frame> playFieldWithWaves(int waves, int gameOverPictures, int frames) {
    qm::WorldManager& world = qm::WorldManager::instance();
    emptyWorld();
    buildPlayFieldScene();
    for (int wave = 0; wave < waves; ++wave) {
        sendNextWave();
        runSteps(StepsPerSecond);
    }
    for (int picture = 0; picture < gameOverPictures; ++picture) {
        new GameOver;
    }
    const std::vector<Frame> recorded = recordFrames(frames);
    std::printf("Play field with %d waves out and %d game-over pictures: %zu mice on the field, %zu to %zu glyphs a "
                "frame\n",
                waves, gameOverPictures, world.findByType("mouse").size(), recorded.front().characters.size(),
                recorded.back().characters.size());
    return recorded;
}

// The glyphs of each frame of the late game, as a player who sends a wave every second and a half drives it: waves
// until the world is full, then, as every mouse that escapes after the last hit point leaves a picture in its
// place, that many game-over pictures over the mice still walking.
std::vector<Frame> lateGame(int gameOverPictures, int frames) {
    qm::WorldManager& world = qm::WorldManager::instance();
    qm::ScoreManager::instance().start();
    emptyWorld();
    buildPlayFieldScene();
    int waves = 0;
    for (; waves < 8 || (waves < MostLateGameWaves && world.hasRoom()); ++waves) {
        sendNextWave();
        runSteps(StepsPerSecond * 3 / 2);
    }
    std::vector<qm::Object*> mice = world.findByType("mouse");
    const auto pictures = [&world] { return static_cast<int>(world.findByType("GameOver").size()); };
    for (int picture = pictures(); picture < gameOverPictures && !mice.empty(); ++picture) {
        world.queueDeletion(mice.back());
        mice.pop_back();
        new GameOver;
    }
    runSteps(1);
    const std::vector<Frame> recorded = recordFrames(frames);
    std::printf("Late game, %d waves sent: %d objects, %zu mice, %d game-over pictures, %zu to %zu glyphs a frame\n",
                waves, static_cast<int>(world.listObjects().size()), world.findByType("mouse").size(), pictures(),
                recorded.front().characters.size(), recorded.back().characters.size());
    return recorded;
}

// The title screen as the game shows it while it waits for a key.
Frame stillTitle() {
    emptyWorld();
    new GameStart;
    qm::WorldManager::instance().draw();
    qm::DisplayManager& display = qm::DisplayManager::instance();
    Frame frame = frameDrawn();
    display.presentFrame();
    return frame;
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

void drawRows(const Frame& frame) {
    qm::DisplayManager& display = qm::DisplayManager::instance();
    const std::u32string_view characters = frame.characters;
    for (const Frame::Row& row : frame.rows) {
        display.drawRow(row.origin, 0, characters.substr(row.first, row.length), row.color);
    }
}

void drawBatched(const Glyphs& glyphs) {
    qm::DisplayManager& display = qm::DisplayManager::instance();
    for (const qm::Canvas::Glyph& glyph : glyphs) {
        display.drawGlyph(glyph.position, glyph.character, glyph.color);
    }
}

// Named "<frame>/<renderer>": the medians of each frame's two renderers are set side by side at the end. These frames
// are drawn whole every time, as a frame that changes everywhere is.
void registerFrame(const std::string& frame, Heap heap, std::function<void()> drawFrame, const std::string& renderer) {
    const std::string name = frame + "/" + renderer;
    benchmark::RegisterBenchmark(name.c_str(),
                                 [heap, drawFrame](benchmark::State& state) {
                                     drawFrames(state, heap, [&drawFrame] {
                                         qm::SfmlWindowProbe(*qm::openSfmlWindow()).forgetPicture();
                                         drawFrame();
                                     });
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// How a sequence's frames are drawn: whole each time, or only where they changed, looked for in tiles of a size.
struct Drawing {
    const char* name;
    int tileWidth; // 0: whole
    int tileHeight;
};
constexpr Drawing Whole{"Whole", 0, 0};
constexpr Drawing Drawings[] = {Whole, {"Cells16", 16, 32}, {"Tiles128", 128, 32}, {"Rows1024", 1024, 32}};

// Frames drawn one after another, the sequence starting over when it ends.
void registerSequence(const std::string& sequence, const std::vector<Frame>& frames, Drawing drawing) {
    const std::string name = sequence + "/" + drawing.name;
    benchmark::RegisterBenchmark(name.c_str(),
                                 [&frames, drawing](benchmark::State& state) {
                                     qm::SfmlWindowProbe window(*qm::openSfmlWindow());
                                     if (drawing.tileWidth > 0) {
                                         window.setTileSize(drawing.tileWidth, drawing.tileHeight);
                                     }
                                     std::size_t next = 0;
                                     drawFrames(state, Heap::KeptAcrossFrames, [&] {
                                         if (drawing.tileWidth == 0) {
                                             window.forgetPicture();
                                         }
                                         drawRows(frames[next]);
                                         next = (next + 1) % frames.size();
                                     });
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
}

// What every frame costs at least: clearing the window and presenting it.
void registerFloor() {
    benchmark::RegisterBenchmark("Floor/ClearAndPresent",
                                 [](benchmark::State& state) {
                                     qm::SfmlWindowProbe probe(*qm::openSfmlWindow());
                                     sf::RenderWindow& window =
                                         probe.windowAfter(qm::DisplayManager::instance().canvas());
                                     for (auto _ : state) {
                                         window.clear(sf::Color::Black);
                                         window.display();
                                     }
                                     qm::DisplayManager::instance().presentFrame();
                                 })
        ->Unit(benchmark::kMicrosecond)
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
                const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                medians[run.run_name.function_name] = seconds * MicrosecondsPerSecond;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        printRenderers();
        printSequences();
    }

private:
    static constexpr double MicrosecondsPerSecond = 1e6;
    static constexpr double MicrosecondsPerMillisecond = 1e3;

    std::optional<double> median(const std::string& name) const {
        const auto found = medians.find(name);
        return found == medians.end() ? std::nullopt : std::optional<double>(found->second);
    }

    void printRenderers() const {
        std::printf("\nMedian milliseconds per frame, drawing and presentFrame:\n");
        std::printf("%-18s %10s %10s %8s\n", "frame", "reference", "batched", "ratio");
        for (const char* frame : {"FullScreen", "Sparse200", "PlayField50Mice"}) {
            const std::optional<double> reference = median(std::string(frame) + "/Reference");
            const std::optional<double> batched = median(std::string(frame) + "/Batched");
            if (reference && batched) {
                std::printf("%-18s %10.2f %10.2f %7.2fx\n", frame, *reference / MicrosecondsPerMillisecond,
                            *batched / MicrosecondsPerMillisecond, *reference / *batched);
            }
        }
        const std::optional<double> field = median("PlayField50Mice/Batched");
        const std::optional<double> full = median("FullScreen/Reference");
        if (field && full) {
            std::printf("Batched play field: %.0f%% of the reference's full screen\n", 100.0 * *field / *full);
        }
    }

    // Each sequence drawn whole and only where it changed, in microseconds and as times the floor.
    void printSequences() const {
        const std::optional<double> floor = median("Floor/ClearAndPresent");
        if (!floor) {
            return;
        }
        std::printf("\nMedian microseconds per frame, drawing and presentFrame; the floor clears and presents: %.0f\n",
                    *floor);
        std::printf("%-16s", "sequence");
        for (const Drawing& drawing : Drawings) {
            std::printf(" %18s", drawing.name);
        }
        std::printf("\n");
        for (const char* sequence :
             {"StillTitle", "PlayField8Waves", "GameOverPile", "LateGameFull", "LateGame100", "LateGame300"}) {
            std::printf("%-16s", sequence);
            for (const Drawing& drawing : Drawings) {
                const std::optional<double> time = median(std::string(sequence) + "/" + drawing.name);
                if (time) {
                    std::printf(" %9.0f (%5.2fx)", *time, *time / *floor);
                }
            }
            std::printf("\n");
        }
    }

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
    qm::useWindowSystems();
    display.start();
    ReferenceRenderer reference(display);
    const Glyphs fullScreen = cellsInRowOrder(display.cellsWide() * display.cellsHigh());
    const Glyphs sparse = cellsInRowOrder(SparseGlyphs);
    if (!startGame()) {
        std::fprintf(stderr, "The game's sprites did not fit in the sprite table\n");
        return 1;
    }
    const std::vector<Frame> title{stillTitle()};
    const std::vector<Frame> eightWaves = playFieldWithWaves(8, 0, PlayFieldFrames);
    // The end of a long game: every mouse that escapes after the last hit point adds a picture.
    const std::vector<Frame> gameOverPile = playFieldWithWaves(8, 100, PlayFieldFrames);
    // A full world, and the same as hit points ran out long ago.
    const std::vector<Frame> lateFull = lateGame(0, LateGameFrames);
    const std::vector<Frame> late100 = lateGame(100, LateGameFrames);
    const std::vector<Frame> late300 = lateGame(300, LateGameFrames);
    const Glyphs playField = playFieldWithMice(); // its world stays, to be drawn by its objects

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

    registerFloor();
    for (const Drawing& drawing : Drawings) {
        registerSequence("StillTitle", title, drawing);
        registerSequence("PlayField8Waves", eightWaves, drawing);
        registerSequence("GameOverPile", gameOverPile, drawing);
    }
    for (const Drawing& drawing : {Whole, Drawings[2]}) {
        registerSequence("LateGameFull", lateFull, drawing);
        registerSequence("LateGame100", late100, drawing);
        registerSequence("LateGame300", late300, drawing);
    }

    SideBySideReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
