#include "core/rpc/channels/AMFSecureChannelBase.h"

#include "core/rpc/channels/ChannelConstruct.h"

namespace kalvo {

const ClassInfo& AMFSecureChannelBase::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.core.rpc.channels::AMFSecureChannelBase",
                                 .base = &AMFChannelBase::classInfoStatic(),
                                 .construct = &constructChannel<AMFSecureChannelBase>});
    return info;
}

}  // namespace kalvo
