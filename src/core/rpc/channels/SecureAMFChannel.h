#pragma once

#include "core/rpc/channels/AMFChannelBase.h"

namespace kalvo {

// The AMF channel over HTTPS of the client that start-up creates.
class SecureAMFChannel : public AMFChannelBase {
public:
    using AMFChannelBase::AMFChannelBase;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
