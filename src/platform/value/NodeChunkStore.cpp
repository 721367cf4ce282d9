/*
 * Hands out raw chunks and keeps one linked list of spare blocks per size class, with a mutex
 * around the shared state so that caches on different threads can use it.
 */
#include "platform/value/NodeChunkStore.h"

namespace kalvo::platform {

std::byte* NodeChunkStore::newChunk(std::size_t bytes) {
    auto chunk = std::make_unique_for_overwrite<std::byte[]>(bytes);
    std::byte* p = chunk.get();
    std::lock_guard guard(lock_);
    chunks_.push_back(std::move(chunk));
    return p;
}

NodeChunkStore::FreeBlock* NodeChunkStore::takeSpare(std::size_t cls) {
    std::lock_guard guard(lock_);
    FreeBlock* list = spare_[cls];
    spare_[cls] = nullptr;
    return list;
}

NodeChunkStore::FreeBlock* NodeChunkStore::takeOneSpare(std::size_t cls) {
    std::lock_guard guard(lock_);
    FreeBlock* b = spare_[cls];
    if (b) spare_[cls] = b->next;
    return b;
}

void NodeChunkStore::giveSpare(std::size_t cls, FreeBlock* list) noexcept {
    if (!list) return;
    FreeBlock* tail = list;
    while (tail->next) tail = tail->next;
    // The walk to the tail needs no lock because the list is still the caller's; only the splice
    // touches shared state.
    std::lock_guard guard(lock_);
    tail->next = spare_[cls];
    spare_[cls] = list;
}

}  // namespace kalvo::platform
