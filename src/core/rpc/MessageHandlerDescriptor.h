#pragma once

#include <memory>

#include "platform/value/Object.h"

namespace kalvo {

// The value of a handler map's entry: the function called with a message event for each
// message of the entry's type.
class MessageHandlerDescriptor : public Object {
public:
    MessageHandlerDescriptor() = default;
    explicit MessageHandlerDescriptor(std::shared_ptr<Function> fn) : handler(std::move(fn)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::shared_ptr<Function> handler;

    // The handler of a map entry: a descriptor's, or the "handler" member of a plain object.
    static std::shared_ptr<Function> handlerOf(const Value& entry);

    void unlink() override {
        handler.reset();
        Object::unlink();
    }
};

}  // namespace kalvo
