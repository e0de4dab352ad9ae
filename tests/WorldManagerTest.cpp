#include "AwkwardFloats.hpp"
#include "WorldFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using qm::BoundingBox;
using qm::Solidity;
using qm::Vec2;

const BoundingBox UnitBox{{-0.5f, -0.5f}, 1.0f, 1.0f};

class WorldManagerTest : public WorldFixture {
protected:
    std::vector<int> journal; // outlives the objects, which the fixture destroys after each test
};

// Logs the order in which objects are drawn or destroyed.
class DrawnObject : public qm::Object {
public:
    DrawnObject(std::vector<int>& journal, int name, int layer) : journal(journal), name(name) {
        setLayer(layer);
        setBox(UnitBox);
        setPosition({5.0f, 5.0f});
    }
    ~DrawnObject() override { journal.push_back(-name); }
    int draw() override {
        journal.push_back(name);
        return 0;
    }

    std::vector<int>& journal;
    int name;
};

TEST_F(WorldManagerTest, TwoBlockingObjectsStopTheMoverAndBothHearOfIt) {
    auto* mover = new ProbeObject(Solidity::Blocking, UnitBox);
    auto* wall = new ProbeObject(Solidity::Blocking, UnitBox);
    wall->setPosition({5.0f, 5.0f});
    mover->setPosition({3.0f, 5.0f});
    mover->onEvent = [&](const qm::Event&) { EXPECT_TRUE(wall->received.empty()) << "mover hears first"; };

    EXPECT_EQ(world.tryMove(mover, {4.0f, 5.0f}), -1);
    EXPECT_EQ(mover->getPosition(), (Vec2{3.0f, 5.0f}));
    ASSERT_EQ(mover->received, std::vector<std::string>{"qm::collision"});
    ASSERT_EQ(wall->received, std::vector<std::string>{"qm::collision"});
    EXPECT_EQ(mover->collisionMovers.front(), mover);
    EXPECT_EQ(wall->collisionOthers.front(), wall);
}

TEST_F(WorldManagerTest, SolidityDecidesWhetherAMoveIsStoppedOrNoticed) {
    const struct {
        Solidity mover;
        Solidity other;
        int result;
        std::size_t collisionEvents;
    } cases[] = {
        {Solidity::Passable, Solidity::Blocking, 0, 1},
        {Solidity::Blocking, Solidity::Passable, 0, 1},
        {Solidity::Intangible, Solidity::Blocking, 0, 0},
        {Solidity::Blocking, Solidity::Intangible, 0, 0},
    };
    for (const auto& entry : cases) {
        auto* mover = new ProbeObject(entry.mover, UnitBox);
        auto* other = new ProbeObject(entry.other, UnitBox);
        other->setPosition({5.0f, 5.0f});
        mover->setPosition({3.0f, 5.0f});
        EXPECT_EQ(world.tryMove(mover, {4.5f, 5.0f}), entry.result);
        EXPECT_EQ(mover->received.size(), entry.collisionEvents);
        EXPECT_EQ(other->received.size(), entry.collisionEvents);
        EXPECT_EQ(mover->getPosition(), (Vec2{4.5f, 5.0f}));
        delete mover;
        delete other;
    }
}

TEST_F(WorldManagerTest, EveryTouchedObjectHearsEvenAfterTheMoveIsStopped) {
    auto* mover = new ProbeObject(Solidity::Blocking, UnitBox);
    auto* first = new ProbeObject(Solidity::Blocking, UnitBox);
    auto* second = new ProbeObject(Solidity::Passable, UnitBox);
    first->setPosition({5.0f, 5.0f});
    second->setPosition({5.5f, 5.0f});
    EXPECT_EQ(world.tryMove(mover, {5.0f, 5.0f}), -1);
    EXPECT_EQ(first->received.size(), 1u);
    EXPECT_EQ(second->received.size(), 1u);
    EXPECT_EQ(mover->received.size(), 2u);
}

