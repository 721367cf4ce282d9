#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/user/UserHost.h"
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
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/UIComponent.h"
#include "platform/value/Coerce.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingRPCManager.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/toolbar/IToolBar.h"

namespace kalvo::worldservices {

// "com.kalvo::RPCManager": the client's own stubs of the world services, whose calls are recorded.
class RpcMember : public ControllerMediator, public IRPCManager::Unbuilt {
public:
    explicit RpcMember(std::shared_ptr<testing::RecordingRPCManager> calls) : calls_(std::move(calls)) {
        for (const auto& stub : stubs()) stub->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
    }
    Text getMediatorName() const override { return Text("RPCManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IRPCManager::desc}; }
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        for (const auto& stub : stubs())
            if (stub->serviceName() == name.view()) return stub;
        // A room's service: one stub per room, bound to it.
        constexpr std::string_view kRoom = "RoomService(";
        if (!name.view().starts_with(kRoom) || !name.view().ends_with(")")) return nullptr;
        auto& stub = rooms_[name.str()];
        if (!stub) {
            stub = std::make_shared<RoomService>();
            stub->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
            stub->setServiceIsrn(Text(name.view().substr(kRoom.size(), name.view().size() - kRoom.size() - 1)));
        }
        return stub;
    }

private:
    std::vector<std::shared_ptr<KalvoService>> stubs() const {
        return {profiles_, shop_, accounting_, resources_, email_, roomManagement_};
    }
    std::shared_ptr<testing::RecordingRPCManager> calls_;
    std::shared_ptr<ProfileService> profiles_ = std::make_shared<ProfileService>();
    std::shared_ptr<ShopService> shop_ = std::make_shared<ShopService>();
    std::shared_ptr<AccountingService> accounting_ = std::make_shared<AccountingService>();
    std::shared_ptr<ManageableResourceService> resources_ = std::make_shared<ManageableResourceService>();
    std::shared_ptr<EmailService> email_ = std::make_shared<EmailService>();
    std::shared_ptr<RoomManagementService> roomManagement_ = std::make_shared<RoomManagementService>();
    std::map<std::string, std::shared_ptr<RoomService>> rooms_;
};

// "com.kalvo::GuiManager": records the modal stack as "add <name>" and "remove <name>".
class ModalRecorder : public ControllerMediator, public IGuiManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("GuiManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool atBottom, bool, bool,
                        bool) override {
        auto* component = dynamic_cast<platform::UIComponent*>(dialog.get());
        log.push_back(std::string(atBottom ? "add at bottom " : "add ") + (component ? component->name().str() : "?"));
        shown.push_back(dialog);
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override {
        auto* component = dynamic_cast<platform::UIComponent*>(dialog.get());
        log.push_back("remove " + (component ? component->name().str() : std::string("?")));
        std::erase(shown, dialog);
    }
    std::shared_ptr<IToolBar> getToolbar() override { return nullptr; }

    std::vector<std::string> log;
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> shown;
};

// The signed-on user, with the fields the world services read.
class OwnUser : public IUserData::Unbuilt {
public:
    int32_t profileId() override { return 4711; }
    Text currentRoom() override { return room; }
    int32_t balance() override { return coins; }
    std::shared_ptr<IMyProfileInfo> profile() override { return own; }

    Text room{"1-3100-0"};
    int32_t coins = 0;
    std::shared_ptr<MyProfileInfoImpl> own = std::make_shared<MyProfileInfoImpl>();
};

// A runtime on a manual clock with the remote-call manager, the GUI manager and the user, for
// the world services' members.
class WorldServicesTest : public testing::CoreTest {
protected:
    WorldServicesTest() {
        EventLoop::install(runtime, loop);
        registerClientTypeBridges(TypeBridges::of(runtime));
        registerHappyHourTypeBridges(TypeBridges::of(runtime));
        auto base = std::make_shared<BaseProfileInfo>();
        base->setVipStatus(std::make_shared<VipStatus>(Text("NONE")));
        user->own->setBaseProfileInfo(base);
        facade->createContext(contexts::RPCManager, Text(), {}, {std::make_shared<RpcMember>(rpc)});
        facade->createContext(contexts::GuiManager, Text(), {}, {gui});
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(contexts::User, Text(), {}, {host});
    }

    // The calls of operation, in order.
    std::vector<testing::RecordingRPCManager::Call*> callsOf(const std::string& operation) {
        std::vector<testing::RecordingRPCManager::Call*> out;
        for (auto& call : rpc->calls)
            if (call.operation == operation) out.push_back(&call);
        return out;
    }
    static void answer(testing::RecordingRPCManager::Call& call, Value result) {
        call.responder->result(Value(std::make_shared<platform::ResultEvent>(std::move(result), nullptr, nullptr)));
    }
    static Value faultEvent(const std::string& code, const std::string& text = "refused") {
        return Value(std::make_shared<FaultEvent>(std::make_shared<Fault>(Text(code), Text(text)), nullptr, nullptr));
    }
    static void fail(testing::RecordingRPCManager::Call& call, const std::string& code) {
        call.responder->fault(faultEvent(code));
    }

    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 1);
    std::shared_ptr<testing::RecordingRPCManager> rpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<ModalRecorder> gui = std::make_shared<ModalRecorder>();
    std::shared_ptr<OwnUser> user = std::make_shared<OwnUser>();
};

}  // namespace kalvo::worldservices
