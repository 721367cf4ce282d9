#pragma once

#include "platform/value/Object.h"

namespace kalvo::platform {

// A typed list of objects. typeName is the element type as the wire names it (an alias or a
// qualified name, "" for untyped); elementClass is set when the list was made for a known class.
class VectorObject : public Object {
public:
    VectorObject() = default;
    explicit VectorObject(Text typeName, ValueList items = {}, bool fixed = false)
        : typeName_(std::move(typeName)), items_(std::move(items)), fixed_(fixed) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const Text& typeName() const { return typeName_; }
    void setTypeName(Text t) { typeName_ = std::move(t); }
    const ClassInfo* elementClass() const { return elementClass_; }
    void setElementClass(const ClassInfo* c) { elementClass_ = c; }
    ValueList& items() { return items_; }
    const ValueList& items() const { return items_; }
    std::size_t length() const { return items_.size(); }
    bool fixed() const { return fixed_; }
    void setFixed(bool f) { fixed_ = f; }

    void forEachOwnChild(const std::function<void(const Value&)>& visit) const override {
        for (const auto& v : items_) visit(v);
    }
    void unlink() override {
        items_.clear();
        Object::unlink();
    }

private:
    Text typeName_{""};
    const ClassInfo* elementClass_ = nullptr;
    ValueList items_;
    bool fixed_ = false;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::VectorObject;
}  // namespace kalvo
