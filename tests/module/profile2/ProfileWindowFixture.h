#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserDataEventTypes.h"
#include "core/user/UserHost.h"
#include "core/user/ViewPort.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/Services.gen.h"
#include "module/profile2/controller/Profile2Mediator.h"
#include "module/profile2/model/ProfileProxy2.h"
#include "module/profile2/view/ProfileWindowView.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/AbstractMessage.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/controls/MinimizedItem.h"

namespace kalvo::profile2test {

constexpr int32_t kOwnId = 1001;
constexpr int32_t kBobId = 1002;

// The stubs of the services a profile window calls, every call recorded, and the messages sent to
// other users.
class Services : public ControllerMediator, public IRPCManager::Unbuilt, public IMessagingManager::Unbuilt {
public:
    explicit Services(std::shared_ptr<testing::RecordingRPCManager> calls) : calls_(std::move(calls)) {}
    Text getMediatorName() const override { return Text("RPCManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IRPCManager::desc, &IMessagingManager::desc};
    }
    void sendToUser(int32_t recipient, std::shared_ptr<platform::AbstractMessage> message,
                    std::shared_ptr<IResponder>) override {
        sent.emplace_back(recipient, std::move(message));
    }
    std::vector<std::pair<int32_t, std::shared_ptr<platform::AbstractMessage>>> sent;
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        std::shared_ptr<KalvoService> stub;
        const std::string n = name.str();
        if (n == "ProfileService") stub = std::make_shared<ProfileService>();
        if (n == "GroupService") stub = std::make_shared<GroupService>();
        if (n == "EmailService") stub = std::make_shared<EmailService>();
        if (n == "AdminService") stub = std::make_shared<AdminService>();
        if (stub) stub->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
        return stub;
    }

private:
    std::shared_ptr<testing::RecordingRPCManager> calls_;
};

// The signed-on user: the real user data over a record the test holds, with rights that the test
// changes (raising the change event).
class Viewer : public UserData {
public:
    explicit Viewer(std::shared_ptr<ProtectedUserData> record) : UserData(record), record_(std::move(record)) {
        own->setProfileId(kOwnId);
        own->setName(Text("Ann"));
        own->setAge(30);
        // The blacklist is known, as after sign-on.
        own->setBlacklistedProfileIds(std::make_shared<ArrayCollection>());
        record_->setProfileId(kOwnId);
        record_->setProfile(own);
    }
    bool hasPrivilege(Text privilege) override { return privileges.contains(privilege.str()); }
    void setRights(std::set<std::string> rights) {
        privileges = std::move(rights);
        dispatchEvent(std::make_shared<Event>(Text(UserDataEventTypes::PRIVILEGES_CHANGED)));
    }
    std::shared_ptr<MyProfileInfoImpl> own = std::make_shared<MyProfileInfoImpl>();
    std::set<std::string> privileges;

private:
    std::shared_ptr<ProtectedUserData> record_;
};

// The screen: windows and the minimise bar as two containers, so shown and minimised are what a
// user would see; the other calls are recorded.
class Screen : public ControllerMediator, public IGuiManager::Unbuilt {
public:
    explicit Screen(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    Text getMediatorName() const override { return Text("GuiManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    void addWindow(std::shared_ptr<KalvoWindow> w, bool) override { windows->addChild(w); }
    void removeWindow(std::shared_ptr<KalvoWindow> w, bool) override {
        if (w->parent()) windows->removeChild(w);
    }
    void bringWindowToFront(std::shared_ptr<KalvoWindow>) override { record("bringWindowToFront"); }
    void moveWindowIfCloseButtonHidden(std::shared_ptr<KalvoWindow>) override {}
    void minimizeToMinimizeBar(std::shared_ptr<KalvoWindow> w, std::shared_ptr<MinimizedItem> item) override {
        windows->removeChild(w);
        bar->addChild(item);
    }
    void maximizeToWindow(std::shared_ptr<KalvoWindow> w, std::shared_ptr<MinimizedItem> item) override {
        bar->removeChild(item);
        windows->addChild(w);
    }
    void removeMinimizedItem(std::shared_ptr<MinimizedItem> item) override {
        if (item->parent()) bar->removeChild(item);
    }
    void addWindowLocalModalDialog(std::shared_ptr<platform::IFlexDisplayObject>,
                                   std::shared_ptr<platform::IFlexDisplayObject>, Text style) override {
        record("addWindowLocalModalDialog " + style.str());
    }
    void removeWindowLocalModalDialog(std::shared_ptr<platform::IFlexDisplayObject>,
                                      std::shared_ptr<platform::IFlexDisplayObject>) override {
        record("removeWindowLocalModalDialog");
    }
    double stageWidth() override { return 1000; }
    double stageHeight() override { return 700; }

    std::shared_ptr<platform::VBox> windows = std::make_shared<platform::VBox>();
    std::shared_ptr<platform::VBox> bar = std::make_shared<platform::VBox>();

private:
    void record(const std::string& line) { log_->append(line); }
    std::shared_ptr<CallLog> log_;
};

// A client runtime with the real profile cache (records preset, look-ups recorded), the viewer,
// the screen, the recording world bus and the services; windows are opened as the controller
// opens them, with their model.
class ProfileWindowTest : public testing::CoreTest {
protected:
    ProfileWindowTest() {
        EventLoop::install(runtime, loop);
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerClientTypeBridges(TypeBridges::of(runtime));
        facade->createContext(contexts::RPCManager, Text(), {}, {services});
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(viewer);
        facade->createContext(contexts::User, Text(), {}, {host});
        cache = ProfileHost::create(services, stage);
        facade->createContext(contexts::ProfileManager, Text(), {}, {cache});
        facade->createContext(contexts::GuiManager, Text(), {}, {screen});
        facade->createContext(contexts::WorldBus, Text(), {},
                              {std::make_shared<testing::RecordingMember<IBus>>("Bus", log)});
        facade->createContext(contexts::ProfileController);
        presetProfile(kOwnId, "Ann", 30);
        presetProfile(kBobId, "Bob", 30);
    }
    ~ProfileWindowTest() override {
        for (const auto& name : opened)
            if (facade->contextExists(name)) facade->deleteContext(name);
        cache.reset();
    }

    void presetProfile(int32_t id, const char* name, uint32_t age) {
        auto base = std::make_shared<BaseProfileInfo>();
        base->setProfileId(static_cast<uint32_t>(id));
        base->setName(Text(name));
        base->setAge(age);
        cache->updateBaseProfileInfo(base);
        if (id == kOwnId) return;
        auto full = std::make_shared<ExternalProfileInfo>();
        full->setProfileId(static_cast<uint32_t>(id));
        full->setName(Text(name));
        full->setAge(age);
        cache->updateExternalProfileInfo(full);
    }

    static Text windowName(int32_t id) { return Text(std::string(contexts::OwnProfileWindow) + std::to_string(id)); }

    std::shared_ptr<Profile2Mediator> open(int32_t id, std::shared_ptr<ProfileProxy2> model = nullptr) {
        if (!model) model = std::make_shared<ProfileProxy2>();
        model->profileId = id;
        if (!model->chatMessages) model->chatMessages = std::make_shared<ArrayCollection>();
        auto mediator = std::make_shared<Profile2Mediator>();
        facade->createContext(windowName(id), Text(), {model}, {mediator});
        opened.push_back(windowName(id));
        return mediator;
    }

    static std::vector<std::string> tabsOf(const Profile2Mediator& window) { return window.tabMediators(); }
    static void select(Profile2Mediator& window, Value tab) {
        window.view()->dispatchEvent(
            std::make_shared<KalvoVMDataEvent>(Text(ProfileWindowView::SELECT_ITEM), std::move(tab), true));
    }

    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 5);
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<testing::RecordingRPCManager> rpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<Services> services = std::make_shared<Services>(rpc);
    std::shared_ptr<Viewer> viewer = std::make_shared<Viewer>(std::make_shared<ProtectedUserData>());
    std::shared_ptr<Screen> screen = std::make_shared<Screen>(log);
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<ProfileHost> cache;
    std::vector<Text> opened;
};

}  // namespace kalvo::profile2test
