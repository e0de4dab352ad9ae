/*
 * Runs the traps through their cycle of resting, waiting and acting, and through being carried and
 * dropped with the pointer. Most timing tests place a trap as its button would, send step events
 * and note the steps at which a mouse was hit. A trap counts its cooldown down, then acts for its
 * effect duration and starts over; mouse and glue traps hold back until a mouse is in reach, while
 * the repellent does not. A held trap skips that cycle and follows the pointer until a click finds
 * a free spot. Distances are measured in pixels, though positions are in cells.
 */
#include "Trap.hpp"
#include "Button.hpp"
#include "GameFixture.hpp"
#include "Mice.hpp"
#include <quillmote/DisplayManager.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using qm::Vec2;

class TrapTest : public GameFixture {
protected:
    // A placed trap with the values its button gives it.
    template <typename Kind> Kind* placedTrap(Vec2 at, const char* sprite, int cooldown, int effectDuration) {
        auto* trap = new Kind;
        trap->setType("Trap");
        trap->assignSprite(sprite);
        trap->setPosition(at);
        trap->setCooldownLength(cooldown);
        // The remaining steps start at the full length, so a placed trap rests first. A cooldown
        // of 0 gives one that acts at its first update.
        trap->setCooldownSteps(cooldown);
        trap->setRadius(100);
        trap->setEffectDuration(effectDuration);
        return trap;
    }

    // A mouse kept standing on a spot, alive, and a record of the steps at which something acted on it.
    struct Victim {
        Mice* mouse;
        Vec2 spot;
    };
    Victim victimAt(Vec2 spot) {
        auto* mouse = new Mice;
        mouse->setPosition(spot);
        mouse->setVelocity({0.0f, 0.0f});
        return {mouse, spot};
    }
    std::set<int> stepsWhereKilled(Victim victim, int steps) {
        std::set<int> killed;
        // Steps are numbered from 1. Only step events are sent, without a world update. A killed
        // mouse gets health 1 again, so that a hit on the following step is seen as a new one.
        for (int step = 1; step <= steps; ++step) {
            qm::EventStep event;
            world.broadcastEvent(event);
            if (victim.mouse->getHealth() <= 0) {
                killed.insert(step);
                victim.mouse->setHealth(1);
            }
            // Undoes whatever the step did to the position, so the distance to the trap is the
            // same at each step.
            victim.mouse->setPosition(victim.spot);
        }
        return killed;
    }
};

std::set<int> range(int first, int last) {
    std::set<int> result;
    // Both ends belong to the range: range(101, 110) holds ten steps.
    for (int i = first; i <= last; ++i) {
        result.insert(i);
    }
    return result;
}

TEST_F(TrapTest, AMouseTrapRestsThenKillsForTenStepsThenRests) {
    Victim victim = victimAt({40.0f, 10.0f});
    placedTrap<MouseTrap>({40.0f, 10.0f}, "mouse-trap", 100, 10);
    // Steps 1 to 100 use up the cooldown and 101 to 110 kill. The next 100 steps, 111 to 210, rest
    // again, so the second round is 211 to 220: a cycle of 110 steps.
    std::set<int> expected = range(101, 110);
    const std::set<int> second = range(211, 220);
    expected.insert(second.begin(), second.end());
    EXPECT_EQ(stepsWhereKilled(victim, 230), expected);
}

TEST_F(TrapTest, AnArmedTrapWaitsForAMouseWithinReach) {
    Victim victim = victimAt({60.0f, 10.0f}); // 20 columns away: 256 px
    auto* trap = placedTrap<MouseTrap>({40.0f, 10.0f}, "mouse-trap", 100, 10);
    EXPECT_TRUE(stepsWhereKilled(victim, 150).empty());
    // The helper takes the victim by value and puts the mouse back on its spot after each step, so
    // the spot has to change along with the position.
    victim.spot = {41.0f, 10.0f};
    victim.mouse->setPosition(victim.spot);
    EXPECT_EQ(stepsWhereKilled(victim, 12), range(1, 10));
    // The armed trap fires on the first step with a mouse in reach, with no new rest. Ten steps
    // kill, and the last two of the twelve bring the new cooldown from 100 to 98.
    EXPECT_EQ(trap->getCooldownSteps(), 98);
}

