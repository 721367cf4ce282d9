#pragma once

#include "core/rpc/channels/AMFChannelBase.h"

namespace kalvo {

// The AMF channel over HTTPS of the base variant of the remote-call manager.
class AMFSecureChannelBase : public AMFChannelBase {
public:
    using AMFChannelBase::AMFChannelBase;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
