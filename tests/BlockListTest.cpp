// The list a frame's glyphs are kept in: order across blocks, and items that never move.
#include <quillmote/BlockList.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using List = qm::BlockList<int>;
constexpr std::size_t Block = List::BlockSize;

// Clears first, so whatever the list held before, item i ends up holding i. Filling a longer list
// with a shorter count therefore exercises blocks used by the longer fill.
void fill(List& list, std::size_t count) {
    list.clear();
    for (std::size_t i = 0; i < count; ++i) {
        list.emplace_back() = static_cast<int>(i);
    }
}

std::vector<int> backwardRuns(const List& list) {
    std::vector<int> items;
    // Runs come last one first, yet each is an ascending half-open range, so it is walked from end
    // down to first: runs 3 4 and then 0 1 2 give 4 3 2 1 0.
    list.forEachRunBackward([&items](const int* first, const int* end) {
        for (const int* item = end; item-- != first;) {
            items.push_back(*item);
        }
    });
    return items;
}

TEST(BlockList, EveryWayThroughGivesTheItemsInTheirOrder) {
    // Counts sit on both sides of a block boundary: empty, a single item, one short of full, full,
    // one over, and a list running past three full blocks.
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, Block - 1, Block, Block + 1, 3 * Block + 7}) {
        List list;
        fill(list, 2 * Block + 3); // blocks left over from a longer list hold nothing of a shorter one
        fill(list, count);
        std::vector<int> expected(count);
        for (std::size_t i = 0; i < count; ++i) {
            expected[i] = static_cast<int>(i);
        }
        ASSERT_EQ(list.size(), count);
        EXPECT_EQ(std::vector<int>(list.begin(), list.end()), expected) << count << " items";
        EXPECT_EQ(backwardRuns(list), std::vector<int>(expected.rbegin(), expected.rend())) << count << " items";
        for (std::size_t i = 0; i < count; i += Block / 2 + 1) {
            EXPECT_EQ(list[i], expected[i]);
        }
    }
}

TEST(BlockList, ItemsStayWhereTheyAreAsTheListGrowsAndIsFilledAgain) {
    List list;
    list.emplace_back() = 1;
    const int* first = &list.front();
    fill(list, 5 * Block);
    EXPECT_EQ(&list.front(), first) << "growing moved the first item";
    const int* last = &list.back();
    fill(list, 5 * Block);
    EXPECT_EQ(&list.back(), last) << "a list filled again after clearing uses the same places";
    EXPECT_EQ(&list.front(), first);
}

} // namespace