TEST_F(WorldManagerTest, OutEventOnlyOnTheMoveThatLeavesTheBounds) {
    auto* walker = new ProbeObject(Solidity::Intangible, UnitBox);
    walker->setPosition({78.0f, 5.0f});
    const float steps[] = {79.0f, 80.5f, 81.0f, 90.0f}; // 80.5: the box's left edge touches x = 80
    std::vector<std::size_t> outsAfterEachMove;
    for (float x : steps) {
        EXPECT_EQ(world.tryMove(walker, {x, 5.0f}), 0);
        outsAfterEachMove.push_back(walker->received.size());
    }
    EXPECT_EQ(outsAfterEachMove, (std::vector<std::size_t>{0, 0, 1, 1}));
    EXPECT_EQ(walker->received.back(), "out");

    // Coming in from outside raises nothing either.
    EXPECT_EQ(world.tryMove(walker, {40.0f, 5.0f}), 0);
    EXPECT_EQ(walker->received.size(), 1u);
}

// A move to a place that is not a finite number goes nowhere: past a blocking object already there, with the out event
// as the object leaves the bounds, and none on later moves. Far-out finite places keep the ordinary rules: an object
// standing there stops the move.
TEST_F(WorldManagerTest, AMoveToAPlaceThatIsNotAFiniteNumberTouchesNothingAndLeavesTheBounds) {
    for (const float value : awkward::Floats) {
        for (const Vec2 destination : {Vec2{value, 5.0f}, Vec2{5.0f, value}}) {
            SCOPED_TRACE(std::to_string(destination.x) + ", " + std::to_string(destination.y));
            auto* mover = new ProbeObject(Solidity::Blocking, UnitBox);
            auto* standing = new ProbeObject(Solidity::Blocking, UnitBox);
            mover->setPosition({5.0f, 5.0f});
            standing->setPosition(destination);
            const bool finite = std::isfinite(value);

            EXPECT_EQ(world.tryMove(mover, destination), finite ? -1 : 0);
            const std::vector<std::string> heard{finite ? qm::CollisionEventType : qm::OutEventType};
            EXPECT_EQ(mover->received, heard);
            EXPECT_EQ(standing->received, finite ? heard : std::vector<std::string>{});
            EXPECT_EQ(mover->getPosition() == (Vec2{5.0f, 5.0f}), finite);

            world.tryMove(mover, destination);
            EXPECT_EQ(mover->received.size(), finite ? 2u : 1u) << "a second move raises no second out event";
            delete mover;
            delete standing;
        }
    }
}

// A velocity that is not a number moves an object nowhere in one update: no collision on the way, one out event,
// not drawn, and nothing more in later updates.
TEST_F(WorldManagerTest, AVelocityThatIsNotANumberTakesTheObjectNowhere) {
    auto* lost = new ProbeObject(Solidity::Blocking, UnitBox);
    auto* lostDrawn = new DrawnObject(journal, 2, 2);
    auto* wall = new ProbeObject(Solidity::Blocking, UnitBox);
    new DrawnObject(journal, 1, 2);
    for (qm::Object* object : {static_cast<qm::Object*>(lost), static_cast<qm::Object*>(lostDrawn)}) {
        object->setPosition({5.0f, 5.0f});
        object->setVelocity({awkward::NotANumber, 0.0f});
    }
    wall->setPosition({5.0f, 5.0f});
    for (int frame = 0; frame < 3; ++frame) {
        world.update();
    }
    EXPECT_TRUE(std::isnan(lost->getPosition().x));
    EXPECT_EQ(lost->received, std::vector<std::string>{qm::OutEventType});
    EXPECT_TRUE(wall->received.empty());
    world.draw();
    EXPECT_EQ(journal, std::vector<int>{1}) << "only the object in its place is drawn";
}

