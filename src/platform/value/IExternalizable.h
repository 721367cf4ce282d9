#pragma once

#include "platform/value/IDataInput.h"
#include "platform/value/IDataOutput.h"

namespace kalvo::platform {

// A class that writes its own wire form. The form carries no length, so a reader that does not
// know the class cannot skip it.
class IExternalizable {
public:
    virtual ~IExternalizable() = default;
    virtual void readExternal(IDataInput& input) = 0;
    virtual void writeExternal(IDataOutput& output) const = 0;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::IExternalizable;
}  // namespace kalvo
