#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/Privilege.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "domain/services/Services.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/inventory/Inventory.h"
#include "module/inventory/InventoryTypeBridges.h"
#include "module/inventory/LineItemImpl.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/logging/ServerLog.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"

namespace kalvo::inventorytest {

// "com.kalvo::RPCManager": the stubs it hands out and the calls made through it land in one
// recording manager, in order; what is sent to a room is kept beside them.
class Rpc : public ControllerMediator, public Recording<IRPCManager>, public IMessagingManager::Unbuilt {
public:
    explicit Rpc(std::shared_ptr<testing::RecordingRPCManager> calls) : calls_(std::move(calls)) {}
    Text getMediatorName() const override { return Text("RPCManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IRPCManager::desc, &IMessagingManager::desc};
    }
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        std::shared_ptr<KalvoService> service;
        if (name == "ShopService") service = std::make_shared<ShopService>();
        if (name == "RoomManagementService") service = std::make_shared<RoomManagementService>();
        if (service) service->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
        return service;
    }
    void callRemoteMethod(Text service, Text method, std::shared_ptr<IResponder> responder, Args args) override {
        calls_->callRemoteMethod(std::move(service), std::move(method), std::move(responder), args);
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

private:
    std::shared_ptr<testing::RecordingRPCManager> calls_;
};

using testing::RecordingMember;

// The inventory context with its member beside the signed-on user (profile 123, "Ann", in room
// 1-3100-0), a recording error manager, profile cache and world bus, and a remote side whose
// calls the test answers.
class InventoryTest : public testing::CoreTest {
protected:
    static constexpr int32_t kOwnId = 123;

    InventoryTest() {
        EventLoop::install(runtime, loop);
        DefaultClassMappings::registerDefaultClassMappings(runtime.classes());
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerServiceTypeBridges(TypeBridges::of(runtime));
        registerInventoryTypeBridges(TypeBridges::of(runtime));
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        profile->setName(Text("Ann"));
        record->setProfile(profile);
        record->setProfileId(kOwnId);
        record->setCurrentRoom(Text("1-3100-0"));
        facade->createContext(contexts::RPCManager, Text(), {}, {rpcMember});
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(contexts::User, Text(), {}, {host});
        facade->createContext(contexts::ErrorManager, Text(), {},
                              {std::make_shared<RecordingMember<IErrorManager>>("ErrorManager", log)});
        facade->createContext(contexts::ProfileManager, Text(), {},
                              {std::make_shared<RecordingMember<IProfileHost>>("ProfileHost", log)});
        facade->createContext(contexts::WorldBus, Text(), {},
                              {std::make_shared<RecordingMember<IWorldController>>("WorldBus", log)});
        inventory = std::make_shared<Inventory>();
        facade->createContext(contexts::Inventory, Text(), {}, {inventory});
    }

    IInventory::Stub stub() { return Contexts::get(contexts::Inventory)->as<IInventory>(); }

    static std::shared_ptr<IProduct> product(const char* sku, const char* type2 = "FURNITURE",
                                             const char* isUnique = nullptr) {
        auto p = std::make_shared<ProductImpl>();
        p->setSku(Text(sku));
        if (type2) p->setType2(std::make_shared<ProductType2>(Text(type2)));
        if (isUnique) {
            auto attributes = makeObject();
            attributes->set(Text("isUnique"), Value(Text(isUnique)));
            p->setAttributes(attributes);
        }
        return p;
    }
    std::shared_ptr<ILineItem> item(const char* sku, bool owned = false, int32_t id = 0,
                                    const char* type2 = "FURNITURE") {
        auto line = stub().packageLineItem(product(sku, type2));
        if (owned) {
            line->setInPossession(true);
            line->itemId()->setId(id);
        }
        return line;
    }
    static std::shared_ptr<ArrayCollection> collection(const std::vector<std::shared_ptr<ILineItem>>& items) {
        auto list = std::make_shared<ArrayCollection>();
        for (const auto& i : items) list->addItem(Value(std::dynamic_pointer_cast<Object>(i)));
        return list;
    }

    // What the caller of one purchase was answered, in order: "result sku:id ..." or "fault code".
    struct Caller {
        std::vector<std::string> answers;
        std::shared_ptr<IResponder> responder() {
            return makeResponder(
                [this](const Value& answer) {
                    std::string line = "result";
                    const Value result = resultOf(answer);
                    if (auto list = result.as<Array>())
                        for (const Value& v : list->items()) {
                            auto i = std::dynamic_pointer_cast<ILineItem>(v.asObject());
                            line += " " + i->product()->sku().str() + ":" + std::to_string(i->id());
                        }
                    answers.push_back(line);
                },
                [this](const Value& fault) {
                    auto event = fault.as<platform::FaultEvent>();
                    answers.push_back("fault " + (event && event->fault ? event->fault->faultCode.str() : ""));
                });
        }
    };

    // The calls sent so far of the destination, as "operation" lines.
    std::vector<std::string> sent(const std::string& destination = "ShopService") const {
        std::vector<std::string> out;
        for (const auto& c : rpc->calls)
            if (c.destination == destination) out.push_back(c.operation);
        return out;
    }
    testing::RecordingRPCManager::Call& call(const std::string& operation, std::size_t n = 0) {
        for (auto& c : rpc->calls)
            if (c.operation == operation && n-- == 0) return c;
        throw std::runtime_error("no call " + operation);
    }
    // The skus of the request list of the n-th "purchase" (the three-argument form).
    std::vector<std::string> requestedSkus(std::size_t n = 0) {
        std::vector<std::string> skus;
        for (const Value& v : call("purchase", n).args.at(1).as<Array>()->items())
            skus.push_back(v.as<LineItemPurchaseRequest>()->sku().str());
        return skus;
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
        call("purchase", n)
            .responder->result(Value(std::make_shared<platform::ResultEvent>(
                Value(std::static_pointer_cast<Object>(list)), nullptr, nullptr)));
    }
    static Value faultOf(const char* code) {
        return Value(std::make_shared<platform::FaultEvent>(std::make_shared<platform::Fault>(Text(code), Text(code)),
                                                            nullptr, nullptr));
    }

    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 7);
    std::shared_ptr<testing::RecordingRPCManager> rpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<Rpc> rpcMember = std::make_shared<Rpc>(rpc);
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    // Made once the standard aliases are in: it binds its line items over them.
    std::shared_ptr<Inventory> inventory;
};

}  // namespace kalvo::inventorytest
