#pragma once

#include <functional>

#include "platform/value/Object.h"

namespace kalvo {

// For objects whose AMF3 form alone does not copy them faithfully. prepareCopy runs on the
// source before it is written (a room rebuilds its stored configuration from its live lists);
// completeCopy runs afterwards with the fresh copy (an object component copies its transient
// map onto it). copyValue deep-copies one value the same way.
class IDeepCopyHooks {
public:
    virtual ~IDeepCopyHooks() = default;
    virtual void prepareCopy() {}
    virtual void completeCopy(Object& copy, const std::function<Value(const Value&)>& copyValue) const {
        (void)copy;
        (void)copyValue;
    }
};

}  // namespace kalvo
