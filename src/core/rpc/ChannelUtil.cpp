/*
 * Creates remoting channels from server descriptions and keeps their failover lists in step as
 * servers go and come back. addChannelFromChannelInfo makes one channel, addServerChannel picks
 * the first usable one of a server, and addFailOversFromServiceInfos gives a channel its
 * alternative URIs. For channels that are not messaging channels, the table channelsByServer_
 * records which URIs belong to which server. removeServer and addServer read that table to take a
 * server's URIs out of the lists and to put them back.
 */
#include "core/rpc/ChannelUtil.h"

#include <algorithm>

#include "core/rpc/KalvoSecurityUtil.h"
#include "core/rpc/channels/AMFChannel.h"
#include "core/rpc/channels/AMFChannelBase.h"
#include "core/rpc/channels/AMFSecureChannelBase.h"
#include "core/rpc/channels/KalvoRTMPChannel.h"
#include "core/rpc/channels/SecureAMFChannel.h"
#include "core/rpc/channels/SecureAdminAMFChannel.h"
#include "domain/Core.gen.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

namespace {

constexpr std::string_view kStandardPackage = "mx.messaging.channels.";
constexpr std::string_view kClientPackage = "com.kalvo.core.rpc.channels.";

const IKalvoLogger& log() {
    static const auto logger = LogUtil::getLogger("com.kalvo.core.rpc::ChannelUtil");
    return *logger;
}

void replaceFirst(std::string& s, std::string_view what, std::string_view with) {
    auto at = s.find(what);
    if (at != std::string::npos) s.replace(at, what.size(), with);
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// "a.b.C" names the class "a.b::C" in the registry.
std::string registryName(const std::string& dotted) {
    auto dot = dotted.rfind('.');
    return dot == std::string::npos ? dotted : dotted.substr(0, dot) + "::" + dotted.substr(dot + 1);
}

// Items that are not a ChannelInfo are dropped, so a position in the result can differ from the
// position in the source list.
std::vector<std::shared_ptr<ChannelInfo>> channelInfosOf(const ServiceInfo& info) {
    std::vector<std::shared_ptr<ChannelInfo>> out;
    if (!info.channelInfos()) return out;
    for (const Value& v : info.channelInfos()->items())
        if (auto c = v.as<ChannelInfo>()) out.push_back(std::move(c));
    return out;
}

}  // namespace

ChannelUtil& ChannelUtil::getInstance() {
    return Runtime::current().lazy<ChannelUtil>([] {
        // The channel classes are made by the names lookups give: register them with the runtime.
        auto& classes = Runtime::current().classes();
        for (const ClassInfo* c : {&AMFChannelBase::classInfoStatic(), &AMFChannel::classInfoStatic(),
                                   &SecureAMFChannel::classInfoStatic(), &AMFSecureChannelBase::classInfoStatic(),
                                   &SecureAdminAMFChannel::classInfoStatic(), &KalvoRTMPChannel::classInfoStatic()})
            classes.registerClass(*c);
        return std::make_shared<ChannelUtil>();
    });
}

bool ChannelUtil::forcePoll() {
    return getInstance().forcePoll_;
}
void ChannelUtil::setForcePoll(bool on) {
    getInstance().forcePoll_ = on;
}
int ChannelUtil::count() {
    return getInstance().count_;
}

// Maps a standard channel class to the client's own class of the same name:
// "mx.messaging.channels.AMFChannel" becomes "com.kalvo.core.rpc.channels.AMFChannel", and with
// baseClasses "com.kalvo.core.rpc.channels.AMFChannelBase". Names from other packages keep their
// package unless the secure case below replaces them.
std::string ChannelUtil::channelClassName(std::string_view clientType, bool baseClasses) {
    std::string name(clientType);
    if (name.compare(0, kStandardPackage.size(), kStandardPackage) == 0)
        name = std::string(kClientPackage) + name.substr(kStandardPackage.size());
    if (baseClasses) {
        // The leading dot matters: "SecureAMFChannel" also ends in "AMFChannel", but its base
        // class has a differently built name and needs the second branch.
        if (endsWith(name, ".AMFChannel"))
            name += "Base";
        else if (endsWith(name, ".SecureAMFChannel"))
            name = std::string(kClientPackage) + "AMFSecureChannelBase";
    }
    return name;
}

std::shared_ptr<platform::Channel> ChannelUtil::addChannelFromChannelInfo(const Text& serverId,
                                                                          ChannelInfo& channelInfo,
                                                                          platform::ChannelSet& channelSet,
                                                                          bool isMessaging, const Text& destination,
                                                                          bool baseClasses) {
    // Must come before the class lookup, since making the instance is what registers the channel
    // classes.
    auto& self = getInstance();
    const std::string className = channelClassName(channelInfo.clientType().view(), baseClasses);
    std::string uri = channelInfo.uri().str();
    replaceFirst(uri, ":80/", "/");
    replaceFirst(uri, ":443/", "/");
    channelInfo.setUri(Text(uri));
    KalvoSecurityUtil::getInstance().checkURLPolicy(uri);

    const ClassInfo* cls = Runtime::current().classes().findClass(registryName(className));
    // The class name comes from the description, so a registered class that is not a Channel is
    // refused before anything is created.
    if (!cls || !cls->isSubclassOf(platform::Channel::classInfoStatic()))
        throw Error(Text("channel class " + className + " is not available"));
    // The counter keeps ids distinct for the same destination: going from 4 to 5 with destination
    // "chat" gives "remoteObject_5_chat".
    const Text id("remoteObject_" + std::to_string(++self.count_) + "_" + destination.str());
    const Value args[] = {Value(id), Value(Text(uri))};
    auto channel = std::dynamic_pointer_cast<platform::Channel>(cls->create(Args(args, 2)));
    if (!channel) throw Error(Text("channel class " + className + " made no channel"));
    if (auto rtmp = std::dynamic_pointer_cast<KalvoRTMPChannel>(channel)) {
        rtmp->connectTimeout = 5;
        // The channel is dropped before it joins the set or the table. A null result from its
        // create function makes addServerChannel try the next entry.
        if (self.forcePoll_) return nullptr;
    }
    channelSet.addChannel(channel);
    if (!isMessaging) associateServerAndChannel(serverId, channel, Text(uri), destination);
    return channel;
}

std::shared_ptr<platform::Channel> ChannelUtil::addServerChannel(
    const ServiceInfo& server, const std::function<std::shared_ptr<platform::Channel>(ChannelInfo&)>& create) {
    const auto& list = server.channelInfos();
    if (!list) return nullptr;
    // List order is the order of preference. An exception from create ends the search instead of
    // moving on to the next entry.
    for (const Value& item : list->items()) {
        auto channelInfo = item.as<ChannelInfo>();
        if (!channelInfo) continue;
        auto channel = create(*channelInfo);
        if (channel && channel->supportsTransport()) return channel;
    }
    return nullptr;
}

void ChannelUtil::addFailOversFromServiceInfos(platform::Channel& channel,
                                               const std::vector<std::shared_ptr<ServiceInfo>>& serviceInfos,
                                               std::size_t index, bool isMessaging, const Text& destination) {
    std::vector<Text> uris;
    // The channel must already be owned by a shared pointer, because the table refers to it weakly
    // through this one.
    auto self = std::static_pointer_cast<platform::Channel>(channel.shared_from_this());
    auto take = [&](const ServiceInfo& info, ChannelInfo& ci) {
        std::string uri = ci.uri().str();
        replaceFirst(uri, ":80/", "/");
        KalvoSecurityUtil::getInstance().checkURLPolicy(uri);
        uris.emplace_back(uri);
        if (!isMessaging) associateServerAndChannel(info.serverUuid(), self, Text(uri), destination);
    };
    // The chosen server's other URIs come first, then those of the remaining servers in order.
    // With servers A (a0, a1) and B (b0, b1), index 0 and a channel on a0, the list becomes a1,
    // b0, b1, a0.
    if (index < serviceInfos.size() && serviceInfos[index]) {
        auto own = channelInfosOf(*serviceInfos[index]);
        for (std::size_t i = 1; i < own.size(); ++i) take(*serviceInfos[index], *own[i]);
    }
    for (std::size_t k = 0; k < serviceInfos.size(); ++k) {
        if (k == index || !serviceInfos[k]) continue;
        for (auto& ci : channelInfosOf(*serviceInfos[k])) take(*serviceInfos[k], *ci);
    }
    // The channel's current URI goes last unless it is already listed. This also guarantees a
    // non-empty list, which front() below relies on.
    if (std::find(uris.begin(), uris.end(), channel.uri()) == uris.end()) uris.push_back(channel.uri());
    if (uris.size() < 2 && !isMessaging && uris.front().view().find("testing") == std::string_view::npos)
        log().debug("failoverUris<2 && !isMessaging");
    channel.setFailoverURIs(std::move(uris));
}

void ChannelUtil::associateServerAndChannel(const Text& serverId, const std::shared_ptr<platform::Channel>& channel,
                                            const Text& uri, const Text& destination) {
    // These three checks only log; the association is recorded regardless.
    if (uri.view().find("polling") != std::string_view::npos) log().debug("messaging channels should not be added");
    if (destination.view().find("userMessaging") != std::string_view::npos ||
        destination.view().find("UserMessaging") != std::string_view::npos)
        log().debug("user messaging channels should not be added");
    if (destination.view().find('(') != std::string_view::npos)
        log().debug("channels for room related services should not be added");
    auto& mappings = getInstance().channelsByServer_[serverId.str()];
    // Each server has one mapping per channel, which keeps the destination of its first
    // association and gathers further URIs.
    auto it = std::find_if(mappings.begin(), mappings.end(),
                           [&](const ChannelUriMapping& m) { return m.channel.lock() == channel; });
    if (it == mappings.end()) {
        mappings.push_back({channel, destination, {}});
        // push_back may reallocate the vector, so the iterator is taken anew.
        it = mappings.end() - 1;
    }
    if (std::find(it->uris.begin(), it->uris.end(), uri) == it->uris.end()) it->uris.push_back(uri);
}

// Takes the server's URIs out of each live channel's failover list. The table entry itself stays,
// because addServer needs it to restore them.
void ChannelUtil::removeServer(const Text& serverId) {
    auto& all = getInstance().channelsByServer_;
    auto found = all.find(serverId.str());
    if (found == all.end()) return;
    for (auto& mapping : found->second) {
        auto channel = mapping.channel.lock();
        if (!channel) continue;
        auto list = channel->failoverURIs();
        for (const Text& uri : mapping.uris) {
            auto at = std::find(list.begin(), list.end(), uri);
            if (at != list.end()) list.erase(at);
        }
        // Worked out before the failover list is replaced: only a channel whose endpoint is one of
        // the removed URIs has to move, while others just lose the alternatives.
        const bool inUse =
            std::find(mapping.uris.begin(), mapping.uris.end(), channel->endpoint()) != mapping.uris.end();
        channel->setFailoverURIs(list);
        if (list.empty()) log().debug("no failovers left");
        if (!inUse) continue;
        if (auto amf = std::dynamic_pointer_cast<AMFChannelBase>(channel))
            amf->forceFailOver();
        else
            log().debug("no failover because {0} is not AMFChannel", {Value(channel->id())});
    }
}

// Restored URIs are appended, so a returning server ranks last: a, b, c becomes b, c after
// removing a, and b, c, a after adding it again. A channel that moved elsewhere is not switched
// back here.
void ChannelUtil::addServer(const Text& serverId) {
    auto& all = getInstance().channelsByServer_;
    auto found = all.find(serverId.str());
    if (found == all.end()) return;
    for (auto& mapping : found->second) {
        auto channel = mapping.channel.lock();
        if (!channel) continue;
        auto list = channel->failoverURIs();
        // URIs still present are skipped, so a repeated call adds no duplicates.
        for (const Text& uri : mapping.uris)
            if (std::find(list.begin(), list.end(), uri) == list.end()) list.push_back(uri);
        channel->setFailoverURIs(list);
    }
}

}  // namespace kalvo