TEST_F(WorldManagerTest, UpdateMovesOnlyObjectsWithAVelocity) {
    auto* still = new ProbeObject(Solidity::Blocking, UnitBox);
    auto* overlapping = new ProbeObject(Solidity::Blocking, UnitBox);
    auto* walker = new ProbeObject(Solidity::Intangible, UnitBox);
    still->setPosition({5.0f, 5.0f});
    overlapping->setPosition({5.0f, 5.0f});
    walker->setPosition({1.0f, 1.0f});
    walker->setVelocity({0.25f, 0.5f});
    world.update();
    EXPECT_TRUE(still->received.empty());
    EXPECT_TRUE(overlapping->received.empty());
    EXPECT_EQ(walker->getPosition(), (Vec2{1.25f, 1.5f}));
}

TEST_F(WorldManagerTest, ObjectsCreatedDuringTheMovementPassMoveInIt) {
    ProbeObject* child = nullptr;
    auto* parent = new ProbeObject(Solidity::Blocking, UnitBox);
    parent->setPosition({10.0f, 10.0f});
    parent->onEvent = [&](const qm::Event&) {
        if (!child) {
            child = new ProbeObject(Solidity::Intangible, UnitBox);
            child->setPosition({1.0f, 1.0f});
            child->setVelocity({1.0f, 0.0f});
        }
    };
    auto* wall = new ProbeObject(Solidity::Blocking, UnitBox);
    wall->setPosition({11.0f, 10.0f});
    parent->setVelocity({1.0f, 0.0f}); // bumps into the wall; its handler creates the child
    world.update();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getPosition(), (Vec2{2.0f, 1.0f}));
}

TEST_F(WorldManagerTest, QueuedObjectsStillMoveAndCollideInTheirLastUpdate) {
    auto* doomed = new ProbeObject(Solidity::Blocking, UnitBox);
    auto* wall = new ProbeObject(Solidity::Blocking, UnitBox);
    doomed->setPosition({3.0f, 5.0f});
    wall->setPosition({5.0f, 5.0f});
    doomed->setVelocity({1.0f, 0.0f});
    world.queueDeletion(doomed);
    world.update();
    EXPECT_EQ(wall->received, std::vector<std::string>{"qm::collision"});
    EXPECT_EQ(world.listObjects().size(), 1);
}

TEST_F(WorldManagerTest, QueuedObjectsDieInReverseOrderAtTheEndOfUpdate) {
    auto* a = new DrawnObject(journal, 1, 2);
    auto* b = new DrawnObject(journal, 2, 2);
    auto* c = new DrawnObject(journal, 3, 2);
    world.queueDeletion(a);
    world.queueDeletion(b);
    world.queueDeletion(c);
    world.update();
    EXPECT_EQ(journal, (std::vector<int>{-3, -2, -1}));
    EXPECT_EQ(world.listObjects().size(), 0);
}

