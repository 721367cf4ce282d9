#include "core/rpc/channels/KalvoRTMPChannel.h"

#include "core/rpc/channels/ChannelConstruct.h"

namespace kalvo {

// Class info written by hand: it is made from constructor arguments, which a declaration line does not state.
const ClassInfo& KalvoRTMPChannel::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.core.rpc.channels::KalvoRTMPChannel",
                                 .base = &platform::Channel::classInfoStatic(),
                                 .construct = &constructChannel<KalvoRTMPChannel>});
    return info;
}

}  // namespace kalvo
