#include "core/rpc/channels/SecureAMFChannel.h"

#include "core/rpc/channels/ChannelConstruct.h"

namespace kalvo {

// Class info written by hand: it is made from constructor arguments, which a declaration line does not state.
const ClassInfo& SecureAMFChannel::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.core.rpc.channels::SecureAMFChannel",
                                 .base = &AMFChannelBase::classInfoStatic(),
                                 .construct = &constructChannel<SecureAMFChannel>});
    return info;
}

}  // namespace kalvo
