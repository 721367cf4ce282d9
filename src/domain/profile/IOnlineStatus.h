#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

// Where a user is online: the room's id, null while offline.
class IOnlineStatus {
public:
    virtual uint32_t profileId() const = 0;
    virtual void setProfileId(uint32_t value) = 0;
    virtual const Text& isrn() const = 0;
    virtual void setIsrn(Text value) = 0;

protected:
    ~IOnlineStatus() = default;
};

}  // namespace kalvo
