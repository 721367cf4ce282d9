#include "platform/value/NodeBlockCache.h"

namespace kalvo::platform {

void NodeBlockCache::retire() noexcept {
    for (std::size_t c = 0; c < free_.size(); ++c) {
        store_->giveSpare(c, free_[c]);
        free_[c] = nullptr;
    }
    // What is left of the current chunk stays unused.
    bump_ = bumpEnd_ = nullptr;
    retired_ = true;
}

void* NodeBlockCache::refill(std::size_t cls) {
    const std::size_t block = blockSize(cls);
    if (retired_) {
        if (auto* b = store_->takeOneSpare(cls)) return b;
        return store_->newChunk(block);
    }
    if (auto* list = store_->takeSpare(cls)) {
        free_[cls] = list->next;
        return list;
    }
    // What was left of the last chunk is too small to be worth tracking.
    bump_ = store_->newChunk(kChunkSize);
    bumpEnd_ = bump_ + kChunkSize;
    void* p = bump_;
    bump_ += block;
    return p;
}

}  // namespace kalvo::platform
