/*
 * Gives the call manager the client's own channel classes. The base class does the lookup and the
 * calls, and comes back to the two overrides for the channel type and the channel.
 */
#include "core/rpc/RPCManager.h"

#include "core/rpc/ChannelUtil.h"
#include "domain/Core.gen.h"

namespace kalvo {

std::shared_ptr<RPCManager> RPCManager::create(Text urls, std::shared_ptr<IUserData> userData,
                                               std::shared_ptr<GreyLoggingTarget> logTarget) {
    auto manager = std::make_shared<RPCManager>(std::move(urls), std::move(userData), std::move(logTarget));
    // A separate step after construction: startLookup binds weak callbacks to the manager, which
    // no shared_ptr owns while its constructor runs.
    manager->startLookup();
    return manager;
}

void RPCManager::setChannelInfoClientType(ChannelInfo& channelInfo, std::string_view url) {
    // The text "amf-https" may stand anywhere in the URL; without it the plain channel class is
    // named.
    channelInfo.setClientType(Text(url.find("amf-https") != std::string_view::npos
                                       ? "com.kalvo.core.rpc.channels.SecureAMFChannel"
                                       : "com.kalvo.core.rpc.channels.AMFChannel"));
}

std::shared_ptr<platform::Channel> RPCManager::createChannel(const Text& serverId, ChannelInfo& channelInfo,
                                                             platform::ChannelSet& channelSet, bool isMessaging,
                                                             const Text& destination) {
    return ChannelUtil::addChannelFromChannelInfo(serverId, channelInfo, channelSet, isMessaging, destination, false);
}

}  // namespace kalvo
