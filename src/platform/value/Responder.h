#pragma once

#include <functional>
#include <memory>

#include "platform/value/Object.h"

namespace kalvo::platform {

// A pair of result and fault callbacks: what every remote operation and pending-data wait takes.
// Interfaces are not objects themselves; an implementation is an Object too, so it can travel
// as a Value (convert with std::dynamic_pointer_cast).
class IResponder {
public:
    virtual ~IResponder() = default;
    virtual void result(const Value& data) = 0;
    virtual void fault(const Value& info) = 0;
};

// A responder made of two callbacks; either may be empty.
class Responder : public Object, public IResponder {
public:
    using Fn = std::function<void(const Value&)>;
    Responder(Fn onResult, Fn onFault) : onResult_(std::move(onResult)), onFault_(std::move(onFault)) {}
    // "mx.rpc::Responder"; made by name with (result function, fault function).
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void result(const Value& data) override {
        if (onResult_) onResult_(data);
    }
    void fault(const Value& info) override {
        if (onFault_) onFault_(info);
    }
    void unlink() override {
        onResult_ = nullptr;
        onFault_ = nullptr;
        Object::unlink();
    }

private:
    Fn onResult_;
    Fn onFault_;
};

inline std::shared_ptr<IResponder> makeResponder(Responder::Fn onResult, Responder::Fn onFault = nullptr) {
    return std::make_shared<Responder>(std::move(onResult), std::move(onFault));
}

}  // namespace kalvo::platform

namespace kalvo {
using platform::IResponder;
using platform::makeResponder;
using platform::Responder;
}  // namespace kalvo