TEST_F(TrapTest, AMouseTrapKillsEveryMouseWithinReachWhateverItsHealth) {
    auto* near = new Mice;
    near->setPosition({43.0f, 10.0f});
    near->setHealth(9);
    auto* alsoNear = new Mice;
    alsoNear->setPosition({40.0f, 12.0f});
    auto* far = new Mice;
    far->setPosition({60.0f, 10.0f});
    auto* trap = placedTrap<MouseTrap>({40.0f, 10.0f}, "mouse-trap", 0, 10);
    // With no cooldown a single direct update acts. The mice are 3 columns (38.4 px), 2 rows (64
    // px) and 20 columns (256 px) away, against a reach of 100 px; health 9 falls to 0 just as
    // health 1 does.
    trap->updateTrap();
    EXPECT_EQ(near->getHealth(), 0);
    EXPECT_EQ(alsoNear->getHealth(), 0);
    EXPECT_EQ(far->getHealth(), 1);
}

TEST_F(TrapTest, AGlueTrapGluesOncePerActivation) {
    Victim victim = victimAt({40.0f, 10.0f});
    placedTrap<GlueTrap>({40.0f, 10.0f}, "glue-trap", 200, 1);
    std::vector<int> glued;
    for (int step = 1; step <= 410; ++step) {
        qm::EventStep event;
        world.broadcastEvent(event);
        // The full glue count is there only right after a hit. Setting it to 0 after each step
        // lets the next hit be recognised the same way.
        if (victim.mouse->getGlueSteps() == GlueTrap::GlueSteps) {
            glued.push_back(step);
            EXPECT_FLOAT_EQ(victim.mouse->getSpeedMultiplier(), 0.5f);
            EXPECT_TRUE(victim.mouse->isSlowPending());
        }
        victim.mouse->setGlueSteps(0);
    }
    // One acting step and 200 steps of rest make a cycle of 201, so the hits come at 201 and 402.
    EXPECT_EQ(glued, (std::vector<int>{201, 402}));
}

// Two glue traps along the path, the second reached before the first one's glue wears off: the mouse is slowed to
// half speed once, and walks at the full speed of its leg when the glue of the second hit wears off, on the leg of
// both hits or on the next one.
TEST_F(TrapTest, AMouseGluedAgainIsSlowedOnceAndWalksAtFullSpeedWhenTheGlueWearsOff) {
    // A reach of 100 px is 7.8125 columns, so in the first case the traps take hold from about
    // columns 12.2 and 22.2. Slowing twice would show as 0.0625 there instead of 0.125. In the
    // second case the slowest speed is 0.0375, half of the downward leg's 0.075, so the mouse must
    // still be glued when it turns the corner.
    const struct {
        const char* where;
        Vec2 first;
        Vec2 second;
        float fullSpeed; // on the leg where the glue wears off
    } cases[] = {
        {"both hits and the end of the glue on the top leg", {20.0f, 2.0f}, {30.0f, 2.0f}, 0.25f},
        {"the glue wears off on the way down", {66.0f, 2.0f}, {77.0f, 4.0f}, 0.075f},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.where);
        auto* mouse = new Mice;
        mouse->setPosition({5.0f, 2.0f});
        auto* first = placedTrap<GlueTrap>(entry.first, "glue-trap", 200, 1);
        auto* second = placedTrap<GlueTrap>(entry.second, "glue-trap", 200, 1);
        first->setCooldownSteps(0); // armed at once
        second->setCooldownSteps(0);
        int hits = 0;
        float slowest = mouse->getSpeed();
        // Runs until the glue of the second hit is used up. The limit of 1000 steps ends the loop
        // if a hit never comes, and the count below then fails.
        for (int step = 0; step < 1000 && !(hits == 2 && mouse->getGlueSteps() == 0); ++step) {
            runSteps(1);
            hits += mouse->getGlueSteps() == GlueTrap::GlueSteps ? 1 : 0;
            slowest = std::min(slowest, mouse->getSpeed());
        }
        EXPECT_EQ(hits, 2);
        EXPECT_FLOAT_EQ(slowest, entry.fullSpeed * 0.5f);
        EXPECT_FLOAT_EQ(mouse->getSpeed(), entry.fullSpeed);
        EXPECT_FLOAT_EQ(mouse->getSpeedMultiplier(), 1.0f);
        // The mouse and both traps go before the next case, whose own mouse would otherwise meet
        // the old traps on its way.
        delete mouse;
        delete first;
        delete second;
    }
}

