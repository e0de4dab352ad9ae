// Long play with the real game objects and no window: a player clicking as fast as a person can, sending waves and
// placing traps, for 100,000 frames; the world stays within its limit, the game goes on and the heap stays flat.
#include "GameFixture.hpp"
#include "InputManager.hpp"
#include "LogManager.hpp"
#include "Mice.hpp"
#include "ScoreManager.hpp"
#include "Screens.hpp"
#include "SfmlCompat.hpp"
#include "Trap.hpp"
#include "ViewObject.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QM_HEAP_FROM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_HEAP_FROM_ASAN 1
#endif
#endif

#ifdef QM_HEAP_FROM_ASAN
// Part of the sanitizer runtime's allocator interface; gcc ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using qm::Vec2;
namespace made = qm::sfml::made;

// Bytes the program holds on the heap; -1 where the allocator cannot tell.
long long heapInUse() {
#ifdef QM_HEAP_FROM_ASAN
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

long long residentBytes() {
    long long pages = 0;
    long long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * 4096;
}

// Window pixels of the cells the player clicks: the buttons' centres, and spots near the path for traps, clear of
// each other and of the buttons (a drop on a button would also press it), all along the first half of the path so
// that some mice get through. The kinds go round mouse trap, glue, repellent.
const Vec2 SendWaveButton{896.0f, 640.0f};
const Vec2 TrapButtons[] = {{128.0f, 640.0f}, {358.4f, 640.0f}, {601.6f, 640.0f}}; // mouse trap, glue, repellent
constexpr int TrapCosts[] = {100, 20, 50};

std::vector<Vec2> trapSpots() {
    const Vec2 cells[] = {{70, 4}, {60, 10}, {66, 12}, {42, 8}, {30, 3}, {20, 7}};
    std::vector<Vec2> spots;
    for (const Vec2 cell : cells) {
        spots.push_back({cell.x * 12.8f, cell.y * 32.0f});
    }
    return spots;
}

class LongPlayTest : public GameFixture {
protected:
    LongPlayTest() {
        qm::LogManager::instance().setFlush(false); // a million lines: let the file buffer them
        new GameStart;
        frame([this] { press(sf::Keyboard::Key::P); });
    }

    void press(sf::Keyboard::Key key) { input.handleWindowEvent(made::keyPressed(key)); }
    void pointAt(Vec2 pixels) {
        input.handleWindowEvent(made::pointerMoved(static_cast<int>(pixels.x), static_cast<int>(pixels.y)));
    }
    void clickAt(Vec2 pixels) {
        pointAt(pixels);
        input.handleWindowEvent(
            made::buttonPressed(sf::Mouse::Button::Left, static_cast<int>(pixels.x), static_cast<int>(pixels.y)));
    }

    // One frame in the game loop's order: step, the player's input, update, draw (to no window).
    template <typename Input>
    void frame(Input playerInput) {
        qm::EventStep step;
        world.broadcastEvent(step);
        playerInput();
        world.update();
        world.draw();
    }

    // Clicks every fourth frame, in a round of three: send a wave; buy a trap if there are points and a free spot;
    // drop the held trap on its spot (the pointer moves there on the frame before).
    void play(int frameNumber) {
        const int click = frameNumber / 4;
        if (frameNumber % 4 == 3 && held) {
            pointAt(spots[placed]);
        }
        if (frameNumber % 4 != 0) {
            return;
        }
        switch (click % 3) {
        case 0: clickAt(SendWaveButton); break;
        case 1: buyTrap(); break;
        default: dropTrap(); break;
        }
    }

    void buyTrap() {
        const int kind = static_cast<int>(placed % 3);
        if (held || placed == spots.size() || score.getPoints() < TrapCosts[kind]) {
            return;
        }
        clickAt(TrapButtons[kind]);
        held = true;
    }

    // A full world refuses the trap and keeps the points; the player sees nothing on the pointer and buys again.
    void dropTrap() {
        if (!held) {
            return;
        }
        held = false;
        const std::vector<Trap*> traps = objectsOf<Trap>();
        if (std::none_of(traps.begin(), traps.end(), [](const Trap* trap) { return trap->isGrabbed(); })) {
            ++refusedPurchases;
            return;
        }
        clickAt(spots[placed]);
        ++placed;
    }

    // Counts the escapes of the frame. The player never loses: hit points come back before they run out, and the
    // display is told.
    void keepPlayerAlive() {
        escapes += (hitPoints - score.getHitPoints()) / Mice::EscapeCost;
        if (score.getHitPoints() <= Mice::EscapeCost) {
            qm::EventView view(qm::HitPointsCaption, 100 - score.getHitPoints());
            score.setHitPoints(100);
            world.broadcastEvent(view);
        }
        hitPoints = score.getHitPoints();
    }

    int headsUpValue(const char* caption) const {
        for (qm::ViewObject* view : objectsOf<qm::ViewObject>()) {
            if (view->getCaption() == caption) {
                return view->getValue();
            }
        }
        return -1;
    }

    qm::InputManager& input = qm::InputManager::instance();
    qm::ScoreManager& score = qm::ScoreManager::instance();
    const std::vector<Vec2> spots = trapSpots();
    std::size_t placed = 0;
    bool held = false;
    int refusedPurchases = 0;
    int escapes = 0;
    std::int32_t hitPoints = 100;
};

TEST_F(LongPlayTest, AHundredThousandFramesOfFastPlayKeepTheWorldBoundedAndTheHeapFlat) {
    constexpr int Frames = 100'000;
    constexpr int WarmUp = 20'000; // the world fills up and every trap is placed well before this
    long long heapAfterWarmUp = 0;
    long long heapPeak = 0;
    std::int32_t largestWorld = 0;
    int framesAtLimit = 0;
    for (int n = 0; n < Frames; ++n) {
        frame([&] { play(n); });
        keepPlayerAlive();
        const std::int32_t size = world.listObjects().size();
        largestWorld = std::max(largestWorld, size);
        framesAtLimit += size == qm::ObjectGroup::Capacity ? 1 : 0;
        if (n == WarmUp) {
            heapAfterWarmUp = heapInUse();
        }
        if (n >= WarmUp) {
            heapPeak = std::max(heapPeak, heapInUse());
        }
        if (n % 10'000 == 0) {
            std::printf("frame %6d: %4d objects, %3d mice, wave %5d, heap %lld B, resident %lld KiB\n", n, size,
                        static_cast<int>(objectsOf<Mice>().size()), score.getWave(), heapInUse(),
                        residentBytes() / 1024);
        }
    }
    const long long heapAtEnd = heapInUse();

    // The player stops clicking: the attacks still running send their last mice, and every mouse dies or escapes.
    int drainFrames = 0;
    while (!objectsOf<Mice>().empty() && drainFrames < 30'000) {
        frame([] {});
        keepPlayerAlive();
        ++drainFrames;
    }
    std::printf("the world emptied of mice %d frames after the last click\n", drainFrames);
    EXPECT_TRUE(objectsOf<Mice>().empty()) << objectsOf<Mice>().size() << " mice stay in the world for good";
    frame([this] { clickAt(SendWaveButton); });
    EXPECT_EQ(objectsOf<Mice>().size(), 1u) << "the next wave's first mouse finds room";

    const int kills = countLog("Mouse killed") - escapes; // every destroyed mouse logs it, escaped ones too
    std::printf("after %d frames: %d waves sent, %zu traps placed, %d refused in a full world, "
                "%d mice killed by traps, %d escaped, %d frames at the limit; heap %lld B after warm-up, "
                "peak %lld B, %lld B at the end\n",
                Frames, score.getWave() - 1, placed, refusedPurchases, kills, escapes, framesAtLimit, heapAfterWarmUp,
                heapPeak, heapAtEnd);

    EXPECT_EQ(largestWorld, qm::ObjectGroup::Capacity) << "the run never filled the world";
    EXPECT_GT(framesAtLimit, Frames / 2);
    const std::vector<Trap*> traps = objectsOf<Trap>();
    EXPECT_EQ(traps.size(), spots.size());
    EXPECT_TRUE(std::none_of(traps.begin(), traps.end(), [](const Trap* trap) { return trap->isGrabbed(); }));
    EXPECT_GT(score.getWave(), Frames / 12);
    EXPECT_GT(kills, 1000);
    EXPECT_GT(escapes, 10);
    // The heads-up line still tells the truth after all of it.
    EXPECT_EQ(headsUpValue(qm::PointsCaption), score.getPoints());
    EXPECT_EQ(headsUpValue(qm::WaveCaption), score.getWave() - 1);
    EXPECT_EQ(headsUpValue(qm::HitPointsCaption), score.getHitPoints());
    if (heapAtEnd >= 0) {
        EXPECT_LT(heapPeak - heapAfterWarmUp, 256 * 1024) << "the heap grows with play";
    }
}

} // namespace
