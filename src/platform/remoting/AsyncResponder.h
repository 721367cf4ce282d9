#pragma once

#include <functional>

#include "platform/value/Responder.h"

namespace kalvo::platform {

// A responder that hands its token back to each callback: the "responder with a token".
// Made by name with (result function, fault function, token).
class AsyncResponder : public Object, public IResponder {
public:
    using Fn = std::function<void(const Value& data, const Value& token)>;
    AsyncResponder(Fn onResult, Fn onFault, Value token = {})
        : onResult_(std::move(onResult)), onFault_(std::move(onFault)), token_(std::move(token)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& token() const { return token_; }
    void result(const Value& data) override {
        if (onResult_) onResult_(data, token_);
    }
    void fault(const Value& info) override {
        if (onFault_) onFault_(info, token_);
    }
    void unlink() override {
        onResult_ = nullptr;
        onFault_ = nullptr;
        token_ = Value();
        Object::unlink();
    }

private:
    Fn onResult_;
    Fn onFault_;
    Value token_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::AsyncResponder;
}  // namespace kalvo
