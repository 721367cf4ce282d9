#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/services/RoomManagementService.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/inventory/Inventory.h"
#include "module/inventory/InventoryTypeBridges.h"
#include "platform/remoting/AbstractMessage.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingServiceRpc.h"

namespace kalvo::shopstest {

using testing::RecordingMember;

// "com.kalvo::RPCManager" as the shops reach it: the shop and room-management stubs, whose calls
// the client under test records for the test to answer, and what is sent to a room.
class ShopRpc : public testing::RecordingServiceRpc<ShopService, RoomManagementService>,
                public Recording<IMessagingManager> {
public:
    using RecordingServiceRpc::RecordingServiceRpc;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IRPCManager::desc, &IMessagingManager::desc};
    }
    struct Sent {
        std::string room, subtopic;
        std::shared_ptr<platform::AbstractMessage> message;
    };
    void sendToRoom(Text room, Text subtopic, std::shared_ptr<platform::AbstractMessage> message,
                    std::shared_ptr<IResponder>) override {
        sent.push_back({room.str(), subtopic.str(), std::move(message)});
    }
    std::vector<Sent> sent;
};

// The signed-on user 123 and the inventory with its purchase pipeline, as every shop reaches
// them, beside a recording error manager, on a client under test whose remote side the test
// answers. Each fixture adds the neighbours its shop talks to, then starts the inventory.
class ShopClientTest : public ::testing::Test {
protected:
    static constexpr int32_t kOwnId = 123;

    ShopClientTest() {
        DefaultClassMappings::registerDefaultClassMappings(client.runtime().classes());
        registerInventoryTypeBridges(TypeBridges::of(client.runtime()));
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        record->setProfile(profile);
        record->setProfileId(kOwnId);
        client.context(contexts::RPCManager, rpcMember)
            .user(user)
            .context(contexts::ErrorManager, std::make_shared<RecordingMember<IErrorManager>>("ErrorManager", log));
    }

    // The inventory, made once the standard aliases are in: it binds its line items over them.
    void startInventory() {
        inventory = std::make_shared<Inventory>();
        client.context(contexts::Inventory, inventory);
    }

    ContextManager& manager() { return client.facade().getContextManager(); }

    static Value result(Value v) {
        return Value(std::make_shared<platform::ResultEvent>(std::move(v), nullptr, nullptr));
    }
    static Value faultOf(const char* code) {
        return Value(std::make_shared<platform::FaultEvent>(std::make_shared<platform::Fault>(Text(code), Text(code)),
                                                            nullptr, nullptr));
    }
    // The calls sent so far to the destination, by operation.
    std::vector<std::string> sent(const std::string& destination = "ShopService") const {
        std::vector<std::string> out;
        for (const auto& c : client.rpcCalls().calls)
            if (c.destination == destination) out.push_back(c.operation);
        return out;
    }
    std::size_t sentCount(const std::string& operation) const { return client.count(operation); }
    // The n-th call of the operation.
    testing::RecordingRPCManager::Call& call(const std::string& operation, std::size_t n = 0) {
        for (auto& c : client.rpcCalls().calls)
            if (c.operation == operation && n-- == 0) return c;
        throw std::runtime_error("no call " + operation);
    }
    // The server's answer to the n-th purchase: one response per id; an id of 0 is a response
    // without a key.
    void answerPurchase(std::size_t n, const std::vector<int32_t>& ids) {
        auto list = makeArray();
        for (int32_t id : ids) {
            auto response = std::make_shared<LineItemPurchaseResponse>();
            if (id != 0) {
                auto key = std::make_shared<LineItemId>();
                key->setTag(Text("room"));
                key->setId(id);
                response->setLineItemId(key);
            }
            list->push(Value(std::static_pointer_cast<Object>(response)));
        }
        call("purchase", n).responder->result(result(Value(std::static_pointer_cast<Object>(list))));
    }

    testing::ClientUnderTest client{7};
    std::shared_ptr<CallLog> log = client.log();
    std::shared_ptr<ShopRpc> rpcMember = std::make_shared<ShopRpc>(client.rpcRecorder());
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<Inventory> inventory;
};

}  // namespace kalvo::shopstest
