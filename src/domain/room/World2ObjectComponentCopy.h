#pragma once

#include <memory>

#include "domain/support/BaseInterfaces.h"
#include "runtime/proxy/IDeepCopyHooks.h"

namespace kalvo {

// An object component's per-facing map of the older form is client-only, so the wire copy drops
// it; a deep copy copies it on its own and sets it on the copy.
class World2ObjectComponentCopy : public IDefaultInitializer, public IValidateable, public IDeepCopyHooks {
public:
    virtual const std::shared_ptr<Object>& attitudeImplementations() const = 0;
    virtual void setAttitudeImplementations(std::shared_ptr<Object> value) = 0;

    void completeCopy(Object& copy, const std::function<Value(const Value&)>& copyValue) const override;
};

}  // namespace kalvo
