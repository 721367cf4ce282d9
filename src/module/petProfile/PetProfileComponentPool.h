#pragma once

#include <deque>
#include <memory>

namespace kalvo {

class PetProfileWindow;

// Hands out pet windows: a waiting one (first in, first out) reset to the card, else a new one.
// The mediator never gives a window back, so every opened window is a new one. One per runtime.
class PetProfileComponentPool {
public:
    static PetProfileComponentPool& getInstance();

    std::shared_ptr<PetProfileWindow> getProfileFromPool();
    void returnProfileIntoPool(const std::shared_ptr<PetProfileWindow>& window);
    std::size_t size() const { return waiting_.size(); }

private:
    std::deque<std::shared_ptr<PetProfileWindow>> waiting_;
};

}  // namespace kalvo
