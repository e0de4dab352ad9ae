// A list that grows by blocks which never move and stay allocated when it is cleared. A frame that draws more glyphs
// than any before pays only for its new ones, where a vector growing past a few megabytes copies them all into fresh
// pages, and faulting those in took tens of milliseconds in a single frame. A block's memory is touched only as items
// reach it, and blocks are large enough for the C library to map them apart from its heap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace qm {

template <typename T> class BlockList {
public:
    static constexpr std::size_t BlockSize = 65536;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const BlockList* items, std::size_t at) : list(items), index(at) {}

        reference operator*() const { return (*list)[index]; }
        pointer operator->() const { return &(*list)[index]; }
        const_iterator& operator++() {
            ++index;
            return *this;
        }
        const_iterator operator++(int) {
            const const_iterator before = *this;
            ++index;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index == b.index; }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.index != b.index; }

    private:
        const BlockList* list = nullptr;
        std::size_t index = 0;
    };

    T& emplace_back() {
        if (next == blockEnd) {
            enterBlock(count / BlockSize);
        }
        ++count;
        return *new (next++) T;
    }
    // Keeps every block for the items to come.
    void clear() {
        count = 0;
        next = blockEnd = nullptr;
    }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const T& operator[](std::size_t index) const { return blocks[index / BlockSize].get()[index % BlockSize]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[count - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count}; }

    // The items as contiguous runs, one a block, the last run first: for walks over hundreds of thousands of items.
    template <typename Visit> void forEachRunBackward(Visit visit) const {
        for (std::size_t block = (count + BlockSize - 1) / BlockSize; block-- > 0;) {
            const T* items = blocks[block].get();
            visit(items, items + std::min(BlockSize, count - block * BlockSize));
        }
    }

private:
    // Items are never destroyed, only written over.
    static_assert(std::is_trivially_destructible_v<T>);
    struct Release {
        void operator()(T* block) const { std::allocator<T>().deallocate(block, BlockSize); }
    };
    using Block = std::unique_ptr<T, Release>;

    void enterBlock(std::size_t block) {
        if (block == blocks.size()) {
            blocks.emplace_back(std::allocator<T>().allocate(BlockSize));
        }
        next = blocks[block].get();
        blockEnd = next + BlockSize;
    }

    std::vector<Block> blocks;
    std::size_t count = 0;
    T* next = nullptr; // where the next item goes, in the block being filled
    T* blockEnd = nullptr;
};

} // namespace qm
