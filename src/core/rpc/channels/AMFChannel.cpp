#include "core/rpc/channels/AMFChannel.h"

#include "core/rpc/channels/ChannelConstruct.h"

namespace kalvo {

const ClassInfo& AMFChannel::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.core.rpc.channels::AMFChannel",
                                 .base = &AMFChannelBase::classInfoStatic(),
                                 .construct = &constructChannel<AMFChannel>});
    return info;
}

}  // namespace kalvo
