#pragma once

#include "platform/remoting/Channel.h"

namespace kalvo {

// A channel of the streaming protocol. This client has no transport for it (it behaves as with
// "forcePoll"): the channel is made and listed, but never connects, so its channel set moves on.
class KalvoRTMPChannel : public platform::Channel {
public:
    KalvoRTMPChannel(Text id, Text uri) : Channel(std::move(id), std::move(uri)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool supportsTransport() const override { return false; }
    int32_t connectTimeout = 0;  // seconds
};

}  // namespace kalvo
