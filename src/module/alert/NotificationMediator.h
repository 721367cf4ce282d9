#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/resources/TextRef.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"
#include "uikit/model/CounterTabConfig.h"

namespace kalvo {

class IBaseProfileInfo;
class IBubble;
class IControllerMediator;
class IUserData;
class MessagingData;
class NotificationEnvelope;
class NotificationPanel;
class NotificationService;
class ProfileService;
class ToolbarItemWithCounter;
class TabConfigCollection;

// The member "NotificationMediator" of "com.kalvo::Alert": the toolbar's notification entry with
// its unread counter and its help and friendship pictures, and the notification panel with its
// seven tabs (activity, messages, help, events, friendships, groups, traces; events from level 5,
// groups from level 20, activity with the feature "stream"). It opens the panel on the tab that
// has news, shows a hint 90 s after the session's sync in the first 10 sessions, fetches the
// room and profile visitors at most every 30 s, deletes entries for the panel, and puts the own
// activity stream into the panel's activity tab.
class NotificationMediator : public Mediator, public INotificationView, public INotificationHandler {
public:
    static constexpr std::string_view NAME = "NotificationMediator";
    static constexpr std::string_view OWN_STREAM_VIEW_CLASS = "com.kalvo.activity::ActivityOwnInstMediator";
    static constexpr int64_t HINT_DELAY_MS = 90000;
    static constexpr int32_t HINT_MAX_SESSIONS = 10;
    static constexpr int64_t TRACES_INTERVAL_MS = 30000;
    static constexpr int64_t COUNTER_RETRY_MS = 500;
    static constexpr int64_t VIP_RETRY_MS = 1000;
    static constexpr const char* TRACK_OPEN = "/Client/toolbar/message/Open";

    NotificationMediator();
    ~NotificationMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&INotificationView::desc, &INotificationHandler::desc};
    }
    void initialize() override;
    void dispose() override;

    void openNotificationView(int32_t tab) override;
    bool isPanelOpen() override;
    int32_t getOpenTabId() override;
    void syncMessages() override;

    // What tests look at.
    const std::shared_ptr<ToolbarItemWithCounter>& toolbarItem() const { return toolbarItem_; }
    const std::shared_ptr<NotificationPanel>& panel() const { return panel_; }
    // The tab's configuration once made, else null.
    CounterTabConfigPtr tabConfig(int32_t tabId) const;
    const std::shared_ptr<IBubble>& hintBubble() const { return hint_; }
    bool hintPending() const { return hintScheduled_; }
    const std::shared_ptr<IControllerMediator>& ownStreamView() const { return ownStreamView_; }

private:
    std::shared_ptr<IMyProfileInfo> ownProfile() const;
    int32_t ownProfileId() const;

    // Start and the tab list.
    void withOwnBaseProfile();
    void relabel();
    void baseProfileArrived(const std::shared_ptr<IBaseProfileInfo>& profile);
    void buildTabList();
    CounterTabConfigPtr makeTab(int32_t id, const texts::TextRef<0>& tip, const char* icon, bool counted);
    // The counter a tab shows: the model's unread count of its list, the stream's for the
    // activity tab.
    int32_t counterOf(int32_t tabId) const;
    void showTabCount(int32_t tabId);
    void countersChanged();
    void levelChanged();
    void sortPanelLists();

    // Sync: the launch parameter, the VIP flag, the stream binding and the hint.
    void setVipFlag();
    void retryVipFlag();
    void bindStream();
    void showHint();
    void hintClosed();
    void forgetHint();

    // The toolbar.
    void updateToolbarCounter();
    void counterRetryFired();
    void toolbarClicked();

    // Opening and closing.
    void open(bool automaticTab);
    int32_t automaticTab() const;
    void selectTab(int32_t tabId);
    void panelClosed(Event& e);
    // A notice of the panel's lists as the user reads it; null where it has no drawing.
    std::shared_ptr<platform::DisplayObject> drawNotice(const std::shared_ptr<NotificationEnvelope>& envelope);

    // Traces.
    void tracesRequested();
    void tracesArrived(const Value& answer);
    void tracesFailed();
    void blacklistChanged();
    std::shared_ptr<ArrayCollection> filteredTraces(const std::shared_ptr<ArrayCollection>& traces) const;

    // Entries.
    void readRequested(Event& e);
    void deleteMessageNotification(Event& e);
    void deleteMessageFromList(Event& e);
    void deleteHelpFromList(Event& e);
    void privateChatNotificationDeleted(const std::weak_ptr<NotificationEnvelope>& deleted);
    void dropFromList(const std::shared_ptr<NotificationEnvelope>& envelope, bool help);

    // The own stream view.
    void activityStreamCreated();

    std::shared_ptr<MessagingData> data_;
    std::shared_ptr<IUserData> user_;
    std::shared_ptr<ToolbarItemWithCounter> toolbarItem_;
    std::shared_ptr<NotificationPanel> panel_;
    std::map<int32_t, CounterTabConfigPtr> tabs_;
    // The tabs whose count follows its counter (bound once, when the tab is made).
    std::vector<int32_t> countedTabs_;
    std::shared_ptr<TabConfigCollection> tabList_;
    std::shared_ptr<IBaseProfileInfo> baseProfile_;
    bool streamBindingPending_ = false;
    bool streamBound_ = false;
    bool panelOpenedThisSession_ = false;
    bool hintScheduled_ = false;
    bool counterRetryScheduled_ = false;
    std::shared_ptr<IBubble> hint_;
    std::shared_ptr<ArrayCollection> tracesRoom_;
    std::shared_ptr<ArrayCollection> tracesProfile_;
    int32_t lastTracesResult_ = 0;
    bool tracesReceived_ = false;
    std::shared_ptr<IControllerMediator> ownStreamView_;

    PendingTimer hintTimer_;
    PendingTimer counterRetry_;
    PendingTimer vipRetry_;
    Subscription toolbarClick_;
    std::vector<Subscription> panelEvents_;
    Subscription dataChanges_;
    Subscription levelWatch_;
    Subscription unreadActivity_;
    Subscription blacklist_;
    Subscription hintClose_;
    Subscription localeChanges_;
};

}  // namespace kalvo
