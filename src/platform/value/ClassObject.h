#pragma once

#include "platform/value/ClassInfo.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

// A class as a value: what a "class" argument carries (registerPrototype, typed lists).
class ClassObject : public Object {
public:
    explicit ClassObject(const ClassInfo& cls) : cls_(&cls) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const ClassInfo& describedClass() const { return *cls_; }
    Text toString() const override;

private:
    const ClassInfo* cls_;
};

inline Value classValue(const ClassInfo& cls) {
    return Value(std::make_shared<ClassObject>(cls));
}

}  // namespace kalvo::platform

namespace kalvo {
using platform::ClassObject;
using platform::classValue;
}  // namespace kalvo
