#pragma once

#include <cstdint>

#include "platform/value/Value.h"

namespace kalvo {

// Told by the help-delta controller when an object's help delta is stored anew.
class IHelpDeltaChangeListener {
public:
    virtual ~IHelpDeltaChangeListener() = default;
    virtual void setHelpDelta(int32_t delta, Text key) = 0;
};

}  // namespace kalvo
