#pragma once

#include "platform/value/ClassInfo.h"
#include "platform/value/Value.h"

namespace kalvo {

// Implemented by references to repository resources. The reference walk collects an object when
// its class is exactly resourceReferenceClass() (a subclass with a class record of its own is
// walked like any other object), and can tell it which object holds it.
class IResourceReference {
public:
    virtual ~IResourceReference() = default;
    virtual const ClassInfo& resourceReferenceClass() const = 0;
    virtual void setReferenceParent(const Value& parent) = 0;
};

}  // namespace kalvo