TEST_F(WorldManagerTest, AnObjectQueuedTwiceIsDestroyedOnce) {
    auto* a = new DrawnObject(journal, 1, 2);
    auto* b = new DrawnObject(journal, 2, 2);
    world.queueDeletion(a);
    world.queueDeletion(b);
    world.queueDeletion(a);
    world.update();
    EXPECT_EQ(journal, (std::vector<int>{-2, -1}));
    EXPECT_EQ(world.listObjects().size(), 0);
    world.update(); // nothing left pending
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(WorldManagerTest, ObjectsQueuedByADestructorAreDestroyedInTheSamePass) {
    auto* heir = new DrawnObject(journal, 2, 2);
    struct Chained : DrawnObject {
        Chained(std::vector<int>& journal, qm::Object* next) : DrawnObject(journal, 1, 2), next(next) {}
        ~Chained() override { qm::WorldManager::instance().queueDeletion(next); }
        qm::Object* next;
    };
    world.queueDeletion(new Chained(journal, heir));
    world.update();
    EXPECT_EQ(journal, (std::vector<int>{-1, -2}));
    EXPECT_EQ(world.listObjects().size(), 0);
}

TEST_F(WorldManagerTest, DrawWalksTheLayersInOrderAndSkipsInvisibleObjects) {
    new DrawnObject(journal, 1, 3);
    new DrawnObject(journal, 2, 2);
    new DrawnObject(journal, 3, 0);
    new DrawnObject(journal, 4, 2);
    new DrawnObject(journal, 5, 4);
    new DrawnObject(journal, 6, 5);  // above the highest layer
    new DrawnObject(journal, 7, -1); // below the lowest
    auto* outside = new DrawnObject(journal, 8, 2);
    outside->setPosition({90.0f, 5.0f});
    auto* onTheEdge = new DrawnObject(journal, 9, 2);
    onTheEdge->setPosition({80.5f, 5.0f});
    world.draw();
    EXPECT_EQ(journal, (std::vector<int>{3, 2, 4, 9, 1, 5}));
}

TEST_F(WorldManagerTest, BroadcastReachesTheObjectsPresentWhenItBegan) {
    auto* first = new ProbeObject;
    ProbeObject* latecomer = nullptr;
    first->onEvent = [&](const qm::Event&) {
        if (!latecomer) {
            latecomer = new ProbeObject;
        }
    };
    auto* second = new ProbeObject;
    qm::EventStep step;
    EXPECT_EQ(world.broadcastEvent(step), 2);
    EXPECT_EQ(first->received.size(), 1u);
    EXPECT_EQ(second->received.size(), 1u);
    ASSERT_NE(latecomer, nullptr);
    EXPECT_TRUE(latecomer->received.empty());
    EXPECT_EQ(world.broadcastEvent(step), 3);
}

TEST_F(WorldManagerTest, FindByTypeMatchesExactlyInRegistrationOrder) {
    auto* first = new ProbeObject;
    auto* other = new ProbeObject;
    auto* second = new ProbeObject;
    first->setType("mouse");
    other->setType("Mouse");
    second->setType("mouse");
    EXPECT_EQ(world.findByType("mouse"), (std::vector<qm::Object*>{first, second}));
    EXPECT_TRUE(world.findByType("trap").empty());
}

TEST_F(WorldManagerTest, CollisionsAtListsCollidingObjectsOnly) {
    auto* trap = new ProbeObject(Solidity::Blocking, UnitBox);
    auto* blocking = new ProbeObject(Solidity::Blocking, UnitBox);
    auto* passable = new ProbeObject(Solidity::Passable, UnitBox);
    auto* ghost = new ProbeObject(Solidity::Intangible, UnitBox);
    auto* far = new ProbeObject(Solidity::Blocking, UnitBox);
    for (qm::Object* object : {static_cast<qm::Object*>(blocking), static_cast<qm::Object*>(passable),
                               static_cast<qm::Object*>(ghost)}) {
        object->setPosition({20.0f, 10.0f});
    }
    far->setPosition({40.0f, 10.0f});
    const qm::ObjectGroup touched = world.collisionsAt(trap, {20.5f, 10.0f});
    ASSERT_EQ(touched.size(), 2);
    EXPECT_EQ(touched[0], blocking);
    EXPECT_EQ(touched[1], passable);
}

TEST_F(WorldManagerTest, AFullWorldLeavesNewObjectsOutsideAndReleasesThem) {
    for (int i = 0; i < qm::ObjectGroup::Capacity; ++i) {
        new ProbeObject;
    }
    auto* extra = new DrawnObject(journal, 7, 2);
    EXPECT_FALSE(world.contains(extra));
    qm::EventStep step;
    EXPECT_EQ(world.broadcastEvent(step), qm::ObjectGroup::Capacity);
    world.draw();
    EXPECT_TRUE(journal.empty()); // never drawn
    world.update();
    EXPECT_EQ(journal, std::vector<int>{-7}); // released at the end of the update
    EXPECT_EQ(world.listObjects().size(), qm::ObjectGroup::Capacity);
}

TEST_F(WorldManagerTest, SpawnGivesTheNewObjectOrNullptrHavingReleasedItWhenTheWorldIsFull) {
    DrawnObject* first = qm::spawn<DrawnObject>(journal, 1, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(world.contains(first));
    EXPECT_EQ(first->getLayer(), 3);
    while (world.hasRoom()) {
        new qm::Object;
    }
    EXPECT_EQ(qm::spawn<DrawnObject>(journal, 2, 2), nullptr);
    EXPECT_EQ(journal, std::vector<int>{-2}) << "released at once, not at the next update";
}

// An object that asks in its constructor to be let in when there is room is not left out: spawn gives it.
TEST_F(WorldManagerTest, SpawnGivesAnObjectThatWaitsForRoom) {
    class Patient : public DrawnObject {
    public:
        explicit Patient(std::vector<int>& journal) : DrawnObject(journal, 5, 2) {
            qm::WorldManager::instance().admitWhenRoom(this);
        }
    };
    std::vector<qm::Object*> members;
    while (world.hasRoom()) {
        members.push_back(new qm::Object);
    }
    Patient* patient = qm::spawn<Patient>(journal);
    ASSERT_NE(patient, nullptr);
    world.queueDeletion(members.front());
    world.update();
    EXPECT_TRUE(world.contains(patient));
    EXPECT_TRUE(journal.empty());
}

TEST_F(WorldManagerTest, FindAllGivesTheObjectsOfAClassAndItsDescendantsInTheWorldsOrder) {
    class Letter : public qm::Object {};
    class Vowel : public Letter {};
    new qm::Object;
    auto* b = new Letter;
    auto* a = new Vowel;
    new ProbeObject;
    auto* c = new Letter;
    c->setType("mouse"); // the class decides, not the type text
    EXPECT_EQ(world.findAll<Letter>(), (std::vector<Letter*>{b, a, c}));
    EXPECT_EQ(world.findAll<Vowel>(), (std::vector<Vowel*>{a}));
    EXPECT_TRUE(world.findAll<DrawnObject>().empty());
    EXPECT_EQ(world.findAll<qm::Object>().size(), 5u);
}

// Whatever the world holds or still knows of: its members, those forgotten by starting again, an object waiting for
// room and one left out. Each destructor finds itself out of the world.
TEST_F(WorldManagerTest, ReleaseObjectsDestroysEveryObjectTheWorldKnowsOf) {
    class Leaving : public DrawnObject {
    public:
        Leaving(std::vector<int>& journal, int name) : DrawnObject(journal, name, 2) {}
        ~Leaving() override {
            if (qm::WorldManager::instance().contains(this)) {
                journal.push_back(0);
            }
        }
    };
    new Leaving(journal, 1);
    world.start();
    new Leaving(journal, 2);
    while (world.hasRoom()) {
        new qm::Object;
    }
    world.admitWhenRoom(new Leaving(journal, 3));
    new Leaving(journal, 4);

    world.releaseObjects();
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (std::vector<int>{-4, -3, -2, -1}));
    EXPECT_EQ(world.listObjects().size(), 0);
    world.update();
    EXPECT_EQ(journal.size(), 4u) << "nothing is destroyed twice";
}

// Left outside a full world, an object that asked to be let in waits instead of being released, and enters at the end
// of the first update that frees a place: in time to be drawn in that frame.
TEST_F(WorldManagerTest, AnObjectWaitingForRoomEntersAtTheEndOfTheUpdateThatFreesAPlace) {
    std::vector<qm::Object*> members;
    while (world.hasRoom()) {
        members.push_back(new qm::Object);
    }
    auto* waiting = new DrawnObject(journal, 7, 2);
    new DrawnObject(journal, 8, 2);
    world.admitWhenRoom(waiting);
    world.update();
    EXPECT_EQ(journal, std::vector<int>{-8}) << "only the other outsider is released";
    EXPECT_FALSE(world.contains(waiting));

    world.queueDeletion(members.front());
    world.update();
    EXPECT_TRUE(world.contains(waiting));
    world.draw();
    EXPECT_EQ(journal, (std::vector<int>{-8, 7}));
    qm::Object* mover = members.back();
    mover->setBox(UnitBox);
    const qm::ObjectGroup touched = world.collisionsAt(mover, waiting->getPosition());
    EXPECT_TRUE(touched.contains(waiting)) << "once in, it collides like any other";
}

TEST_F(WorldManagerTest, ShutdownForgetsObjectsWithoutDestroyingThem) {
    auto* kept = new DrawnObject(journal, 1, 2);
    world.queueDeletion(kept);
    world.shutdown();
    world.update();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world.listObjects().size(), 0);
    delete kept;
}