TEST_F(TrapTest, ARepellentActsEvery201StepsWithOrWithoutMice) {
    auto* repellent = placedTrap<MouseRepellent>({40.0f, 10.0f}, "mouse-repellent", 200, 1);
    std::vector<int> activeSteps;
    for (int step = 1; step <= 610; ++step) {
        runSteps(1);
        if (repellent->isActive()) {
            activeSteps.push_back(step);
        }
    }
    // No mouse is present, yet the repellent becomes active: 200 steps of rest and one active step
    // give 201, 402 and 603.
    EXPECT_EQ(activeSteps, (std::vector<int>{201, 402, 603}));
}

TEST_F(TrapTest, ARepellentSendsMiceWithinReachBack) {
    auto* mouse = new Mice;
    mouse->setPosition({41.0f, 10.0f});
    auto* repellent = placedTrap<MouseRepellent>({40.0f, 10.0f}, "mouse-repellent", 0, 1);
    repellent->updateTrap();
    EXPECT_EQ(mouse->getPathDirection(), -1);
    EXPECT_EQ(countLog("Mouse direction reversed"), 1);
}

TEST_F(TrapTest, ReachIsMeasuredInPixelsAndIncludesTheRadius) {
    auto* trap = placedTrap<MouseTrap>({40.0f, 10.0f}, "mouse-trap", 100, 10);
    // A column is 12.8 px wide and a row 32 px high, so the same number of cells reaches further
    // across than down. 3.125 and 3.140625 rows are exact in binary, which puts the border case at
    // 100 px without rounding: the radius itself still counts as within reach.
    const struct {
        Vec2 offset;
        bool within;
    } cases[] = {
        {{7.0f, 0.0f}, true},       // 89.6 px
        {{8.0f, 0.0f}, false},      // 102.4 px
        {{0.0f, 3.125f}, true},     // exactly 100 px
        {{0.0f, 3.140625f}, false}, // 100.5 px
        {{-5.0f, -2.0f}, true},     // 64 across, 64 down: 90.5 px
        {{-6.0f, -2.5f}, false},    // 76.8 across, 80 down: 110.9 px
    };
    auto* mouse = new Mice;
    for (const auto& entry : cases) {
        mouse->setPosition({40.0f + entry.offset.x, 10.0f + entry.offset.y});
        EXPECT_EQ(trap->isWithinReach(*mouse), entry.within) << entry.offset.x << "," << entry.offset.y;
    }
}

class TrapPlacementTest : public TrapTest {
protected:
    // A trap bought the way its button does it: following the pointer.
    MouseTrap* heldTrap(Vec2 at) {
        auto* trap = placedTrap<MouseTrap>(at, "mouse-trap", 100, 10);
        trap->setGrabbed(true);
        return trap;
    }
    void pointerEvent(qm::MouseAction action, Vec2 cell) {
        // Mouse events carry pixels, so the cell is converted first. The broadcast reaches each
        // held trap, not just one.
        const Vec2 pixels = qm::DisplayManager::instance().cellsToPixels(cell);
        qm::EventMouse event = mouseEvent(action, pixels, qm::MouseButton::Right);
        world.broadcastEvent(event);
    }
    void click(Vec2 cell) { pointerEvent(qm::MouseAction::Clicked, cell); }
};

