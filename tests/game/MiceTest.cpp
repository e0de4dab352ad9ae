#include "Mice.hpp"
#include "GameFixture.hpp"
#include "GameOver.hpp"
#include "PlayField.hpp"
#include "ScoreManager.hpp"
#include "Screens.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/Sprite.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using qm::Vec2;

std::string spriteOf(const qm::Object& object) {
    const qm::Sprite* sprite = object.animationState().sprite;
    return sprite ? sprite->getLabel() : "";
}

class MiceTest : public GameFixture {
protected:
    // Steps the world until the mouse is on the leg (or the step budget runs out).
    void walkUntilLeg(Mice& mouse, int leg, int budget = 3000) {
        for (int i = 0; i < budget && mouse.getPathLeg() != leg; ++i) {
            runSteps(1);
        }
        ASSERT_EQ(mouse.getPathLeg(), leg);
    }

    qm::ScoreManager& score = qm::ScoreManager::instance();
};

TEST_F(MiceTest, ANewMouseStandsLeftOfTheFieldFacingRight) {
    auto* listener = new ProbeObject(qm::Solidity::Intangible);
    auto* mouse = new Mice;
    EXPECT_EQ(mouse->getType(), "mouse");
    EXPECT_EQ(mouse->getSolidity(), qm::Solidity::Intangible);
    EXPECT_EQ(mouse->getPosition(), (Vec2{-2.0f, 2.0f}));
    EXPECT_EQ(spriteOf(*mouse), "mouse-right");
    EXPECT_EQ(mouse->getVelocity(), (Vec2{0.25f, 0.0f}));
    EXPECT_EQ(mouse->getPathLeg(), 1);

    runSteps(40); // walks into the field: no out event, no hit points lost
    EXPECT_EQ(mouse->getPosition(), (Vec2{8.0f, 2.0f}));
    EXPECT_EQ(score.getHitPoints(), 100);
    EXPECT_TRUE(listener->received.size() == 40u);
}

// The cells the path's picture covers on the play field, as the game draws it.
std::vector<std::string> drawnPath() {
    buildPlayField(new GameStart);
    qm::WorldManager& world = qm::WorldManager::instance();
    world.update();
    qm::DisplayManager& display = qm::DisplayManager::instance();
    display.presentFrame();
    world.draw();
    std::vector<std::string> rows(qm::Canvas::Rows, std::string(qm::Canvas::Columns, ' '));
    for (int row = 0; row < qm::Canvas::Rows; ++row) {
        for (int column = 0; column < qm::Canvas::Columns; ++column) {
            const qm::Canvas::Cell& cell = display.canvas().at(column, row);
            if (cell.color == qm::Color::Blue && cell.character != ' ') {
                rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = '#';
            }
        }
    }
    display.presentFrame();
    return rows;
}

// The sprite a mouse moving that way shows.
const char* headingSprite(Vec2 direction) {
    if (direction.x != 0.0f) {
        return direction.x > 0.0f ? "mouse-right" : "mouse-left";
    }
    return direction.y > 0.0f ? "mouse-down" : "mouse-up";
}

// On the field, the cell a mouse stands in is always one the path's picture covers, from the left edge on row 2 to
// the right edge on row 16, through all eleven legs; walking there costs 10 hit points and earns 10 points.
TEST_F(MiceTest, WalksThePathAsItsPictureShowsItFromEntryToExit) {
    const std::vector<std::string> path = drawnPath();
    auto* mouse = new Mice;
    int lastLeg = mouse->getPathLeg();
    Vec2 entry{-1.0f, -1.0f};
    Vec2 exit{-1.0f, -1.0f};
    for (int step = 0; step < 3000 && !objectsOf<Mice>().empty(); ++step) {
        const Vec2 at = mouse->getPosition();
        const int column = static_cast<int>(std::floor(at.x + 0.5f));
        const int row = static_cast<int>(std::floor(at.y + 0.5f));
        if (column >= 0 && column < qm::Canvas::Columns) {
            ASSERT_EQ(path[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], '#')
                << "leg " << mouse->getPathLeg() << " at " << at.x << ", " << at.y;
            entry = entry.x < 0.0f ? Vec2{static_cast<float>(column), static_cast<float>(row)} : entry;
            exit = {static_cast<float>(column), static_cast<float>(row)};
        }
        ASSERT_EQ(spriteOf(*mouse), headingSprite(mouse->getDirection())) << "leg " << mouse->getPathLeg();
        // Cells are 12.8 px wide and 32 px high: a mouse walks a quarter cell across or 0.075 of one down a step.
        EXPECT_FLOAT_EQ(mouse->getSpeed(), mouse->getDirection().x != 0.0f ? 0.25f : 0.075f);
        ASSERT_GE(mouse->getPathLeg(), lastLeg);
        lastLeg = mouse->getPathLeg();
        runSteps(1);
    }
    EXPECT_EQ(lastLeg, 11);
    EXPECT_EQ(entry, (Vec2{0.0f, 2.0f}));
    EXPECT_EQ(exit, (Vec2{79.0f, 16.0f}));
    EXPECT_TRUE(objectsOf<Mice>().empty());
    EXPECT_EQ(score.getHitPoints(), 90);
    EXPECT_EQ(score.getPoints(), 100 + Mice::Reward);
    EXPECT_EQ(countLog("Mouse killed"), 1);
}

