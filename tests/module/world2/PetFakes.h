/*
 * Replaces remote calls, the signed-on user and profile lookups in pet tests with objects that
 * work from memory. PetRpc hands out service stubs tied to itself and stores the calls and room
 * messages it receives without answering them, so a test replies through the stored responder when
 * it chooses. PetProfiles returns the profiles a test has put in its maps and throws
 * ItemPendingError for the others; arrive then delivers a compact profile to those waiting for it.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/profile/PetProfileData.h"
#include "core/profile/UserProfileData.h"
#include "domain/DomainTypeBridges.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/services/RoomService.gen.h"
#include "domain/services/Services.gen.h"
#include "module/world2/World2Fixture.h"
#include "module/world2/pathfinding/PathFindingTypeBridges.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ItemPendingError.h"

namespace kalvo::testing {

// "com.kalvo::RPCManager" for pet tests: room-bound stubs whose calls it records, and the room
// messages it is asked to send.
class PetRpc : public ControllerMediator, public IRPCManager::Unbuilt, public IMessagingManager::Unbuilt {
public:
    struct Call {
        std::string service;
        std::string method;
        std::vector<Value> args;
        // Kept so that the test can answer the call later with a result or a fault; nothing in
        // PetRpc calls it.
        std::shared_ptr<IResponder> responder;
    };
    struct Sent {
        std::string room;
        std::string subtopic;
        std::shared_ptr<platform::AsyncMessage> message;
    };

    Text getMediatorName() const override { return Text("PetRpc"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IRPCManager::desc, &IMessagingManager::desc};
    }
    void initialize() override {}
    void dispose() override {}

    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        const std::string full = name.str();
        const auto open = full.find('(');
        // For "RoomService(1-2)" open is 11, so the service is "RoomService" and the identifier
        // taken below is the 3 characters from index 12, "1-2". Without a parenthesis, find gives
        // npos and the whole name is the service. The closing parenthesis must be the last
        // character.
        const std::string service = full.substr(0, open);
        std::shared_ptr<KalvoService> stub;
        if (service == "RoomService") stub = std::make_shared<RoomService>();
        if (service == "EmailService") stub = std::make_shared<EmailService>();
        // Names other than the two above give null instead of a stub.
        if (!stub) return nullptr;
        // The stub gets a weak reference, so it does not keep this object alive. shared_from_this
        // needs PetRpc to be owned by a shared_ptr already.
        stub->setRPCManager(std::weak_ptr<IRPCManager>(std::dynamic_pointer_cast<IRPCManager>(shared_from_this())));
        if (open != std::string::npos) stub->setServiceIsrn(Text(full.substr(open + 1, full.size() - open - 2)));
        return stub;
    }
    void callRemoteMethod(Text service, Text method, std::shared_ptr<IResponder> responder, Args args) override {
        // Copies the arguments, so the record stays valid after the caller's own list is gone.
        calls.push_back({service.str(), method.str(), std::vector<Value>(args.begin(), args.end()), responder});
    }
    void callRemoteMethodUninterceptable(Text service, Text method, std::shared_ptr<IResponder> responder,
                                         Args args) override {
        // Recorded exactly like an ordinary call, so calls does not show which of the two entry
        // points was used.
        callRemoteMethod(std::move(service), std::move(method), std::move(responder), args);
    }
    void sendToRoom(Text room, Text subtopic, std::shared_ptr<platform::AbstractMessage> message,
                    std::shared_ptr<IResponder>) override {
        // The message is stored as null if it is not an AsyncMessage. The responder is dropped, so
        // a test cannot answer a room message through this record.
        sent.push_back({room.str(), subtopic.str(), std::dynamic_pointer_cast<platform::AsyncMessage>(message)});
    }

    // The recorded calls of one method, in order.
    std::vector<Call> of(const std::string& method) const {
        std::vector<Call> out;
        for (const auto& c : calls)
            if (c.method == method) out.push_back(c);
        return out;
    }

    std::vector<Call> calls;
    std::vector<Sent> sent;
};

// "com.kalvo::User": the signed-on user with an own profile, and the online-state reports.
class PetUser : public LambdaMediator, public IUserHost::Unbuilt, public IUserController::Unbuilt {
public:
    class Data : public FakeUserData {
    public:
        using FakeUserData::FakeUserData;
        std::shared_ptr<IMyProfileInfo> profile() override { return own; }
        // Exists from the start, so profile() gives an empty profile rather than null until a test
        // fills or replaces it.
        std::shared_ptr<MyProfileInfo> own = std::make_shared<MyProfileInfo>();
    };
    explicit PetUser(int32_t id)
        : LambdaMediator(Text("PetUser"), {&IUserHost::desc, &IUserController::desc}),
          data(std::make_shared<Data>(id)) {}
    std::shared_ptr<IUserData> authUser() override { return data; }
    void updateOnlineState() override { ++onlineUpdates; }

    std::shared_ptr<Data> data;
    int onlineUpdates = 0;
};

// "com.kalvo::ProfileManager": compact and full pet profiles by id (pending while absent from
// the maps and listed in pendingIds), and one user bundle per profile id.
class PetProfiles : public LambdaMediator, public IProfileHost::Unbuilt {
public:
    PetProfiles() : LambdaMediator(Text("PetProfiles"), {&IProfileHost::desc}) {}
    std::shared_ptr<BasePetProfile> getBasePetProfile(Text id, bool, bool) override {
        if (auto it = base.find(id.str()); it != base.end()) return it->second;
        // Each miss stores a fresh state under the id, and the error carries that same state, so
        // responders added to it by the caller are the ones arrive will call.
        auto state = std::make_shared<PendingState>();
        pending[id.str()] = state;
        throw ItemPendingError(state);
    }
    std::shared_ptr<PetProfile> getPetProfile(Text id, bool, bool) override {
        if (auto it = full.find(id.str()); it != full.end()) return it->second;
        // This state is not stored, so arrive does not answer it. A test that needs a full profile
        // puts it in the full map before the request.
        throw ItemPendingError(std::make_shared<PendingState>());
    }
    bool hasPetProfile(Text id) override { return full.count(id.str()) != 0; }
    std::shared_ptr<PetProfileData> getPetProfileData(Text id) override {
        // The first request creates the entry and later ones return the same object, so a change
        // made through one holder is seen by all the others.
        auto& d = petData[id.str()];
        if (!d) d = std::make_shared<PetProfileData>(id);
        return d;
    }
    std::shared_ptr<UserProfileData> getUserProfileData(int32_t id, std::shared_ptr<IContextFacade>) override {
        auto& d = userData[id];
        if (!d) d = std::make_shared<UserProfileData>(id);
        return d;
    }
    // Answers the pending fetch of a compact profile.
    void arrive(const std::string& id, std::shared_ptr<BasePetProfile> profile) {
        // Stored before the responders run, so one that asks for the profile again from its
        // callback finds it instead of throwing.
        base[id] = profile;
        // The local pointer keeps the responder list alive once the map entry is erased. If nobody
        // asked for this id, the lookup adds an empty entry, the erase removes it, and the profile
        // is merely stored.
        auto state = pending[id];
        pending.erase(id);
        if (state)
            for (const auto& r : state->responders) r->result(Value(std::static_pointer_cast<Object>(profile)));
    }

    std::map<std::string, std::shared_ptr<BasePetProfile>> base;
    std::map<std::string, std::shared_ptr<PetProfile>> full;
    std::map<std::string, std::shared_ptr<PendingState>> pending;
    std::map<std::string, std::shared_ptr<PetProfileData>> petData;
    std::map<int32_t, std::shared_ptr<UserProfileData>> userData;
};

// The types that cross the call interfaces of the pet tests.
inline void registerPetTestBridges(Runtime& runtime) {
    registerDomainTypeBridges(TypeBridges::of(runtime));
    registerCoreTypeBridges(TypeBridges::of(runtime));
    registerPathFindingTypeBridges(TypeBridges::of(runtime));
}

inline std::shared_ptr<BasePetProfile> basePetProfile(const std::string& id, const std::string& name, int32_t owner) {
    auto p = std::make_shared<BasePetProfile>();
    p->setProfileId(Text(id));
    p->setName(Text(name));
    p->setOwner(owner);
    return p;
}

}  // namespace kalvo::testing
