#pragma once

#include "core/rpc/channels/AMFChannelBase.h"

namespace kalvo {

// The AMF channel of broker addresses of the secured administration endpoint.
class SecureAdminAMFChannel : public AMFChannelBase {
public:
    using AMFChannelBase::AMFChannelBase;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
