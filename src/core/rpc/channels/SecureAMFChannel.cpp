#include "core/rpc/channels/SecureAMFChannel.h"

#include "core/rpc/channels/ChannelConstruct.h"

namespace kalvo {

const ClassInfo& SecureAMFChannel::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.core.rpc.channels::SecureAMFChannel",
                                 .base = &AMFChannelBase::classInfoStatic(),
                                 .construct = &constructChannel<SecureAMFChannel>});
    return info;
}

}  // namespace kalvo
