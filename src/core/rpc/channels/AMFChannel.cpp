#include "core/rpc/channels/AMFChannel.h"

#include "core/rpc/channels/ChannelConstruct.h"

namespace kalvo {

// Class info written by hand: it is made from constructor arguments, which a declaration line does not state.
const ClassInfo& AMFChannel::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.core.rpc.channels::AMFChannel",
                                 .base = &AMFChannelBase::classInfoStatic(),
                                 .construct = &constructChannel<AMFChannel>});
    return info;
}

}  // namespace kalvo