// A mouse repelled just after a corner walks back and takes that corner again the other way.
TEST_F(MiceTest, RetracesEveryCornerBackward) {
    struct Back {
        int leg;
        const char* sprite;
        Vec2 direction;
    };
    const Back backs[] = {
        {2, "mouse-left", {-1, 0}},  {3, "mouse-up", {0, -1}},  {4, "mouse-right", {1, 0}}, {5, "mouse-down", {0, 1}},
        {6, "mouse-right", {1, 0}},  {7, "mouse-up", {0, -1}},  {8, "mouse-left", {-1, 0}}, {9, "mouse-down", {0, 1}},
        {10, "mouse-left", {-1, 0}}, {11, "mouse-up", {0, -1}},
    };
    for (const Back& back : backs) {
        auto* mouse = new Mice;
        walkUntilLeg(*mouse, back.leg);
        runSteps(2);
        mouse->reverseDirection();
        EXPECT_EQ(mouse->getPathDirection(), -1);
        for (int i = 0; i < 10 && mouse->getPathLeg() == back.leg; ++i) {
            runSteps(1);
        }
        EXPECT_EQ(mouse->getPathLeg(), back.leg - 1) << "from leg " << back.leg;
        EXPECT_EQ(spriteOf(*mouse), back.sprite) << "from leg " << back.leg;
        EXPECT_FLOAT_EQ(mouse->getDirection().x, back.direction.x) << "from leg " << back.leg;
        EXPECT_FLOAT_EQ(mouse->getDirection().y, back.direction.y) << "from leg " << back.leg;
        world.queueDeletion(mouse);
        world.update();
    }
}

TEST_F(MiceTest, GlueHalvesTheSpeedAcrossATurnAndDoublesItWhenItWearsOff) {
    auto* mouse = new Mice;
    mouse->setPosition({70.0f, 2.0f});
    mouse->glue(0.5f, 150);
    runSteps(1);
    EXPECT_FLOAT_EQ(mouse->getSpeed(), 0.125f);
    walkUntilLeg(*mouse, 2, 149);
    EXPECT_FLOAT_EQ(mouse->getSpeed(), 0.0375f); // half the vertical speed
    while (mouse->getGlueSteps() > 0) {
        runSteps(1);
    }
    EXPECT_FLOAT_EQ(mouse->getSpeed(), 0.075f);
    EXPECT_FLOAT_EQ(mouse->getSpeedMultiplier(), 1.0f);
}

// Glued again while still glued, a mouse keeps its half speed; only its glue time starts over.
TEST_F(MiceTest, GluedAgainWhileGluedIsSlowedOnceAndItsGlueTimeStartsOver) {
    auto* mouse = new Mice;
    mouse->setPosition({20.0f, 2.0f});
    mouse->glue(0.5f, 150);
    runSteps(100);
    mouse->glue(0.5f, 150);
    runSteps(1);
    EXPECT_FLOAT_EQ(mouse->getSpeed(), 0.125f);
    EXPECT_EQ(mouse->getGlueSteps(), 149);
    runSteps(148);
    EXPECT_FLOAT_EQ(mouse->getSpeed(), 0.125f);
    runSteps(1);
    EXPECT_FLOAT_EQ(mouse->getSpeed(), 0.25f);
    EXPECT_FLOAT_EQ(mouse->getSpeedMultiplier(), 1.0f);
    EXPECT_EQ(mouse->getPathLeg(), 1);
}

