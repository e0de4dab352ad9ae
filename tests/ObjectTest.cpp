/*
 * Checks the base game object: its defaults, ids, motion, event dispatch and delayed destruction,
 * and then the box functions that collisions rest on. Events are handed to a handler directly, or
 * sent through the input manager or the world to reach objects made with new. A listener that
 * writes down what it hears shows which handler an event ended in. The box tests work on plain
 * values and compare each pair in both orders.
 */
#include "AwkwardFloats.hpp"
#include "WorldFixture.hpp"
#include <quillmote/InputManager.hpp>
#include <quillmote/Object.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qm::BoundingBox;
using qm::Vec2;

class ObjectTest : public WorldFixture {};

// The default box has no size, yet it is still a point that can touch other boxes, since the
// intersection test counts shared edges and points.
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
    // Compared with the first id rather than a fixed number, so the test does not depend on where
    // the numbering starts.
    EXPECT_EQ(middle->getId(), first->getId() + 1);
    EXPECT_EQ(last->getId(), first->getId() + 2);
    const std::int32_t lastId = last->getId();
    delete middle;
    EXPECT_EQ(last->getId(), lastId);
    // Deleting an object takes it out of the world at once, with no update in between: three made,
    // one deleted, two left.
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
    // One object serves all the rows, so the zero velocity must also clear the direction 0.6, 0.8
    // left by the row before. A zero vector has no length to divide by; its direction is expected
    // to be zero, not NaN.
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
    // Exact equality works here because 0.25 and 10.25 have exact binary forms.
    EXPECT_EQ(object.predictPosition(), (Vec2{10.25f, 2.0f}));
}

// The handler returns 0 for an event that nobody has taken up.
TEST_F(ObjectTest, BaseHandlerIgnoresEveryEvent) {
    qm::Object object;
    EXPECT_EQ(object.handleEvent(qm::EventStep()), 0);
    EXPECT_EQ(object.handleEvent(EventOut()), 0);
    EXPECT_EQ(object.handleEvent(qm::EventView("HP", 3)), 0);
}

// Writes down which of the handlers by kind each event reached.
class KindListener : public qm::Object {
public:
    std::vector<std::string> heard;

protected:
    void onStep() override { heard.push_back("step"); }
    void onKey(const EventKeyboard& key) override { heard.push_back("key " + name(key)); }
    void onKeyReleased(const EventKeyboard& key) override { heard.push_back("released " + name(key)); }
    void onMouse(const qm::EventMouse& mouse) override {
        heard.push_back("mouse at " + std::to_string(static_cast<int>(mouse.cell.x)));
    }
    void onCollision(const EventCollision& collision) override {
        // Both objects of a collision can get the same event, so a handler compares the mover with
        // itself to learn its part in it.
        heard.push_back(collision.mover == this ? "collision, moving" : "collision, hit");
    }
    void onOut() override { heard.push_back("out"); }
    void onView(const qm::EventView& view) override { heard.push_back("view " + view.caption); }

private:
    // Keys are written as their enumerator's number, Q as 47 and Left as 4. Reordering the key
    // codes changes the texts the tests expect.
    static std::string name(const EventKeyboard& key) { return std::to_string(static_cast<int>(key.key)); }
};

EventKeyboard keyEvent(qm::KeyCode key, qm::KeyAction action) {
    EventKeyboard event;
    event.key = key;
    event.action = action;
    return event;
}

TEST_F(ObjectTest, TheBaseHandlerHandsEachKindToItsOwnHandler) {
    KindListener listener;
    qm::EventMouse mouse;
    mouse.cell = {12.0f, 3.0f};
    // Carries the mouse event's type name but is no mouse event. Dispatch must not go by the name
    // alone, or the mouse handler would read a cell this object does not have.
    qm::Event forged;
    forged.setType(qm::MouseEventType);
    const struct {
        const char* name;
        // A reference keeps the event's real class, where a copy would slice it to the base. The
        // temporaries below live as long as the array, because brace initialization of an
        // aggregate extends their lifetime.
        const qm::Event& event;
        std::vector<std::string> heard;
    } cases[] = {
        {"step", qm::EventStep(), {"step"}},
        {"press", keyEvent(qm::KeyCode::Q, qm::KeyAction::Pressed), {"key 47"}},
        {"release", keyEvent(qm::KeyCode::Q, qm::KeyAction::Released), {"released 47"}},
        {"mouse", mouse, {"mouse at 12"}},
        {"moving", EventCollision({}, &listener, nullptr), {"collision, moving"}},
        {"hit", EventCollision({}, nullptr, &listener), {"collision, hit"}},
        {"out", EventOut(), {"out"}},
        {"view", qm::EventView("HP", 3), {"view HP"}},
        {"plain", qm::Event(), {}},
        {"plain named mouse", forged, {}},
    };
    for (const auto& entry : cases) {
        listener.heard.clear();
        // The result is 0 even for kinds that reached a handler, so it does not tell whether an
        // event was heard.
        EXPECT_EQ(listener.handleEvent(entry.event), 0) << entry.name;
        EXPECT_EQ(listener.heard, entry.heard) << entry.name;
    }
}

