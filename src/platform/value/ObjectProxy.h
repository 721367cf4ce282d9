#pragma once

#include "platform/value/IExternalizable.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

// Wraps one object so that changes to it can be observed. On the wire it is externalizable under
// "flex.messaging.io.ObjectProxy" and carries the wrapped object as its one value.
class ObjectProxy : public Object, public IExternalizable {
public:
    ObjectProxy() = default;
    explicit ObjectProxy(Value object) : object_(std::move(object)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    static constexpr std::string_view kAlias = "flex.messaging.io.ObjectProxy";

    const Value& object() const { return object_; }
    void setObject(Value v) { object_ = std::move(v); }

    void readExternal(IDataInput& input) override { object_ = input.readObject(); }
    void writeExternal(IDataOutput& output) const override { output.writeObject(object_); }
    void forEachOwnChild(const std::function<void(const Value&)>& visit) const override { visit(object_); }
    void unlink() override {
        object_ = Value();
        Object::unlink();
    }

private:
    Value object_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ObjectProxy;
}  // namespace kalvo
