#pragma once

#include <array>
#include <cstddef>
#include <new>

#include "platform/value/NodeChunkStore.h"

namespace kalvo::platform {

// One thread's free blocks per size class, carved from chunks of a store. Freed blocks are reused
// newest first, so a graph built after one was freed lands on memory that is still mapped and warm.
// Trivially destructible on purpose: frees that come after the thread's cleanup (static objects at
// exit) still find it, retired, and pass their blocks to the store.
class NodeBlockCache {
public:
    static constexpr std::size_t kChunkSize = std::size_t{256} * 1024;

    constexpr explicit NodeBlockCache(NodeChunkStore* store) noexcept : store_(store) {}

    void* allocate(std::size_t size) {
        const std::size_t cls = classOf(size);
        if (NodeChunkStore::FreeBlock* b = free_[cls]) {
            free_[cls] = b->next;
            // The next pop reads that block's link: start loading it now, not when it is needed.
            __builtin_prefetch(b->next, 1);
            return b;
        }
        const std::size_t block = blockSize(cls);
        if (static_cast<std::size_t>(bumpEnd_ - bump_) >= block) {
            void* p = bump_;
            bump_ += block;
            return p;
        }
        return refill(cls);
    }
    void free(void* p, std::size_t size) noexcept {
        if (!p) return;
        const std::size_t cls = classOf(size);
        if (retired_) [[unlikely]] {
            store_->giveSpare(cls, new (p) NodeChunkStore::FreeBlock{nullptr});
            return;
        }
        free_[cls] = new (p) NodeChunkStore::FreeBlock{free_[cls]};
    }
    // Gives every free block to the store; from then on blocks go to and come from the store.
    void retire() noexcept;
    bool retired() const noexcept { return retired_; }

    static constexpr std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kNodeGranule; }
    static constexpr std::size_t blockSize(std::size_t cls) { return (cls + 1) * kNodeGranule; }

private:
    void* refill(std::size_t cls);

    NodeChunkStore* store_;
    std::array<NodeChunkStore::FreeBlock*, NodeChunkStore::kClasses> free_{};
    std::byte* bump_ = nullptr;
    std::byte* bumpEnd_ = nullptr;
    bool retired_ = false;
};

}  // namespace kalvo::platform
