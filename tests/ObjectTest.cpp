#include "Object.hpp"
#include "AwkwardFloats.hpp"
#include "WorldFixture.hpp"

#include <gtest/gtest.h>

namespace {

using qm::BoundingBox;
using qm::Vec2;

class ObjectTest : public WorldFixture {};

TEST_F(ObjectTest, NewObjectHasTheDefaults) {
    const qm::Object object;
    EXPECT_EQ(object.getType(), "default");
    EXPECT_EQ(object.getLayer(), 2);
    EXPECT_EQ(object.getSolidity(), qm::Solidity::Blocking);
    EXPECT_EQ(object.getSpeed(), 0.0f);
    EXPECT_EQ(object.getPosition(), (Vec2{0.0f, 0.0f}));
    const BoundingBox box = object.getBox();
    EXPECT_EQ(box.corner, (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(box.width, 0.0f);
    EXPECT_EQ(box.height, 0.0f);
}

TEST_F(ObjectTest, IdsAreConsecutiveAndSurviveTheDeletionOfOthers) {
    auto* first = new qm::Object;
    auto* middle = new qm::Object;
    auto* last = new qm::Object;
    EXPECT_EQ(middle->getId(), first->getId() + 1);
    EXPECT_EQ(last->getId(), first->getId() + 2);
    const std::int32_t lastId = last->getId();
    delete middle;
    EXPECT_EQ(last->getId(), lastId);
    EXPECT_EQ(world.listObjects().size(), 2);
}

TEST_F(ObjectTest, SetVelocitySplitsIntoUnitDirectionAndSpeed) {
    const struct {
        Vec2 velocity;
        float speed;
        Vec2 direction;
    } cases[] = {
        {{3.0f, 4.0f}, 5.0f, {0.6f, 0.8f}},
        {{0.0f, 0.0f}, 0.0f, {0.0f, 0.0f}},
        {{0.0f, -2.0f}, 2.0f, {0.0f, -1.0f}},
        {{-0.25f, 0.0f}, 0.25f, {-1.0f, 0.0f}},
    };
    qm::Object object;
    for (const auto& entry : cases) {
        object.setVelocity(entry.velocity);
        EXPECT_FLOAT_EQ(object.getSpeed(), entry.speed);
        EXPECT_FLOAT_EQ(object.getDirection().x, entry.direction.x);
        EXPECT_FLOAT_EQ(object.getDirection().y, entry.direction.y);
        EXPECT_FLOAT_EQ(object.getVelocity().x, entry.velocity.x);
        EXPECT_FLOAT_EQ(object.getVelocity().y, entry.velocity.y);
    }
}

TEST_F(ObjectTest, PredictPositionAddsTheVelocity) {
    qm::Object object;
    object.setPosition({10.0f, 2.0f});
    object.setVelocity({0.25f, 0.0f});
    EXPECT_EQ(object.predictPosition(), (Vec2{10.25f, 2.0f}));
}

TEST_F(ObjectTest, BaseHandlerIgnoresEveryEvent) {
    qm::Object object;
    EXPECT_EQ(object.handleEvent(qm::EventStep()), 0);
    EXPECT_EQ(object.handleEvent(EventOut()), 0);
    EXPECT_EQ(object.handleEvent(qm::EventView("HP", 3)), 0);
}

TEST(WorldBox, ShiftsTheRelativeBoxToAPosition) {
    qm::WorldManager::instance().start();
    qm::Object object;
    object.setBox({{-1.5f, -1.0f}, 3.0f, 2.0f});
    object.setPosition({10.0f, 5.0f});
    const BoundingBox atOwn = qm::worldBox(object);
    EXPECT_EQ(atOwn.corner, (Vec2{8.5f, 4.0f}));
    EXPECT_EQ(atOwn.width, 3.0f);
    const BoundingBox elsewhere = qm::worldBox(object, {0.0f, 0.0f});
    EXPECT_EQ(elsewhere.corner, (Vec2{-1.5f, -1.0f}));
    EXPECT_EQ(elsewhere.height, 2.0f);
}

TEST(BoxesIntersect, ClosedIntervalsOnBothAxes) {
    const BoundingBox unit{{0.0f, 0.0f}, 2.0f, 2.0f};
    const struct {
        BoundingBox other;
        bool expected;
    } cases[] = {
        {{{2.0f, 0.0f}, 2.0f, 2.0f}, true},    // shares an edge
        {{{2.01f, 0.0f}, 2.0f, 2.0f}, false},  // just apart
        {{{2.0f, 2.0f}, 1.0f, 1.0f}, true},    // shares a corner
        {{{0.5f, 0.5f}, 0.5f, 0.5f}, true},    // inside
        {{{-1.0f, -1.0f}, 5.0f, 5.0f}, true},  // around
        {{{1.0f, 1.0f}, 0.0f, 0.0f}, true},    // a point inside
        {{{0.0f, 3.0f}, 2.0f, 2.0f}, false},   // overlaps on x only
        {{{-3.0f, 0.5f}, 2.0f, 1.0f}, false},  // overlaps on y only
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(qm::boxesIntersect(unit, entry.other), entry.expected)
            << entry.other.corner.x << "," << entry.other.corner.y;
        EXPECT_EQ(qm::boxesIntersect(entry.other, unit), entry.expected) << "swapped";
    }
}

// Not a number or infinite in any part, a box is nowhere: not even on a copy of itself or inside a box around
// everything. Finite boxes far out follow the ordinary rules.
TEST(BoxesIntersect, ABoxThatIsNotAllFiniteNumbersTouchesNothing) {
    const BoundingBox everything{{-1.5e38f, -1.5e38f}, 3e38f, 3e38f};
    const BoundingBox unit{{0.0f, 0.0f}, 1.0f, 1.0f};
    for (const float value : {awkward::NotANumber, awkward::Infinity, -awkward::Infinity}) {
        const BoundingBox variants[] = {
            {{value, 0.0f}, 1.0f, 1.0f},
            {{0.0f, value}, 1.0f, 1.0f},
            {{0.0f, 0.0f}, value, 1.0f},
            {{0.0f, 0.0f}, 1.0f, value},
        };
        for (const BoundingBox& box : variants) {
            SCOPED_TRACE(std::to_string(box.corner.x) + ", " + std::to_string(box.corner.y) + " size " +
                         std::to_string(box.width) + " x " + std::to_string(box.height));
            for (const BoundingBox& other : {box, everything, unit}) {
                EXPECT_FALSE(qm::boxesIntersect(box, other));
                EXPECT_FALSE(qm::boxesIntersect(other, box));
            }
        }
    }
    const BoundingBox farOut{{1e30f, -1e30f}, 1.0f, 1.0f};
    EXPECT_TRUE(qm::boxesIntersect(farOut, farOut));
    EXPECT_TRUE(qm::boxesIntersect(farOut, everything));
    EXPECT_FALSE(qm::boxesIntersect(farOut, unit));
    EXPECT_TRUE(qm::boxesIntersect({{-2147483904.0f, 0.0f}, 4294967296.0f, 1.0f}, unit));
}

} // namespace
