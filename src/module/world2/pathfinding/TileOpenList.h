#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalvo {

// The open list of the tile search: entries leave by smallest key (g + h), equal keys in push
// order. Keys inside a sliding window of consecutive values go to FIFO lists, one per key, so
// most pushes and pops cost a few stores; keys outside it go to a binary heap. A pop takes the
// smaller of the first entry of the lowest list and the heap's top, both compared by (key, push
// order), so where an entry went never changes the order. Memory stays bounded by the window,
// whatever the grid; clear() keeps every buffer, so a search allocates nothing once they have grown.
// Given a small size, entries stay in one small sorted array instead while it has never held more
// than that many since the last clear() (a search along narrow corridors keeps few open): that
// costs less per entry than the lists when their keys lie far apart. The first push beyond it
// moves them to the lists and the heap for the rest of the search.
class TileOpenList {
public:
    static constexpr int32_t kDefaultWindow = 4096;
    // Keys may fall a little below the smallest one (the estimate is not consistent): a new
    // window starts this far below its first key.
    static constexpr int32_t kDefaultMargin = 256;
    // What the tile search keeps in the small array.
    static constexpr std::size_t kSearchSmallSize = 48;

    // window: a power of two; margin: below it; smallSize: 0 for none.
    explicit TileOpenList(int32_t window = kDefaultWindow, int32_t margin = kDefaultMargin,
                          std::size_t initialSize = 1024, std::size_t smallSize = 0);

    void clear();
    void push(int32_t key, int32_t tile) {
        const auto order = uint32_t(nodes_.size());
        nodes_.push_back({tile, -1});
        if (inSmall_) {
            if (smallEnd_ - smallBegin_ < smallSize_) {
                // Smallest first from smallBegin_; most new keys are among the largest, so the
                // search for the place starts at the end. Pops leave room at the front, which is
                // taken back when the end reaches the buffer's.
                if (smallEnd_ == smallEntries_.size()) compactSmall();
                const uint64_t entry = packed(key, order);
                uint64_t* small = smallEntries_.data();
                std::size_t at = smallEnd_++;
                for (; at > smallBegin_ && small[at - 1] > entry; --at) small[at] = small[at - 1];
                small[at] = entry;
                return;
            }
            leaveSmall();
        }
        pushLarge(key, order, tile);
    }
    // The tile of the next entry, or -1 when the list is empty.
    int32_t pop() {
        if (inSmall_) {
            if (smallBegin_ == smallEnd_) return -1;
            return nodes_[std::size_t(uint32_t(smallEntries_[smallBegin_++]))].tile;
        }
        return popLarge();
    }
    // Pushes since the last clear().
    uint32_t pushes() const { return uint32_t(nodes_.size()); }
    // How many of them went to the heap.
    std::size_t heapPushes() const { return heapPushes_; }

private:
    struct Node {
        int32_t tile;
        int32_t next;
    };
    struct HeapEntry {
        int32_t key;
        uint32_t order;
        int32_t tile;
    };

    // An entry of the small array: its key (made to sort as unsigned) above its push order.
    static uint64_t packed(int32_t key, uint32_t order) { return uint64_t(uint32_t(key) ^ 0x80000000u) << 32 | order; }
    static int32_t keyOf(uint64_t entry) { return int32_t(uint32_t(entry >> 32) ^ 0x80000000u); }
    void leaveSmall();
    void compactSmall();
    void pushLarge(int32_t key, uint32_t order, int32_t tile);
    int32_t popLarge();

    int32_t window_;
    int32_t margin_;
    // Every push takes the next node; its index is its push order.
    std::vector<Node> nodes_;
    std::vector<int32_t> head_;
    std::vector<int32_t> tail_;
    std::vector<HeapEntry> heap_;
    // The small array's buffer (a few times the small size), where its entries lie, and whether it
    // holds the entries.
    std::size_t smallSize_;
    std::vector<uint64_t> smallEntries_;
    std::size_t smallBegin_ = 0;
    std::size_t smallEnd_ = 0;
    bool inSmall_ = false;
    // The window holds keys base_ to base_ + window_ - 1; the lists hold keys from low_ (no list
    // below it holds one) to at most high_.
    int64_t base_ = 0;
    int64_t low_ = 0;
    int64_t high_ = 0;
    std::size_t inLists_ = 0;
    std::size_t heapPushes_ = 0;
};

}  // namespace kalvo