// With key releases on, a key held and let go is one press and one release, not two presses.
TEST_F(ObjectTest, AKeyPressedAndReleasedReachesOnKeyOnce) {
    qm::InputManager& input = qm::InputManager::instance();
    input.setKeyReleases(true);
    auto* listener = new KindListener;
    for (const qm::InputEvent::Kind kind : {qm::InputEvent::Kind::KeyPressed, qm::InputEvent::Kind::KeyReleased}) {
        input.handleInput({kind, qm::KeyCode::Left, qm::MouseButton::Undefined, {}});
    }
    // The input manager is shared by the whole process, so the setting goes back off before the
    // next test can see it.
    input.setKeyReleases(false);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"key 4", "released 4"}));
}

// An object that sorts its own events keeps doing so; the handlers by kind hear nothing.
TEST_F(ObjectTest, AnOverriddenHandlerKeepsItsEvents) {
    class Sorter : public KindListener {
    public:
        // Overriding this function replaces the sorting by kind in the base class. A subclass that
        // wants both has to call the base version itself.
        int handleEvent(const qm::Event& event) override { return qm::asStepEvent(event) ? 7 : -1; }
    };
    auto* sorter = new Sorter;
    qm::EventStep step;
    world.broadcastEvent(step);
    EXPECT_EQ(sorter->handleEvent(step), 7);
    EXPECT_TRUE(sorter->heard.empty());
}

TEST_F(ObjectTest, DestroyRemovesTheObjectAtTheNextUpdateOnce) {
    // Static because a local struct cannot use its function's ordinary local variables. It
    // outlives the test, hence the reset below for repeated runs in one process.
    static int destructions = 0;
    struct Counted : qm::Object {
        ~Counted() override { ++destructions; }
    };
    destructions = 0;
    auto* object = new Counted;
    auto* other = new qm::Object;
    object->destroy();
    // The second request must not count: an object queued twice would be deleted twice.
    object->destroy();
    EXPECT_TRUE(world.contains(object)) << "alive until the update";
    // Deletes the object, so its pointer dangles from here on and only the counter and the other
    // object are looked at.
    world.update();
    EXPECT_EQ(destructions, 1);
    EXPECT_EQ(world.listObjects().size(), 1);
    EXPECT_TRUE(world.contains(other));
}

// The object's box is relative to its position: corner -1.5, -1 at position 10, 5 gives 8.5, 4,
// while the size stays as it is. The second form takes a position from the caller and leaves the
// object's own out, so a place can be tried without moving there.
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
    // Covers 0 to 2 on both axes. Touching at 2.0 counts as an overlap, 2.01 does not.
    const BoundingBox unit{{0.0f, 0.0f}, 2.0f, 2.0f};
    const struct {
        BoundingBox other;
        bool expected;
    } cases[] = {
        {{{2.0f, 0.0f}, 2.0f, 2.0f}, true},   // shares an edge
        {{{2.01f, 0.0f}, 2.0f, 2.0f}, false}, // just apart
        {{{2.0f, 2.0f}, 1.0f, 1.0f}, true},   // shares a corner
        {{{0.5f, 0.5f}, 0.5f, 0.5f}, true},   // inside
        {{{-1.0f, -1.0f}, 5.0f, 5.0f}, true}, // around
        {{{1.0f, 1.0f}, 0.0f, 0.0f}, true},   // a point inside
        {{{0.0f, 3.0f}, 2.0f, 2.0f}, false},  // overlaps on x only
        {{{-3.0f, 0.5f}, 2.0f, 1.0f}, false}, // overlaps on y only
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
    // Reaches from -1.5e38 to 1.5e38, so the corner, the size and the far edge all stay within the
    // range of a float.
    const BoundingBox everything{{-1.5e38f, -1.5e38f}, 3e38f, 3e38f};
    const BoundingBox unit{{0.0f, 0.0f}, 1.0f, 1.0f};
    for (const float value : {awkward::NotANumber, awkward::Infinity, -awkward::Infinity}) {
        // One bad part at a time, so a check that forgets the corner or one of the sizes is
        // caught. Comparisons with NaN are false, so a test that only looks for a gap between the
        // boxes would find none and report a hit.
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
    // At 1e30 neighbouring floats lie much further apart than 1, so adding the width gives the
    // corner again. The box must still touch itself.
    const BoundingBox farOut{{1e30f, -1e30f}, 1.0f, 1.0f};
    EXPECT_TRUE(qm::boxesIntersect(farOut, farOut));
    EXPECT_TRUE(qm::boxesIntersect(farOut, everything));
    EXPECT_FALSE(qm::boxesIntersect(farOut, unit));
    // The corner lies 256 below the smallest 32-bit integer and the box reaches to 2147483392, so
    // it covers the unit box. Arithmetic that went through 32-bit integers would get this wrong.
    EXPECT_TRUE(qm::boxesIntersect({{-2147483904.0f, 0.0f}, 4294967296.0f, 1.0f}, unit));
}

} // namespace
