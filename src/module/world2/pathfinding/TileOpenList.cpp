/*
 * Moves entries between a small sorted array, per-key lists threaded through the nodes, and a
 * heap, while pops keep one order by key and push order. Once the small array is given up, pushes
 * choose list or heap by the window's current place, and pops compare both fronts. Clearing
 * returns to the small array if one was asked for.
 */
#include "module/world2/pathfinding/TileOpenList.h"

#include <algorithm>

#include "platform/value/Error.h"

namespace kalvo {

namespace {

// A min-heap on (key, push order) through the standard heap functions, which keep the largest first.
constexpr auto laterOut = [](const auto& a, const auto& b) {
    return a.key != b.key ? a.key > b.key : a.order > b.order;
};

}  // namespace

TileOpenList::TileOpenList(int32_t window, int32_t margin, std::size_t initialSize, std::size_t smallSize)
    : window_(window),
      margin_(margin),
      head_(std::size_t(window), -1),
      tail_(std::size_t(window), -1),
      smallSize_(smallSize),
      smallEntries_(4 * smallSize, 0),
      inSmall_(smallSize > 0) {
    // Slots are found by masking with window - 1, which needs a power of two.
    if (window <= 0 || (window & (window - 1)) != 0 || margin < 0 || margin >= window)
        throw Error("an open list's window must be a power of two above its margin");
    nodes_.reserve(initialSize);
    heap_.reserve(initialSize);
}

void TileOpenList::clear() {
    nodes_.clear();
    heap_.clear();
    heapPushes_ = 0;
    // A list popped to its end leaves its head at -1, so with no entries in the lists the fill can
    // be skipped.
    if (inLists_ > 0) std::fill(head_.begin(), head_.end(), -1);
    inLists_ = 0;
    inSmall_ = smallSize_ > 0;
    smallBegin_ = smallEnd_ = 0;
}

// The small array's entries go to the lists and the heap in the order they leave, so each list
// keeps them in push order.
void TileOpenList::leaveSmall() {
    const std::size_t begin = smallBegin_, end = smallEnd_;
    inSmall_ = false;
    smallBegin_ = smallEnd_ = 0;
    for (std::size_t k = begin; k < end; ++k) {
        const uint64_t entry = smallEntries_[k];
        const auto order = uint32_t(entry);
        pushLarge(keyOf(entry), order, nodes_[order].tile);
    }
}

void TileOpenList::compactSmall() {
    // With a small size of 48 the buffer has 192 places, and at most 47 entries move to its front.
    std::copy(smallEntries_.begin() + std::ptrdiff_t(smallBegin_), smallEntries_.begin() + std::ptrdiff_t(smallEnd_),
              smallEntries_.begin());
    smallEnd_ -= smallBegin_;
    smallBegin_ = 0;
}

void TileOpenList::pushLarge(int32_t key, uint32_t order, int32_t tile) {
    // The window may move wherever it still covers every key in the lists (low_ to high_).
    if (inLists_ == 0) {
        base_ = int64_t(key) - margin_;
        low_ = high_ = key;
    } else if (key < base_ && int64_t(key) + window_ > high_) {
        // With window 4096, margin 256 and only key 5000 listed, base_ is 4744; key 4700 moves it
        // to max(4444, 905) = 4444, still covering 5000.
        base_ = std::max<int64_t>(int64_t(key) - margin_, high_ - window_ + 1);
    } else if (key >= base_ + window_ && key < low_ + window_) {
        base_ = std::max<int64_t>(low_ - margin_, int64_t(key) - window_ + 1);
    }
    if (key < base_ || key >= base_ + window_) {
        heap_.push_back({key, order, tile});
        ++heapPushes_;
        std::push_heap(heap_.begin(), heap_.end(), laterOut);
        return;
    }
    // Keys in one window never share a slot, so a list holds a single key.
    const std::size_t slot = std::size_t(key) & std::size_t(window_ - 1);
    if (head_[slot] < 0)
        head_[slot] = int32_t(order);
    else
        nodes_[std::size_t(tail_[slot])].next = int32_t(order);
    tail_[slot] = int32_t(order);
    low_ = std::min<int64_t>(low_, key);
    high_ = std::max<int64_t>(high_, key);
    ++inLists_;
}

int32_t TileOpenList::popLarge() {
    if (inLists_ > 0) {
        std::size_t slot = std::size_t(low_) & std::size_t(window_ - 1);
        // low_ may lag behind emptied lists; the walk ends because some list still holds an entry.
        while (head_[slot] < 0) {
            ++low_;
            slot = std::size_t(low_) & std::size_t(window_ - 1);
        }
        const int32_t first = head_[slot];
        if (heap_.empty() || heap_.front().key > low_ ||
            (heap_.front().key == low_ && heap_.front().order > uint32_t(first))) {
            head_[slot] = nodes_[std::size_t(first)].next;
            --inLists_;
            return nodes_[std::size_t(first)].tile;
        }
    }
    if (heap_.empty()) return -1;
    std::pop_heap(heap_.begin(), heap_.end(), laterOut);
    const int32_t tile = heap_.back().tile;
    heap_.pop_back();
    return tile;
}

}  // namespace kalvo
