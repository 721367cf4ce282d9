#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserDataEventTypes.h"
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
#include "platform/remoting/AbstractMessage.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingServiceRpc.h"

namespace kalvo::profile2test {

constexpr int32_t kOwnId = 1001;
constexpr int32_t kBobId = 1002;

// The stubs of the services a profile window calls, every call recorded by the client under test,
// and the messages sent to other users.
class Services : public testing::RecordingServiceRpc<ProfileService, GroupService, EmailService, AdminService>,
                 public Recording<IMessagingManager> {
public:
    using RecordingServiceRpc::RecordingServiceRpc;
    // One object answers for both interfaces: remote services are looked up through the first, and
    // messages to other users go through the second.
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IRPCManager::desc, &IMessagingManager::desc};
    }
    void sendToUser(int32_t recipient, std::shared_ptr<platform::AbstractMessage> message,
                    std::shared_ptr<IResponder>) override {
        // The message is kept with its recipient and the responder is dropped, so a sent message
        // never gets an answer here.
        sent.emplace_back(recipient, std::move(message));
    }
    std::vector<std::pair<int32_t, std::shared_ptr<platform::AbstractMessage>>> sent;
};

// The signed-on user: the real user data over a record the test holds, with rights that the test
// changes (raising the change event).
class Viewer : public UserData {
public:
    // The base class is initialised before the member, so it must get a copy of the pointer.
    // Moving it there would leave record_ empty and the body would fail on it.
    explicit Viewer(std::shared_ptr<ProtectedUserData> record) : UserData(record), record_(std::move(record)) {
        own->setProfileId(kOwnId);
        own->setName(Text("Ann"));
        own->setAge(30);
        // The blacklist is known, as after sign-on.
        own->setBlacklistedProfileIds(std::make_shared<ArrayCollection>());
        // The id is set on the record as well as on the profile, so that both ways of asking for
        // the user's id agree.
        record_->setProfileId(kOwnId);
        record_->setProfile(own);
    }
    bool hasPrivilege(Text privilege) override { return privileges.contains(privilege.str()); }
    // For a change while a window is open, since the event tells listeners about it. Writing to
    // privileges directly raises nothing and suits rights that are set before the window is
    // opened.
    void setRights(std::set<std::string> rights) {
        privileges = std::move(rights);
        dispatchEvent(std::make_shared<Event>(Text(UserDataEventTypes::PRIVILEGES_CHANGED)));
    }
    std::shared_ptr<MyProfileInfoImpl> own = std::make_shared<MyProfileInfoImpl>();
    std::set<std::string> privileges;

private:
    std::shared_ptr<ProtectedUserData> record_;
};

// A client under test with the real profile cache (records preset, look-ups recorded), the
// viewer, the recording shell, the recording world bus and the services; windows are opened as the
// controller opens them, with their model.
class ProfileWindowTest : public ::testing::Test {
protected:
    ProfileWindowTest() {
        // The cache needs the services and the stage, which exist by now as members. It is created
        // before the contexts because one of them is made from it.
        cache = ProfileHost::create(services, stage);
        client.context(contexts::RPCManager, services)
            .user(viewer)
            .context(contexts::ProfileManager, cache)
            .shell()
            .context(contexts::WorldBus, std::make_shared<testing::RecordingMember<IBus>>("Bus", log))
            .context(contexts::ProfileController);
        presetProfile(kOwnId, "Ann", 30);
        presetProfile(kBobId, "Bob", 30);
    }
    // Tests may close windows themselves, and a name is listed once for each opening, so a listed
    // window may already be gone. The check keeps such a name from being deleted twice.
    ~ProfileWindowTest() override {
        for (const auto& name : opened)
            if (client.facade().contextExists(name)) client.facade().deleteContext(name);
        cache.reset();
    }

    void presetProfile(int32_t id, const char* name, uint32_t age) {
        auto base = std::make_shared<BaseProfileInfo>();
        base->setProfileId(static_cast<uint32_t>(id));
        base->setName(Text(name));
        base->setAge(age);
        cache->updateBaseProfileInfo(base);
        // The viewer's own profile gets base data only. The full record is of the external kind,
        // meant for other users.
        if (id == kOwnId) return;
        auto full = std::make_shared<ExternalProfileInfo>();
        full->setProfileId(static_cast<uint32_t>(id));
        full->setName(Text(name));
        full->setAge(age);
        cache->updateExternalProfileInfo(full);
    }

    // Has to give the name under which the window code looks for its own context. Id 1002 gives
    // the OwnProfileWindow name followed by "1002", also for a profile that is not the viewer's.
    static Text windowName(int32_t id) { return Text(std::string(contexts::OwnProfileWindow) + std::to_string(id)); }

    std::shared_ptr<Profile2Mediator> open(int32_t id, std::shared_ptr<ProfileProxy2> model = nullptr) {
        if (!model) model = std::make_shared<ProfileProxy2>();
        // The model is completed before the context is created, because creation starts the
        // mediator, which may read it at once. A chat list that the caller has put in is kept, and
        // an empty one is made only when there is none.
        model->profileId = id;
        if (!model->chatMessages) model->chatMessages = std::make_shared<ArrayCollection>();
        auto mediator = std::make_shared<Profile2Mediator>();
        client.facade().createContext(windowName(id), Text(), {model}, {mediator});
        opened.push_back(windowName(id));
        // The caller shares ownership, so the mediator can still be inspected after its context
        // has been deleted.
        return mediator;
    }

    static std::vector<std::string> tabsOf(const Profile2Mediator& window) { return window.tabMediators(); }
    // Sends the selection through the view's event, the way a choice in the window arrives, and
    // not by calling the mediator.
    static void select(Profile2Mediator& window, Value tab) {
        window.view()->dispatchEvent(
            std::make_shared<KalvoVMDataEvent>(Text(ProfileWindowView::SELECT_ITEM), std::move(tab), true));
    }

    // Must stay the first member: log refers to the client's own pointer and services is built
    // from its recorder. Being first, it is also destroyed last.
    testing::ClientUnderTest client{5};
    const std::shared_ptr<CallLog>& log = client.log();
    std::shared_ptr<Services> services = std::make_shared<Services>(client.rpcRecorder());
    std::shared_ptr<Viewer> viewer = std::make_shared<Viewer>(std::make_shared<ProtectedUserData>());
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<ProfileHost> cache;
    std::vector<Text> opened;
};

}  // namespace kalvo::profile2test
