#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/user/UserData.h"
#include "domain/Shared.gen.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationTarget.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "module/alert/AlertContainerV2.h"
#include "module/alert/AlertTypeBridges.h"
#include "module/alert/AlertsMediator.h"
#include "module/alert/MessagingData.h"
#include "module/alert/NotificationMediator.h"
#include "module/alert/NotificationPanel.h"
#include "module/alert/TestAlerts.h"
#include "module/guimanager/controller/BubbleManager.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"
#include "support/ui/GuiManagerFixture.h"
#include "uikit/view/toolbar/ToolbarItemWithCounter.h"

namespace kalvo::testing {

using Entries = std::vector<std::string>;

// The signed-on user 7 with an own profile; hasProfileData as the test sets it.
class PanelUser : public Recording<IUserData> {
public:
    PanelUser() {
        own->setProfileId(7);
        own->setSessionCount(3);
        own->setBlacklistedProfileIds(std::make_shared<ArrayCollection>());
    }
    int32_t profileId() override { return 7; }
    Text name() override { return Text("Al"); }
    int32_t currentDomain() override { return 1; }
    bool hasProfileData() override { return profileThere; }
    std::shared_ptr<IMyProfileInfo> profile() override { return profileThere ? own : nullptr; }
    std::shared_ptr<MyProfileInfoImpl> own = std::make_shared<MyProfileInfoImpl>();
    bool profileThere = true;
};

// The profile cache: the own compact profile, or pending until the test lets it arrive.
class ProfileCache : public ControllerMediator, public Recording<IProfileHost> {
public:
    Text getMediatorName() const override { return Text("ProfileHost"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IProfileHost::desc}; }
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t id, bool, bool) override {
        if (pending) {
            auto state = std::make_shared<platform::PendingState>();
            waits.push_back(state);
            throw ItemPendingError(state);
        }
        return id == 7 ? own : nullptr;
    }
    std::shared_ptr<BaseProfileInfo> own = std::make_shared<BaseProfileInfo>();
    bool pending = false;
    std::vector<std::shared_ptr<platform::PendingState>> waits;
};

template <class I>
using Member = testing::RecordingMember<I>;

// The real GUI and bubble managers on an 800 x 600 stage, the signed-on user 7, a profile
// cache, recorded remote calls, analytics and activity controller, and "com.kalvo::Alert" with
// the notification lists, a recording post office and the panel's mediator.
class NotificationPanelTest : public GuiManagerTest {
protected:
    // The shell once, then a fresh "com.kalvo::Alert" for a user of that level, with the feature
    // "stream" on or off, and with the alert stack if asked.
    void startPanel(int32_t level = 1, bool stream = true, bool withStack = false) {
        if (!gui) {
            start();
            client.user(user)
                .context(contexts::BubbleManager, std::make_shared<BubbleManager>())
                .context(contexts::ProfileManager, cache)
                .rpc<ProfileService, NotificationService>()
                .context(contexts::Analytics, std::make_shared<Member<IAnalytics>>("Analytics", calls));
        }
        if (Contexts::has(contexts::Alert)) client.facade().deleteContext(Text(contexts::Alert));
        if (stream) {
            features::enable(features::stream);
        } else {
            features::disable(features::stream);
        }
        cache->own->setProfileId(7);
        cache->own->setLevel(level);
        calls->clear();
        rpc->calls.clear();
        data = std::make_shared<MessagingData>();
        postOffice = std::make_shared<AlertingPostOffice>();
        mediator = std::make_shared<NotificationMediator>();
        std::vector<std::shared_ptr<IControllerMediator>> members{
            postOffice, std::make_shared<Member<IActivityController>>("ActivityController", calls), mediator};
        // The alert stack, whose alerts cross the post office's call interface.
        if (withStack) {
            registerAlertTypeBridges(TypeBridges::of(ui.runtime()));
            alerts = std::make_shared<AlertsMediator>();
            members.push_back(alerts);
        }
        client.facade().createContext(Text(contexts::Alert), Text(), {data}, members);
        ui.runFrames(1);
    }
    std::shared_ptr<CallProxy> alert() { return Contexts::get(contexts::Alert); }
    NotificationPanel& panel() { return *mediator->panel(); }
    // The ids of the panel's tabs in order.
    std::vector<int32_t> tabIds() {
        std::vector<int32_t> ids;
        if (auto tabs = panel().tabConfigs())
            for (std::size_t i = 0; i < tabs->length(); ++i) ids.push_back(tabs->tabAt(i)->id);
        return ids;
    }
    // An unread envelope in the list of the tab, counted as the post office counts it.
    std::shared_ptr<NotificationEnvelope> unread(const std::shared_ptr<ArrayCollection>& list, const char* key) {
        auto e = std::make_shared<NotificationEnvelope>();
        e->setKey(Text(key));
        e->setTimestamp(ui.loop().wallTimeMs());
        list->addItem(Value(std::static_pointer_cast<Object>(e)));
        return e;
    }
    // The calls sent to the remote services, "Service.operation args...".
    Entries remoteCalls() const {
        Entries out;
        for (const auto& c : rpc->calls) {
            std::string line = c.destination + "." + c.operation;
            for (const auto& a : c.args) line += " " + coerceText(a).str();
            out.push_back(line);
        }
        return out;
    }
    void answer(std::size_t call, Value result) {
        rpc->calls.at(call).responder->result(Value(std::make_shared<ResultEvent>(result, nullptr, nullptr)));
    }
    void fail(std::size_t call) { rpc->calls.at(call).responder->fault(Value()); }

    std::shared_ptr<PanelUser> user = std::make_shared<PanelUser>();
    std::shared_ptr<ProfileCache> cache = std::make_shared<ProfileCache>();
    RecordingRPCManager* rpc = &client.rpcCalls();
    std::shared_ptr<CallLog> calls = std::make_shared<CallLog>();
    // The launch parameters are the test's.
    MapParameters* parameters = &client.parameters();
    std::shared_ptr<AlertingPostOffice> postOffice;
    std::shared_ptr<AlertsMediator> alerts;
    std::shared_ptr<MessagingData> data;
    std::shared_ptr<NotificationMediator> mediator;
};

}  // namespace kalvo::testing
