#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace kalvo::platform {

// Small blocks for the nodes of value graphs (objects, arrays, texts). A decoded reply builds and
// frees tens of thousands of them at a time; the general heap makes each of those a slow path and
// hands the memory back to the system between replies, so every graph faults its pages in anew.
// Freed blocks are kept per thread for the next graph instead. A block may be freed on any thread.
inline constexpr std::size_t kNodeGranule = 16;
inline constexpr std::size_t kMaxNodeSize = 512;

void* allocateNodeBlock(std::size_t size);
void freeNodeBlock(void* p, std::size_t size) noexcept;

inline void* allocateNode(std::size_t size) {
    return size <= kMaxNodeSize ? allocateNodeBlock(size) : ::operator new(size);
}
inline void freeNode(void* p, std::size_t size) noexcept {
    if (size <= kMaxNodeSize)
        freeNodeBlock(p, size);
    else
        ::operator delete(p);
}

template <class T>
struct NodeAllocator {
    using value_type = T;
    NodeAllocator() noexcept = default;
    template <class U>
    NodeAllocator(const NodeAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= kNodeGranule, "node blocks are 16-byte aligned");
        if (n > kMaxNodeSize / sizeof(T)) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(allocateNodeBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n > kMaxNodeSize / sizeof(T))
            ::operator delete(p);
        else
            freeNodeBlock(p, n * sizeof(T));
    }
    template <class U>
    bool operator==(const NodeAllocator<U>&) const noexcept {
        return true;
    }
};

// make_shared for value nodes: object and control block in one pooled block.
template <class T, class... A>
std::shared_ptr<T> makeNode(A&&... args) {
    return std::allocate_shared<T>(NodeAllocator<T>{}, std::forward<A>(args)...);
}

}  // namespace kalvo::platform

namespace kalvo {
using platform::makeNode;
}  // namespace kalvo
