/*
 * Narrows the general call manager to the client's own channels by overriding two hooks, the
 * channel type name and the channel creation; lookup, session gate, calls and faults stay with the
 * base.
 */
#pragma once

#include "core/rpc/RPCManagerBase.h"

namespace kalvo {

// The remote-call manager start-up creates: its channels are the client's own AMF channels.
class RPCManager : public RPCManagerBase {
public:
    using RPCManagerBase::RPCManagerBase;
    // Hides the base's create, so that the object built is an RPCManager and its overrides apply
    // from the first lookup on.
    static std::shared_ptr<RPCManager> create(Text urls, std::shared_ptr<IUserData> userData,
                                              std::shared_ptr<GreyLoggingTarget> logTarget);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text toString() override { return Text("object RPCManager"); }

protected:
    void setChannelInfoClientType(ChannelInfo& channelInfo, std::string_view url) override;
    std::shared_ptr<platform::Channel> createChannel(const Text& serverId, ChannelInfo& channelInfo,
                                                     platform::ChannelSet& channelSet, bool isMessaging,
                                                     const Text& destination) override;
};

}  // namespace kalvo
