#pragma once

#include "platform/remoting/Channel.h"

namespace kalvo {

// The client's AMF channel over HTTP(S): the messaging client's channel, made by name from the
// client type a lookup names, with a fail-over that can be forced.
class AMFChannelBase : public platform::Channel {
public:
    AMFChannelBase(Text id, Text uri) : Channel(std::move(id), std::move(uri)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Moves the channel to its next fail-over address; the next message connects there.
    void forceFailOver() { failOverToNext(); }
};

}  // namespace kalvo