// Says on stderr when it is destroyed, which a process that exits can still do.
class Announcer : public qm::Object {
public:
    explicit Announcer(const char* name) : name(name) {}
    ~Announcer() override { std::fprintf(stderr, "released %s\n", name); }
    const char* name;
};

// The world owns its objects: those still in it and those shutdown forgot are released when it goes away at exit.
TEST_F(WorldManagerTest, ObjectsLeftAtExitAreReleasedLastFirst) {
    EXPECT_EXIT(
        {
            new Announcer("forgotten");
            world.shutdown();
            new Announcer("still in the world");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^released still in the world\nreleased forgotten\n$");
}

// Collisions as testing every object in the world finds them, in the world's order.
std::vector<qm::Object*> touchedByScan(const qm::Object* mover, Vec2 destination) {
    std::vector<qm::Object*> touched;
    const BoundingBox moved = qm::worldBox(*mover, destination);
    for (qm::Object* member : qm::WorldManager::instance().listObjects()) {
        if (member != mover && member->getSolidity() != Solidity::Intangible &&
            qm::boxesIntersect(moved, qm::worldBox(*member))) {
            touched.push_back(member);
        }
    }
    return touched;
}

std::vector<qm::Object*> members(const qm::ObjectGroup& group) {
    return {group.begin(), group.end()};
}

// Places and boxes of every kind the world meets: on and between cells so that boxes touch exactly, far outside,
// where rounding loses a cell's width, so large that their ends overflow, of no size, of negative size, not numbers.
class RandomPlacement {
public:
    explicit RandomPlacement(std::uint32_t seed) : random(seed) {}

    int upTo(int last) { return std::uniform_int_distribution<int>(0, last)(random); }
    Solidity solidity() { return static_cast<Solidity>(upTo(2)); }
    Vec2 place() { return {coordinate(), coordinate()}; }

    float coordinate() {
        const int kind = upTo(19);
        if (kind < 14) {
            return quarters(-4, 84);
        }
        if (kind < 17) {
            return awkward::Floats[static_cast<std::size_t>(upTo(std::size(awkward::Floats) - 1))];
        }
        return kind == 17 ? 1e8f + quarters(0, 8) : -0.0f;
    }

    BoundingBox box() {
        switch (upTo(6)) {
        case 0:
            return {};
        case 1:
        case 2:
            return UnitBox;
        case 3:
            return {{-1e30f, -1e30f}, 2e30f, 2e30f}; // spans everything
        case 4:
            return {{quarters(-8, 0), quarters(-8, 0)}, 3.4e38f, quarters(0, 8)}; // its right end overflows
        case 5:
            return {place(), length(), length()};
        default:
            return {{quarters(-3, 1), quarters(-3, 1)}, length(), length()};
        }
    }

private:
    float quarters(int from, int to) { return static_cast<float>(from * 4 + upTo((to - from) * 4)) * 0.25f; }
    float length() {
        const int kind = upTo(9);
        if (kind < 6) {
            return quarters(-2, 6);
        }
        return kind == 6 ? 0.0f : kind == 7 ? 1e30f : awkward::Floats[static_cast<std::size_t>(upTo(2))];
    }

    std::mt19937 random;
};

// The world keeps an index of where objects stand; whatever is done to them, a query must find exactly what testing
// every object finds, in the same order.
TEST_F(WorldManagerTest, CollisionsAtFindsWhatTestingEveryObjectFinds) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        RandomPlacement random(seed);
        std::vector<qm::Object*> made;
        const auto make = [&] {
            auto* object = new ProbeObject(random.solidity(), random.box());
            object->setPosition(random.place());
            made.push_back(object);
        };
        const auto pick = [&]() -> qm::Object*& { return made[static_cast<std::size_t>(random.upTo(
                                                      static_cast<int>(made.size()) - 1))]; };
        const int count = 1 + random.upTo(seed % 8 == 0 ? qm::ObjectGroup::Capacity - 101 : 150);
        for (int i = 0; i < count; ++i) {
            make();
        }
        for (int round = 0; round < 20; ++round) {
            for (int change = random.upTo(30); change > 0 && !made.empty(); --change) {
                qm::Object*& object = pick();
                switch (random.upTo(5)) {
                case 0:
                    object->setPosition(random.place());
                    break;
                case 1:
                    object->setBox(random.box());
                    break;
                case 2:
                    object->setSolidity(random.solidity());
                    break;
                case 3: // a slot of the index freed and taken again
                    delete object;
                    object = made.back();
                    made.pop_back();
                    make();
                    break;
                case 4:
                    delete object;
                    object = made.back();
                    made.pop_back();
                    break;
                default:
                    make();
                }
            }
            if (round == 10 && seed % 5 == 0) { // the objects are forgotten; new ones fill the world again
                world.start();
                made.clear();
                make();
            }
            for (int query = 0; query < 20 && !made.empty(); ++query) {
                const qm::Object* mover = pick();
                const int where = random.upTo(3);
                const Vec2 destination = where == 0   ? mover->getPosition()
                                         : where == 1 ? pick()->getPosition()
                                                      : random.place();
                ASSERT_EQ(members(world.collisionsAt(mover, destination)), touchedByScan(mover, destination))
                    << "seed " << seed << ", round " << round;
            }
        }
        destroyAllObjects();
    }
}