TEST_F(TrapPlacementTest, AHeldTrapDropsOnAFreeSpotOverIntangibleThings) {
    auto* trap = heldTrap({20.0f, 2.0f});
    auto* mouse = new Mice;
    mouse->setPosition({20.0f, 2.0f});
    click({20.0f, 2.0f});
    EXPECT_FALSE(trap->isGrabbed());
}

TEST_F(TrapPlacementTest, AHeldTrapCannotDropOntoAnotherTrap) {
    auto* placed = placedTrap<MouseTrap>({20.0f, 5.0f}, "mouse-trap", 100, 10);
    // One column and half a row away from the placed trap, the held one still overlaps it, so the
    // spot is refused. The refusal leaves it held, and a click ten columns away can drop it later.
    auto* held = heldTrap({21.0f, 5.5f});
    click({21.0f, 5.5f});
    EXPECT_TRUE(held->isGrabbed());
    EXPECT_FALSE(placed->isGrabbed());
    held->setPosition({30.0f, 5.0f});
    click({30.0f, 5.0f});
    EXPECT_FALSE(held->isGrabbed());
}

TEST_F(TrapPlacementTest, TwoHeldTrapsOnOneCellBlockEachOther) {
    auto* first = heldTrap({20.0f, 5.0f});
    auto* second = heldTrap({20.0f, 5.0f});
    // Both traps hear the same click and each finds the other in its way, so neither may land;
    // otherwise they would end up stacked.
    click({20.0f, 5.0f});
    EXPECT_TRUE(first->isGrabbed());
    EXPECT_TRUE(second->isGrabbed());
}

// The trap follows the pointer only at the step: a move and a click in the same frame must still drop it where the
// click was, not where the pointer was a frame earlier.
TEST_F(TrapPlacementTest, AClickDropsTheHeldTrapWhereItIsMadeWhateverCameBeforeItInTheFrame) {
    const struct {
        const char* name;
        Vec2 lastStep; // where the last step left the held trap
        Vec2 clicked;
        bool placed;
    } cases[] = {
        {"from a free spot onto a free one", {30.0f, 15.0f}, {60.0f, 10.0f}, true},
        {"from over a trap onto a free spot", {20.0f, 5.0f}, {60.0f, 10.0f}, true},
        {"from a free spot onto a trap", {60.0f, 10.0f}, {20.0f, 5.0f}, false},
    };
    for (const auto& entry : cases) {
        destroyAllObjects();
        placedTrap<MouseTrap>({20.0f, 5.0f}, "mouse-trap", 100, 10);
        auto* held = heldTrap(entry.lastStep);
        // No step runs between the move and the click, so the trap still stands at its last step's
        // place when the click arrives and has to take the click's position before testing the
        // spot.
        pointerEvent(qm::MouseAction::Moved, entry.clicked);
        click(entry.clicked);
        EXPECT_EQ(held->isGrabbed(), !entry.placed) << entry.name;
        const Vec2 at = held->getPosition();
        // A refused trap has moved to the clicked place too. The tolerance allows for the float
        // conversion from cells to pixels and back.
        EXPECT_NEAR(at.x, entry.clicked.x, 1e-4) << entry.name;
        EXPECT_NEAR(at.y, entry.clicked.y, 1e-4) << entry.name;
    }
}

TEST_F(TrapPlacementTest, AHeldTrapFollowsThePointerAndDoesNotCountDown) {
    auto* trap = heldTrap({20.0f, 5.0f});
    runSteps(5);
    // Five steps would bring the cooldown of a placed trap to 95; a held one keeps its 100.
    EXPECT_EQ(trap->getCooldownSteps(), 100);
    EXPECT_EQ(trap->getPosition(), (Vec2{0.0f, 0.0f})); // the pointer has not moved: pixel (0, 0)
    EXPECT_EQ(countLog("Grabbed, moving to: (0.000000, 0.000000)"), 5);
}

} // namespace
