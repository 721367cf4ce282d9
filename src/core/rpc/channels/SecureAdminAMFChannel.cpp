#include "core/rpc/channels/SecureAdminAMFChannel.h"

#include "core/rpc/channels/ChannelConstruct.h"

namespace kalvo {

const ClassInfo& SecureAdminAMFChannel::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.core.rpc.channels::SecureAdminAMFChannel",
                                 .base = &AMFChannelBase::classInfoStatic(),
                                 .construct = &constructChannel<SecureAdminAMFChannel>});
    return info;
}

}  // namespace kalvo
