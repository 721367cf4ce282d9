#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/value/NodePool.h"

namespace kalvo::platform {

// The memory behind the node caches of all threads, and the free blocks of caches that retired.
// Chunks are never returned: a block may outlive the thread that carved it.
class NodeChunkStore {
public:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kClasses = kMaxNodeSize / kNodeGranule;

    constexpr NodeChunkStore() = default;
    NodeChunkStore(const NodeChunkStore&) = delete;
    NodeChunkStore& operator=(const NodeChunkStore&) = delete;

    // A new chunk of bytes, 16-byte aligned, owned by the store.
    std::byte* newChunk(std::size_t bytes);
    // The whole spare list of a size class (null when there is none).
    FreeBlock* takeSpare(std::size_t cls);
    // One spare block of a size class, or null.
    FreeBlock* takeOneSpare(std::size_t cls);
    // Adds a list (linked through next) to the spare blocks of a size class.
    void giveSpare(std::size_t cls, FreeBlock* list) noexcept;

private:
    std::mutex lock_;
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    std::array<FreeBlock*, kClasses> spare_{};
};

}  // namespace kalvo::platform
