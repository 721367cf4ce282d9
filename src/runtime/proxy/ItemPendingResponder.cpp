#include "runtime/proxy/ItemPendingResponder.h"

namespace kalvo {

ItemPendingResponder::ItemPendingResponder(const ObjectPtr& target, Callback callback, ValueList params)
    : target_(target), hasTarget_(target != nullptr), callback_(std::move(callback)), params_(std::move(params)) {}

void ItemPendingResponder::drop() {
    target_.reset();
    callback_ = nullptr;
    params_.clear();
}

void ItemPendingResponder::result(const Value&) {
    // Take everything first: the callback may throw the next pending error or release this one.
    ObjectPtr target = target_.lock();
    Callback callback = std::move(callback_);
    ValueList params = std::move(params_);
    const bool gone = hasTarget_ && !target;
    drop();
    if (callback && !gone) callback(target, params);
}

void ItemPendingResponder::fault(const Value&) {
    drop();
}

void ItemPendingResponder::unlink() {
    drop();
    Object::unlink();
}

}  // namespace kalvo
