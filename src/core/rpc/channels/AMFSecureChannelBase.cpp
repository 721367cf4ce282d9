#include "core/rpc/channels/AMFSecureChannelBase.h"

#include "core/rpc/channels/ChannelConstruct.h"

namespace kalvo {

// Class info written by hand: it is made from constructor arguments, which a declaration line does not state.
const ClassInfo& AMFSecureChannelBase::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.core.rpc.channels::AMFSecureChannelBase",
                                 .base = &AMFChannelBase::classInfoStatic(),
                                 .construct = &constructChannel<AMFSecureChannelBase>});
    return info;
}

}  // namespace kalvo