// A handler may move anyone, resize or re-solidify them in the middle of the movement pass; every later move in the
// same pass meets them where they are now.
TEST_F(WorldManagerTest, MovesMeetWhatHandlersChangedEarlierInThePass) {
    auto* trigger = new ProbeObject(Solidity::Blocking, UnitBox);
    auto* tripwire = new ProbeObject(Solidity::Passable, UnitBox);
    auto* gate = new ProbeObject(Solidity::Blocking, UnitBox);
    auto* door = new ProbeObject(Solidity::Blocking, UnitBox);
    auto* pillar = new ProbeObject(Solidity::Blocking, UnitBox);
    auto* ghost = new ProbeObject(Solidity::Intangible, UnitBox);
    trigger->setPosition({10.0f, 5.0f});
    tripwire->setPosition({11.0f, 5.0f});
    gate->setPosition({50.0f, 20.0f});
    door->setPosition({31.0f, 5.0f});
    pillar->setPosition({45.0f, 5.0f});
    ghost->setPosition({70.0f, 20.0f});
    tripwire->onEvent = [&](const qm::Event&) {
        gate->setPosition({21.0f, 5.0f});
        door->setSolidity(Solidity::Intangible);
        pillar->setBox({{-5.5f, -0.5f}, 6.0f, 1.0f});
        ghost->setPosition({61.0f, 5.0f}); // moved while intangible, then made solid
        ghost->setSolidity(Solidity::Blocking);
    };
    const struct {
        Vec2 from;
        Vec2 velocity;
        Vec2 after;
    } movers[] = {
        {{20.0f, 5.0f}, {1.0f, 0.0f}, {20.0f, 5.0f}}, // stopped by the gate brought into its way
        {{30.0f, 5.0f}, {1.0f, 0.0f}, {31.0f, 5.0f}}, // through the door made intangible
        {{40.0f, 5.0f}, {0.0f, 1.0f}, {40.0f, 5.0f}}, // stopped by the widened pillar's edge
        {{60.0f, 5.0f}, {1.0f, 0.0f}, {60.0f, 5.0f}}, // stopped by the ghost made solid
    };
    std::vector<ProbeObject*> made;
    for (const auto& mover : movers) {
        made.push_back(new ProbeObject(Solidity::Blocking, UnitBox));
        made.back()->setPosition(mover.from);
        made.back()->setVelocity(mover.velocity);
    }
    trigger->setVelocity({1.0f, 0.0f});
    world.collisionsAt(trigger, {0.0f, 0.0f}); // the world has looked at every object before the pass
    world.update();
    ASSERT_EQ(tripwire->received, std::vector<std::string>{"qm::collision"});
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->getPosition(), movers[i].after) << "mover " << i;
    }
}