TEST_F(MiceTest, GlueReplacesAnAttacksSpeedBonus) {
    auto* mouse = new Mice;
    mouse->setSpeedMultiplier(2.0f);
    mouse->glue(0.5f, 150); // sets the factor, it does not multiply
    runSteps(150);
    EXPECT_FLOAT_EQ(mouse->getSpeedMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(mouse->getSpeed(), 0.25f);
}

// The escape that takes the hit points to 0 frees its own place in the world by the end of that frame's update: the
// game-over picture takes it and is drawn in that frame, even when the world is full.
TEST_F(MiceTest, TheEscapeThatEndsTheGameShowsTheGameOverEvenInAFullWorld) {
    auto* mouse = new Mice;
    walkUntilLeg(*mouse, Mice::LastLeg);
    score.setHitPoints(Mice::EscapeCost);
    while (world.listObjects().size() < qm::ObjectGroup::Capacity) {
        new qm::Object;
    }
    for (int step = 0; step < 400 && score.getHitPoints() > 0; ++step) {
        runSteps(1);
    }
    ASSERT_EQ(score.getHitPoints(), 0);
    EXPECT_TRUE(objectsOf<Mice>().empty());
    EXPECT_EQ(objectsOf<GameOver>().size(), 1u);
}

TEST_F(MiceTest, RepelledBackwardForNinetyStepsThenForwardAgain) {
    auto* mouse = new Mice;
    runSteps(100);
    mouse->reverseDirection();
    EXPECT_EQ(mouse->getRepelSteps(), Mice::RepelSteps);
    EXPECT_EQ(spriteOf(*mouse), "mouse-left");
    runSteps(89);
    EXPECT_EQ(mouse->getPathDirection(), -1);
    runSteps(1);
    EXPECT_EQ(mouse->getPathDirection(), 1);
    EXPECT_EQ(spriteOf(*mouse), "mouse-right");
    EXPECT_EQ(countLog("mouse repellent has worn off"), 1);
    EXPECT_EQ(countLog("Mouse direction reversed"), 2);
}

TEST_F(MiceTest, RepelledWhileWalkingBackTurnsForwardButItsRepellentStillWearsOff) {
    auto* mouse = new Mice;
    runSteps(100);
    mouse->reverseDirection();
    runSteps(30);
    mouse->reverseDirection(); // forward at once; 60 repel steps remain
    EXPECT_EQ(mouse->getPathDirection(), 1);
    EXPECT_EQ(mouse->getRepelSteps(), 60);
    runSteps(60);
    EXPECT_EQ(mouse->getPathDirection(), -1); // turned back again, for another 90 steps
    EXPECT_EQ(mouse->getRepelSteps(), Mice::RepelSteps);
}

TEST_F(MiceTest, RepelledOnTheFirstLegLeavesLeftForFreeAndComesBack) {
    auto* mouse = new Mice;
    runSteps(12); // x = 1
    mouse->reverseDirection();
    runSteps(89);
    EXPECT_LT(mouse->getPosition().x, -15.0f);
    EXPECT_EQ(score.getHitPoints(), 100);
    EXPECT_EQ(objectsOf<Mice>().size(), 1u);
    runSteps(200);
    EXPECT_GT(mouse->getPosition().x, 10.0f);
    EXPECT_EQ(mouse->getPathLeg(), 1);
}

class EscapeTest : public MiceTest {
protected:
    Mice* mouseOnLastLeg() {
        auto* mouse = new Mice;
        walkUntilLeg(*mouse, Mice::LastLeg);
        return mouse;
    }
};

TEST_F(EscapeTest, TheLastTenHitPointsBringUpTheGameOverPicture) {
    auto* hitPoints = new qm::ViewObject;
    hitPoints->setCaption("HP");
    hitPoints->setValue(10);
    score.setHitPoints(10);
    Mice* first = mouseOnLastLeg();
    Mice* second = mouseOnLastLeg();
    (void)first;
    (void)second;
    runSteps(400);
    EXPECT_EQ(score.getHitPoints(), -10);
    EXPECT_EQ(hitPoints->getValue(), -10);
    EXPECT_EQ(objectsOf<GameOver>().size(), 2u); // one per escape at or below 0
    EXPECT_EQ(score.getPoints(), 2 * Mice::Reward);
}

TEST_F(EscapeTest, OutOfTheFieldOnAnyOtherLegCostsNothing) {
    auto* mouse = new Mice;
    walkUntilLeg(*mouse, 10);
    mouse->handleEvent(EventOut());
    runSteps(1);
    EXPECT_EQ(score.getHitPoints(), 100);
    EXPECT_EQ(objectsOf<Mice>().size(), 1u);
}

TEST_F(EscapeTest, AMouseKilledAndEscapingInOneFrameIsDestroyedAndRewardedOnce) {
    Mice* mouse = mouseOnLastLeg();
    mouse->setHealth(0);
    mouse->handleEvent(qm::EventStep()); // queued for its death ...
    mouse->handleEvent(EventOut());      // ... and for its escape
    world.update();
    EXPECT_TRUE(objectsOf<Mice>().empty());
    EXPECT_EQ(countLog("Mouse killed"), 1);
    EXPECT_EQ(score.getPoints(), Mice::Reward);
}

TEST_F(MiceTest, AMouseAtZeroHealthRemovesItselfAtItsNextStep) {
    auto* mouse = new Mice;
    mouse->setHealth(0);
    runSteps(1);
    EXPECT_TRUE(objectsOf<Mice>().empty());
    EXPECT_EQ(score.getPoints(), Mice::Reward);
}

} // namespace
