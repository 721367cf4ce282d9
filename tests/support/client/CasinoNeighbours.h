#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/features/FeatureHost.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Messages.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/room/Avatars.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/value/Coerce.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo::testing {

// "com.kalvo::User" for the casino games: the signed-on user (a real user data over its record)
// and the user controller's balance operations, which work as the real ones do: a transient
// balance older than the last one applied changes nothing; manipulateBalance changes the stored
// balance and answers the change of the shown one; the pending deltas add up.
class CasinoUser : public LambdaMediator, public IUserHost::Unbuilt, public IUserController::Unbuilt {
public:
    CasinoUser(int32_t id, const char* name, int32_t balance)
        : LambdaMediator(Text("CasinoUser"), {&IUserHost::desc, &IUserController::desc}) {
        record->setProfileId(id);
        own->setName(Text(name));
        record->setProfile(own);
        record->setBalance(balance);
    }
    std::shared_ptr<IUserData> authUser() override { return user; }
    void updateTransientBalance(std::shared_ptr<TransientBalance> balance) override {
        if (!balance || lastTid > balance->tid()) return;
        lastTid = balance->tid();
        record->setBalance(balance->balance());
    }
    int32_t manipulateBalance(int32_t delta) override {
        const int32_t shown = record->balance();
        record->setBalance(std::max(0, record->storedBalance() + delta));
        return record->balance() - shown;
    }
    void addToPendingBalanceDelta(int32_t delta) override {
        record->setPendingBalanceDelta(record->pendingBalanceDelta() + delta);
    }
    void addToPendingDimesDelta(int32_t delta) override { own->setPendingDimesDelta(own->pendingDimesDelta() + delta); }
    Text getLastUpdateOnlineStateIsrn() override { return lastOnlineRoom; }
    int32_t shownBalance() const { return record->balance(); }

    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> own = std::make_shared<MyProfileInfoImpl>();
    double lastTid = 0;
    Text lastOnlineRoom;
};

// "com.kalvo.bus::World": the interests registered on it and the avatar's game mark.
class CasinoBus : public LambdaMediator, public IBus, public IRoomControllerImpl::Unbuilt {
public:
    CasinoBus() : LambdaMediator(Text("Bus"), {&IBus::desc, &IRoomControllerImpl::desc}) {}
    void registerInterest(Text operation, Text context, Value) override {
        interests[operation.str()].push_back(context.str());
        log.push_back("register " + operation.str());
    }
    void unregisterInterest(Text operation, Text context, Value) override {
        auto& list = interests[operation.str()];
        std::erase(list, context.str());
        log.push_back("unregister " + operation.str());
    }
    void setGameInfo(std::shared_ptr<IGameInfo> info) override {
        games.push_back(info ? info->title().str() : std::string("none"));
    }
    bool interested(const std::string& operation) const {
        auto it = interests.find(operation);
        return it != interests.end() && !it->second.empty();
    }

    std::map<std::string, std::vector<std::string>> interests;
    std::vector<std::string> log;
    std::vector<std::string> games;  // the titles given to setGameInfo, "none" for none
};

// "com.kalvo::RPCManager": the gaming service and each room's roulette service as stubs whose
// calls are recorded, and the messaging manager's handler maps and sent messages.
class CasinoRpc : public LambdaMediator, public IRPCManager::Unbuilt, public IMessagingManager::Unbuilt {
public:
    struct Sent {
        std::string roomId;
        std::string subtopic;
        std::shared_ptr<platform::AsyncMessage> message;
    };

    CasinoRpc() : LambdaMediator(Text("RPCManager"), {&IRPCManager::desc, &IMessagingManager::desc}) {
        gaming->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls));
    }
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        if (name == Text(GamingService::NAME)) return gaming;
        const std::string prefix = std::string(RouletteService::NAME) + "(";
        if (name.str().starts_with(prefix) && name.str().ends_with(")")) {
            auto stub = std::make_shared<RouletteService>();
            stub->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls));
            stub->setServiceIsrn(Text(name.str().substr(prefix.size(), name.str().size() - prefix.size() - 1)));
            roulettes.push_back(name.str());
            return stub;
        }
        return nullptr;
    }
    void addRoomHandlers(Text roomId, std::shared_ptr<Object> handlers) override {
        roomHandlers.push_back({roomId.isNull() ? std::string() : roomId.str(), handlers});
    }
    void removeRoomHandlers(Text, std::shared_ptr<Object> handlers) override {
        std::erase_if(roomHandlers, [&](const auto& entry) { return entry.second == handlers; });
    }
    void addUserHandlers(std::shared_ptr<Object> handlers, bool) override { userHandlers.push_back(handlers); }
    void removeUserHandlers(std::shared_ptr<Object> handlers, bool) override { std::erase(userHandlers, handlers); }
    void sendToRoom(Text roomId, Text subtopic, std::shared_ptr<platform::AbstractMessage> message,
                    std::shared_ptr<IResponder>) override {
        sent.push_back({roomId.str(), subtopic.str(), std::dynamic_pointer_cast<platform::AsyncMessage>(message)});
    }
    void receiveLocalUserMessage(std::shared_ptr<platform::AbstractMessage> message) override {
        delivered.push_back(message);
    }
    // The calls of one operation, in order.
    std::vector<RecordingRPCManager::Call> of(const std::string& operation) const {
        std::vector<RecordingRPCManager::Call> out;
        for (const auto& call : calls->calls)
            if (call.operation == operation) out.push_back(call);
        return out;
    }

    std::shared_ptr<RecordingRPCManager> calls = std::make_shared<RecordingRPCManager>();
    std::shared_ptr<GamingService> gaming = std::make_shared<GamingService>();
    std::vector<std::string> roulettes;
    std::vector<std::pair<std::string, std::shared_ptr<Object>>> roomHandlers;
    std::vector<std::shared_ptr<Object>> userHandlers;
    std::vector<Sent> sent;
    std::vector<std::shared_ptr<platform::AbstractMessage>> delivered;
};

// A casino game's unit case: a loop on a manual clock with the runtime's type bridges, on a
// desktop client ("mobile" off), and the neighbours every casino game talks to: the user 42
// "Smalla" with the coins given, the GUI, the world bus and the remote-call manager, whose
// contexts addNeighbours() makes.
class CasinoTest : public CoreTest {
protected:
    explicit CasinoTest(int32_t coins = 0) : user(std::make_shared<CasinoUser>(42, "Smalla", coins)) {
        EventLoop::install(runtime, loop);
        registerPlatformTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerServiceTypeBridges(TypeBridges::of(runtime));
        registerClientTypeBridges(TypeBridges::of(runtime));
        features::disable(features::mobile);
    }
    void addNeighbours() {
        facade->createContext(contexts::User, Text(), {}, {user});
        facade->createContext(contexts::GuiManager, Text(), {}, {gui});
        facade->createContext(contexts::WorldBus, Text(), {}, {bus});
        facade->createContext(contexts::RPCManager, Text(), {}, {rpc});
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 1);
    std::shared_ptr<CasinoUser> user;
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<RecordingMember<IGuiManager>> gui =
        std::make_shared<RecordingMember<IGuiManager>>("GuiManager", log);
    std::shared_ptr<CasinoBus> bus = std::make_shared<CasinoBus>();
    std::shared_ptr<CasinoRpc> rpc = std::make_shared<CasinoRpc>();
};

}  // namespace kalvo::testing