// Names the receivers of events in the order they hear them.
class NamedObject : public ProbeObject {
public:
    NamedObject(std::vector<std::string>& heard, std::string name) : heard(heard), name(std::move(name)) {}
    int handleEvent(const qm::Event& event) override {
        heard.push_back(event.getType() + " " + name);
        return ProbeObject::handleEvent(event);
    }

    std::vector<std::string>& heard;
    std::string name;
};

class BroadcastTest : public WorldManagerTest {
protected:
    NamedObject* make(const std::string& name) { return new NamedObject(heard, name); }
    std::vector<std::string> heard;
};

// Destroyed before its turn, an object hears nothing and the rest hear it once each; queued for deletion, it stays
// until the update and hears it.
TEST_F(BroadcastTest, ObjectsDestroyedDuringABroadcastMissItAndNoOtherDoes) {
    NamedObject* a = make("a");
    NamedObject* b = make("b");
    make("c");
    NamedObject* d = make("d");
    NamedObject* e = make("e");
    b->onEvent = [&](const qm::Event&) {
        delete d; // not reached yet
        delete a; // reached already: those after it move up a place
        world.queueDeletion(e);
    };
    qm::EventStep step;
    EXPECT_EQ(world.broadcastEvent(step), 5);
    EXPECT_EQ(heard, (std::vector<std::string>{"step a", "step b", "step c", "step e"}));
    world.update();
    EXPECT_EQ(world.listObjects().size(), 2);
}

