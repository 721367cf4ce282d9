#pragma once

#include <functional>

#include "platform/value/Responder.h"

namespace kalvo {

// A responder for calls whose answer nobody needs: it stops the immediate propagation of the
// answer's event and does nothing else; a fault callback given to it replaces that for faults.
class FireAndForgetResponder : public Object, public IResponder {
public:
    using Fn = std::function<void(const Value&)>;
    explicit FireAndForgetResponder(Fn onFault = nullptr) : onFault_(std::move(onFault)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void result(const Value& data) override;
    void fault(const Value& info) override;
    void unlink() override {
        onFault_ = nullptr;
        Object::unlink();
    }

private:
    Fn onFault_;
};

}  // namespace kalvo
