#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/remoting/Channel.h"
#include "platform/remoting/ChannelSet.h"

namespace kalvo {

class ChannelInfo;
class ServiceInfo;

// Which URIs of one server were put into one channel's fail-over list (or were its own URI).
struct ChannelUriMapping {
    std::weak_ptr<platform::Channel> channel;
    Text destination;
    std::vector<Text> uris;
};

// Turns the server infos of a lookup into channels: one channel per server with a fail-over list
// of every other endpoint of the service; records per server id which URIs went where, so a
// server that goes down for a while can be taken out of every list and put back. One instance
// per runtime; the operations are static and forward to it.
class ChannelUtil {
public:
    static ChannelUtil& getInstance();

    // Set at start-up when the launch parameter "forcePoll" is present: RTMP channels are left out.
    static bool forcePoll();
    static void setForcePoll(bool on);
    // Channels made so far, by every channel set; the first channel gets 1.
    static int count();

    static std::shared_ptr<platform::Channel> addChannelFromChannelInfo(const Text& serverId, ChannelInfo& channelInfo,
                                                                        platform::ChannelSet& channelSet,
                                                                        bool isMessaging, const Text& destination,
                                                                        bool baseClasses = false);
    // The channel of one server: made from its first channel info that gives a channel with a
    // transport, so that a server listing a streaming channel first is reached by polling. An RTMP
    // channel made on the way stays in its set (it never connects; the set moves on). Null when no
    // info gives one.
    static std::shared_ptr<platform::Channel> addServerChannel(
        const ServiceInfo& server, const std::function<std::shared_ptr<platform::Channel>(ChannelInfo&)>& create);
    static void addFailOversFromServiceInfos(platform::Channel& channel,
                                             const std::vector<std::shared_ptr<ServiceInfo>>& serviceInfos,
                                             std::size_t index, bool isMessaging, const Text& destination);
    static void removeServer(const Text& serverId);
    static void addServer(const Text& serverId);

    // The class a client type names, after the package and base-class rules.
    static std::string channelClassName(std::string_view clientType, bool baseClasses);
    static void associateServerAndChannel(const Text& serverId, const std::shared_ptr<platform::Channel>& channel,
                                          const Text& uri, const Text& destination);
    const std::map<std::string, std::vector<ChannelUriMapping>>& channelsByServer() const { return channelsByServer_; }

private:
    bool forcePoll_ = false;
    int count_ = 0;
    std::map<std::string, std::vector<ChannelUriMapping>> channelsByServer_;
};

}  // namespace kalvo
