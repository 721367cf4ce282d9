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
class TileOpenList {
public:
    static constexpr int32_t kDefaultWindow = 4096;
    // Keys may fall a little below the smallest one (the estimate is not consistent): a new
    // window starts this far below its first key.
    static constexpr int32_t kDefaultMargin = 256;

    // window: a power of two; margin: below it.
    explicit TileOpenList(int32_t window = kDefaultWindow, int32_t margin = kDefaultMargin,
                          std::size_t initialSize = 1024);

    void clear();
    void push(int32_t key, int32_t tile);
    // The tile of the next entry, or -1 when the list is empty.
    int32_t pop();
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

    int32_t window_;
    int32_t margin_;
    // Every push takes the next node; its index is its push order.
    std::vector<Node> nodes_;
    std::vector<int32_t> head_;
    std::vector<int32_t> tail_;
    std::vector<HeapEntry> heap_;
    // The window holds keys base_ to base_ + window_ - 1; the lists hold keys from low_ (no list
    // below it holds one) to at most high_.
    int64_t base_ = 0;
    int64_t low_ = 0;
    int64_t high_ = 0;
    std::size_t inLists_ = 0;
    std::size_t heapPushes_ = 0;
};

}  // namespace kalvo
