#include "platform/value/NodePool.h"

#include "platform/value/NodeBlockCache.h"
#include "platform/value/NodeChunkStore.h"

// Address sanitizer builds keep every node a heap block of its own, so use after free and leaked
// cycles stay visible to it.
#if defined(__SANITIZE_ADDRESS__)
#define KALVO_NODE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALVO_NODE_POOL 0
#endif
#endif
#ifndef KALVO_NODE_POOL
#define KALVO_NODE_POOL 1
#endif

namespace kalvo::platform {

#if KALVO_NODE_POOL
namespace {

// Never destroyed: static objects free their nodes during exit, after any destructor here would run.
union StoreHolder {
    NodeChunkStore store;
    constexpr StoreHolder() : store() {}
    ~StoreHolder() {}
};
constinit StoreHolder storeHolder;

constinit thread_local NodeBlockCache cache{&storeHolder.store};

// Hands an ending thread's free blocks to the other threads.
struct CacheRetirer {
    bool armed = false;
    CacheRetirer() = default;
    CacheRetirer(const CacheRetirer&) = delete;
    CacheRetirer& operator=(const CacheRetirer&) = delete;
    ~CacheRetirer() {
        if (armed) cache.retire();
    }
};
thread_local CacheRetirer retirer;

}  // namespace

void* allocateNodeBlock(std::size_t size) {
    if (!retirer.armed && !cache.retired()) [[unlikely]]
        retirer.armed = true;
    return cache.allocate(size);
}

void freeNodeBlock(void* p, std::size_t size) noexcept {
    if (!retirer.armed && !cache.retired()) [[unlikely]]
        retirer.armed = true;
    cache.free(p, size);
}
#else
void* allocateNodeBlock(std::size_t size) {
    return ::operator new(size);
}

void freeNodeBlock(void* p, std::size_t) noexcept {
    ::operator delete(p);
}
#endif

}  // namespace kalvo::platform
