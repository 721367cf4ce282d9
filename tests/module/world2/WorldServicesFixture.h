/*
 * Test support for code that calls the world services: remote calls land in a recorder, and a test
 * answers them by hand. RpcMember hands out service stubs bound to that recorder, so a call made
 * by the client shows up in rpc->calls, where callsOf picks it out by operation and answer or fail
 * completes it. ModalRecorder and OwnUser stand in for the dialogs and the signed-on user. The
 * fixture's members build on each other in declaration order: client, then its recorder, then the
 * stubs.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "core/utils/TimeUtils.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/services/AccountingServices.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "domain/services/RoomService.gen.h"
#include "domain/services/Services.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/hlo/happyHour/HappyHourController.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/UIComponent.h"
#include "platform/value/Coerce.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingRPCManager.h"
#include "support/client/RecordingServiceRpc.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/toolbar/IToolBar.h"

namespace kalvo::worldservices {

// "com.kalvo::RPCManager": the client's own stubs of the world services, whose calls are recorded,
// and one stub per room for a room's service.
class RpcMember : public testing::RecordingServiceRpc<ProfileService, ShopService, AccountingService,
                                                      ManageableResourceService, EmailService, RoomManagementService> {
public:
    // The base is initialised before calls_, so it gets its copy of the pointer before the move
    // empties the parameter.
    explicit RpcMember(std::shared_ptr<testing::RecordingRPCManager> calls)
        : RecordingServiceRpc(calls), calls_(std::move(calls)) {}
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        // The base is asked first for its fixed services; a null answer from it lets the name be
        // tried as a room's service.
        if (auto stub = RecordingServiceRpc::getRemoteService(name)) return stub;
        constexpr std::string_view kRoom = "RoomService(";
        // Both ends must match, so "RoomService(" without its closing bracket gets no stub.
        if (!name.view().starts_with(kRoom) || !name.view().ends_with(")")) return nullptr;
        // Looking the name up adds an empty entry, which the block below fills; asking again for
        // the same room gives the same stub.
        auto& stub = rooms_[name.str()];
        if (!stub) {
            stub = std::make_shared<RoomService>();
            // The stub holds the recorder weakly; calls_ is what keeps it alive here.
            stub->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
            // Cuts out what stands between the brackets: "RoomService(1-3100-0)" has 21
            // characters, less 12 for the prefix and 1 for the bracket leaves the 8 of "1-3100-0".
            stub->setServiceIsrn(Text(name.view().substr(kRoom.size(), name.view().size() - kRoom.size() - 1)));
        }
        return stub;
    }

private:
    std::shared_ptr<testing::RecordingRPCManager> calls_;
    std::map<std::string, std::shared_ptr<RoomService>> rooms_;
};

// "com.kalvo::GuiManager": records the modal stack as "add <name>" and "remove <name>".
class ModalRecorder : public ControllerMediator, public Recording<IGuiManager> {
public:
    Text getMediatorName() const override { return Text("GuiManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    // The three unnamed flags leave no trace in the log; a dialog put at the bottom is logged as
    // "add at bottom <name>".
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool atBottom, bool, bool,
                        bool) override {
        // The cast gives null for a null dialog or one that is no UIComponent, and the log then
        // shows "?" for its name.
        auto* component = dynamic_cast<platform::UIComponent*>(dialog.get());
        log.push_back(std::string(atBottom ? "add at bottom " : "add ") + (component ? component->name().str() : "?"));
        shown.push_back(dialog);
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override {
        auto* component = dynamic_cast<platform::UIComponent*>(dialog.get());
        log.push_back("remove " + (component ? component->name().str() : std::string("?")));
        // Drops each entry for this dialog, so one added twice is gone after a single removal,
        // while the log keeps both additions. Removing a dialog that was not shown still logs a
        // line.
        std::erase(shown, dialog);
    }

    std::vector<std::string> log;
    // Holds the open dialogs strongly, so a test can act on one after its opener has let go of it.
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> shown;
};

// The signed-on user, with the fields the world services read.
class OwnUser : public Recording<IUserData> {
public:
    int32_t profileId() override { return 4711; }
    Text currentRoom() override { return room; }
    int32_t balance() override { return coins; }
    std::shared_ptr<IMyProfileInfo> profile() override { return own; }

    // Room and coins are plain fields behind the getters: a test changes them and the next read
    // sees the new value.
    Text room{"1-3100-0"};
    int32_t coins = 0;
    std::shared_ptr<MyProfileInfoImpl> own = std::make_shared<MyProfileInfoImpl>();
};

// A client under test with the remote-call manager, the GUI manager and the user, for the world
// services' members.
class WorldServicesTest : public ::testing::Test {
protected:
    WorldServicesTest() {
        // Done ahead of the contexts below, so the bridges are in place before the members join
        // the client.
        registerHappyHourTypeBridges(TypeBridges::of(client.runtime()));
        auto base = std::make_shared<BaseProfileInfo>();
        // The own profile gets a base profile with a VIP status, so code that reads through both
        // meets no null.
        base->setVipStatus(std::make_shared<VipStatus>(Text("NONE")));
        user->own->setBaseProfileInfo(base);
        client.context(contexts::RPCManager, services).shell(gui).user(user);
    }

    // The calls of operation, in order.
    std::vector<testing::RecordingRPCManager::Call*> callsOf(const std::string& operation) {
        // The pointers lead into rpc->calls itself, so answering one completes the recorded call
        // and not a copy.
        std::vector<testing::RecordingRPCManager::Call*> out;
        for (auto& call : rpc->calls)
            if (call.operation == operation) out.push_back(&call);
        return out;
    }
    static void answer(testing::RecordingRPCManager::Call& call, Value result) {
        testing::ClientUnderTest::answer(call, std::move(result));
    }
    // The code is what tells one fault from another; the text is a filler unless a test gives its
    // own.
    static Value faultEvent(const std::string& code, const std::string& text = "refused") {
        return Value(std::make_shared<FaultEvent>(std::make_shared<Fault>(Text(code), Text(text)), nullptr, nullptr));
    }
    static void fail(testing::RecordingRPCManager::Call& call, const std::string& code) {
        // Goes straight to the call's responder, so its fault handling starts inside this call.
        call.responder->fault(faultEvent(code));
    }

    testing::ClientUnderTest client;
    // Taken from the client, so client must stay declared above it, and services below it.
    std::shared_ptr<testing::RecordingRPCManager> rpc = client.rpcRecorder();
    std::shared_ptr<RpcMember> services = std::make_shared<RpcMember>(rpc);
    std::shared_ptr<ModalRecorder> gui = std::make_shared<ModalRecorder>();
    std::shared_ptr<OwnUser> user = std::make_shared<OwnUser>();
};

}  // namespace kalvo::worldservices
