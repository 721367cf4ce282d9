#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Groups.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/ShopService.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "support/client/CoreTest.h"
#include "support/client/RPCTestFixture.h"
#include "support/client/RecordingRPCManager.h"
#include "support/client/RecordingServiceRpc.h"

namespace kalvo::testing {

// The signed-on user 7, whose own profile carries a group membership.
class GroupsUser : public rpctest::FakeUserData {
public:
    GroupsUser() : FakeUserData(7, Text("Al")) { own->setGroupMemberInfo(membership); }
    std::shared_ptr<IMyProfileInfo> profile() override { return own; }
    int32_t balance() override { return coins; }
    int32_t coins = 1000;
    std::shared_ptr<MyProfileInfoImpl> own = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<MyGroupMemberInfo> membership = std::make_shared<MyGroupMemberInfo>();
};

class GroupsUserHost : public ControllerMediator, public Recording<IUserHost> {
public:
    explicit GroupsUserHost(std::shared_ptr<IUserData> user) : user_(std::move(user)) {}
    Text getMediatorName() const override { return Text("UserHost"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserHost::desc}; }
    std::shared_ptr<IUserData> authUser() override { return user_; }

private:
    std::shared_ptr<IUserData> user_;
};

// A client runtime on a manual clock with the signed-on user and a remote-call manager that
// records the calls of the group, shop and profile services.
class GroupsTest : public CoreTest {
protected:
    GroupsTest() {
        EventLoop::install(runtime, loop);
        registerPlatformTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerServiceTypeBridges(TypeBridges::of(runtime));
        facade->createContext(Text("com.kalvo::RPCManager"), Text(), {},
                              {std::make_shared<RecordingServiceRpc<GroupService, ShopService, ProfileService>>(rpc)});
        facade->createContext(Text("com.kalvo::User"), Text(), {}, {std::make_shared<GroupsUserHost>(user)});
    }

    std::vector<std::string> operations() const {
        std::vector<std::string> out;
        for (const auto& call : rpc->calls) out.push_back(call.operation);
        return out;
    }
    void answer(std::size_t index, Value result) {
        rpc->calls.at(index).responder->result(
            Value(std::make_shared<ResultEvent>(std::move(result), nullptr, nullptr)));
    }
    void fail(std::size_t index, const char* code = "Server.Error") {
        auto fault = std::make_shared<FaultEvent>(std::make_shared<Fault>(Text(code), Text("no")), nullptr, nullptr);
        rpc->calls.at(index).responder->fault(Value(fault));
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 1);
    std::shared_ptr<RecordingRPCManager> rpc = std::make_shared<RecordingRPCManager>();
    std::shared_ptr<GroupsUser> user = std::make_shared<GroupsUser>();
};

template <class E>
std::shared_ptr<E> enumOf(const char* value) {
    return std::make_shared<E>(Text(value));
}

}  // namespace kalvo::testing
