#pragma once

#include "platform/value/Text.h"
#include "runtime/mvc/INotifier.h"

namespace kalvo {

// A data member: holds data of its context and never answers calls.
class IProxy : public virtual INotifier {
public:
    virtual Text getProxyName() const = 0;
    virtual void initialize() = 0;
    virtual void dispose() = 0;
};

}  // namespace kalvo
