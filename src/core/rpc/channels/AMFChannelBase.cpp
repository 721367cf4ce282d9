#include "core/rpc/channels/AMFChannelBase.h"

#include "core/rpc/channels/ChannelConstruct.h"

namespace kalvo {

// Class info written by hand: it is made from constructor arguments, which a declaration line does not state.
const ClassInfo& AMFChannelBase::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.core.rpc.channels::AMFChannelBase",
                                 .base = &platform::Channel::classInfoStatic(),
                                 .construct = &constructChannel<AMFChannelBase>});
    return info;
}

}  // namespace kalvo
