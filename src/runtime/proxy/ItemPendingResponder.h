#pragma once

#include <functional>
#include <memory>

#include "platform/value/Responder.h"

namespace kalvo {

// Repeats a read once its pending data has arrived: on result it calls the callback on the
// target with the arguments bound at construction (the result itself is not passed on), then
// drops all three; on fault it drops them and calls nothing. One instance serves one wait.
// The target is held weakly: a reader that is gone by then is not called.
class ItemPendingResponder : public Object, public IResponder {
public:
    using Callback = std::function<void(const ObjectPtr& target, Args params)>;

    ItemPendingResponder(const ObjectPtr& target, Callback callback, ValueList params = {});

    void result(const Value& data) override;
    void fault(const Value& info) override;
    void unlink() override;

private:
    void drop();

    std::weak_ptr<Object> target_;
    bool hasTarget_;
    Callback callback_;
    ValueList params_;
};

}  // namespace kalvo
