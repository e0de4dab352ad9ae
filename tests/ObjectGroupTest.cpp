/*
 * Exercises the list that holds object pointers: order, removal, copying, moving, iteration and
 * the fixed limit. Most tests fill a group with the fixture's objects, change it, and read it back
 * by index through a helper. The last test needs more objects than the fixture has, so it starts
 * the world and owns its objects itself.
 */
#include "WorldFixture.hpp"
#include <quillmote/ObjectGroup.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ObjectGroupTest : public WorldFixture {
protected:
    // Member initializers run after the base class constructor, so the fixture's own construction
    // is finished before the first object is made.
    qm::Object* a = new qm::Object;
    qm::Object* b = new qm::Object;
    qm::Object* c = new qm::Object;
};

std::vector<qm::Object*> membersOf(const qm::ObjectGroup& group) {
    std::vector<qm::Object*> members;
    for (std::int32_t i = 0; i < group.size(); ++i) {
        members.push_back(group[i]);
    }
    return members;
}

// The return value tells the outcome: 0 for a removed member, -1 for one that is not there, and a
// failed removal leaves the size alone.
TEST_F(ObjectGroupTest, RemoveTakesOutOneMemberAndKeepsTheOrder) {
    qm::ObjectGroup group;
    EXPECT_EQ(group.remove(a), -1);
    group.insert(a);
    group.insert(b);
    group.insert(c);
    EXPECT_EQ(group.remove(a), 0);
    EXPECT_EQ(membersOf(group), (std::vector<qm::Object*>{b, c}));
    EXPECT_EQ(group.size(), 2);
    EXPECT_EQ(group.remove(a), -1);
    EXPECT_EQ(group.size(), 2);
}

// Of equal entries the last one goes: a, b, a becomes a, b. Removing the first would leave b, a.
TEST_F(ObjectGroupTest, AnObjectInsertedTwiceIsRemovedOneEntryAtATime) {
    qm::ObjectGroup group;
    group.insert(a);
    group.insert(b);
    group.insert(a);
    EXPECT_EQ(group.remove(a), 0);
    EXPECT_EQ(membersOf(group), (std::vector<qm::Object*>{a, b}));
}

TEST_F(ObjectGroupTest, CopiesAreIndependentAndMovesEmptyTheSource) {
    qm::ObjectGroup group;
    group.insert(a);
    group.insert(b);
    const qm::ObjectGroup copy = group;
    // By now the copy exists, so these changes turn the group into b, c while the copy must stay
    // a, b.
    group.insert(c);
    group.remove(a);
    EXPECT_EQ(membersOf(copy), (std::vector<qm::Object*>{a, b}));

    qm::ObjectGroup moved = std::move(group);
    EXPECT_EQ(membersOf(moved), (std::vector<qm::Object*>{b, c}));
    EXPECT_EQ(group.size(), 0); // NOLINT(bugprone-use-after-move): the emptied source is the point
}

TEST_F(ObjectGroupTest, RangeForVisitsTheMembersInOrder) {
    qm::ObjectGroup group;
    for (qm::Object* member : group) {
        ADD_FAILURE() << "an empty group has no member " << member->getId();
    }
    for (qm::Object* member : {c, a, b, a}) {
        group.insert(member);
    }
    group.remove(a);
    std::vector<qm::Object*> visited;
    for (qm::Object* member : group) {
        visited.push_back(member);
    }
    EXPECT_EQ(visited, (std::vector<qm::Object*>{c, a, b}));
}

TEST_F(ObjectGroupTest, MembershipInOneGroupIsIndependentOfAnother) {
    qm::ObjectGroup first, second;
    first.insert(a);
    first.insert(b);
    second.insert(b);
    second.insert(a);
    first.remove(a);
    EXPECT_EQ(membersOf(first), (std::vector<qm::Object*>{b}));
    EXPECT_EQ(membersOf(second), (std::vector<qm::Object*>{b, a}));
}

TEST(ObjectGroupCapacity, AFullGroupIgnoresFurtherInserts) {
    qm::WorldManager::instance().start();
    std::vector<std::unique_ptr<qm::Object>> objects;
    // One object more than fits, so the last insert is the refused one.
    for (int i = 0; i < qm::ObjectGroup::Capacity + 1; ++i) {
        objects.push_back(std::make_unique<qm::Object>());
    }
    qm::ObjectGroup group;
    for (auto& object : objects) {
        group.insert(object.get());
    }
    EXPECT_EQ(group.size(), qm::ObjectGroup::Capacity);
    EXPECT_FALSE(group.contains(objects.back().get()));
    // Clearing drops the entries only; the objects still belong to the vector.
    group.clear();
    EXPECT_EQ(group.size(), 0);
    EXPECT_EQ(group.remove(objects.front().get()), -1);
}

} // namespace
