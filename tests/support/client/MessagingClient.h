#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/rpc/MessagingManager.h"
#include "core/rpc/channels/AMFChannel.h"
#include "platform/remoting/ChannelSet.h"
#include "platform/remoting/RemoteObject.h"
#include "support/client/Clients.h"
#include "support/world/TestWorld.h"

namespace kalvo::testing {

// A client of a multi-client test with only a messaging manager, whose service lookup goes
// straight to the world's first listener.
struct MessagingClient : RunningClient {
    MessagingClient(const TestWorld& world, int32_t seed) : RunningClient(world, seed) {
        lookup = std::make_shared<platform::RemoteObject>(Text("ServiceRepository"));
        auto set = std::make_shared<platform::ChannelSet>();
        const std::string host = world.hosts().front();
        set->addChannel(
            std::make_shared<AMFChannel>(Text(host.substr(0, host.find('.'))), Text(world.brokerUrl(host))));
        lookup->setChannelSet(set);
        messaging = std::make_shared<MessagingManager>(lookup, nullptr);
    }
    ~MessagingClient() override {
        messaging.reset();
        lookup.reset();
    }

    platform::RemoteObjectPtr lookup;
    std::shared_ptr<MessagingManager> messaging;
};

}  // namespace kalvo::testing
