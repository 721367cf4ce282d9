#pragma once

#include <memory>

namespace kalvo::platform {

// Weak pointers to an owner that no shared_ptr holds (a unique_ptr member, a runtime slot, a
// local): a callback that the owner hands to someone else captures get() instead of `this`, and
// does nothing once the owner, and this member with it, is gone. Locking never extends the
// owner's life; it only tells whether the owner is still there.
template <class T>
class WeakSelf {
public:
    explicit WeakSelf(T& owner) : anchor_(&owner, [](T*) {}) {}
    WeakSelf(const WeakSelf&) = delete;
    WeakSelf& operator=(const WeakSelf&) = delete;

    std::weak_ptr<T> get() const { return anchor_; }

private:
    std::shared_ptr<T> anchor_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::WeakSelf;
}  // namespace kalvo
