#include "core/rpc/channels/KalvoRTMPChannel.h"

#include "core/rpc/channels/ChannelConstruct.h"

namespace kalvo {

const ClassInfo& KalvoRTMPChannel::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.core.rpc.channels::KalvoRTMPChannel",
                                 .base = &platform::Channel::classInfoStatic(),
                                 .construct = &constructChannel<KalvoRTMPChannel>});
    return info;
}

}  // namespace kalvo