// A handler's own broadcast walks the world while the outer one waits; destructions in it keep both in step.
TEST_F(BroadcastTest, BroadcastsInsideBroadcastsStayInStep) {
    NamedObject* a = make("a");
    NamedObject* b = make("b");
    NamedObject* c = make("c");
    make("d");
    a->onEvent = [&](const qm::Event& event) {
        if (qm::asStepEvent(event)) {
            EventKeyboard key;
            EXPECT_EQ(world.broadcastEvent(key), 4);
        }
    };
    c->onEvent = [&](const qm::Event& event) {
        if (qm::asKeyboardEvent(event)) {
            delete b;
        }
    };
    qm::EventStep step;
    EXPECT_EQ(world.broadcastEvent(step), 4);
    EXPECT_EQ(heard, (std::vector<std::string>{"step a", "qm::keyboard a", "qm::keyboard b", "qm::keyboard c",
                                               "qm::keyboard d", "step c", "step d"}));
}

// Objects made and released at once because the world is full never were in it: the walk goes on undisturbed.
TEST_F(BroadcastTest, ObjectsReleasedInAFullWorldDuringABroadcastDisturbNothing) {
    std::vector<ProbeObject*> members;
    while (world.hasRoom()) {
        members.push_back(new ProbeObject);
    }
    for (std::size_t i = 0; i < members.size(); i += 100) {
        members[i]->onEvent = [](const qm::Event&) { EXPECT_EQ(qm::spawn<ProbeObject>(), nullptr); };
    }
    qm::EventStep step;
    EXPECT_EQ(world.broadcastEvent(step), qm::ObjectGroup::Capacity);
    for (const ProbeObject* member : members) {
        ASSERT_EQ(member->received.size(), 1u);
    }
}

// Started again by a handler, the world holds none of the objects that had yet to hear the broadcast: only objects in
// the world hear events.
TEST_F(BroadcastTest, ObjectsForgottenDuringABroadcastMissIt) {
    make("a")->onEvent = [&](const qm::Event&) { world.start(); };
    make("b");
    qm::EventStep step;
    EXPECT_EQ(world.broadcastEvent(step), 2);
    EXPECT_EQ(heard, std::vector<std::string>{"step a"});
}

} // namespace
