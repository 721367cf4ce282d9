/*
 * Runs the notification panel and its toolbar button. initialize builds both, listens to the panel
 * and asks for the own base profile, which then decides by level which tabs appear. Counter
 * changes in MessagingData come back through countersChanged to the tabs and the button. What the
 * user does in the panel goes the other way, as events that are passed on to the post office, to a
 * remote service or straight to a list. The profile may still be missing during the start, so
 * several steps repeat themselves by timer or event until it is there.
 */
#include "module/alert/NotificationMediator.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "core/user/UserData.h"
#include "core/utils/UserUtil.h"
#include "domain/Shared.gen.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationTarget.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/support/WireEventSource.h"
#include "module/alert/Alert.texts.h"
#include "module/alert/AlertEvent.h"
#include "module/alert/MessagingData.h"
#include "module/alert/NotificationPanel.h"
#include "module/alert/providers/AlertProviders.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"
#include "platform/log/Swallow.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Texts.gen.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/model/TabConfigCollection.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/images/MarkgroupAssets.h"
#include "uikit/view/toolbar/ToolbarItemWithCounter.h"
#include "uikit/view/toolbar/ToolbarSlotPosition.h"

namespace kalvo {

namespace {

// From this level on buildTabList stops listening for level changes. It must not lie below a gate
// used there, or a user between the two would miss the tab when it unlocks.
constexpr int32_t kHighestGate = 20;

Value icon(std::string_view name) {
    // The general icons are searched before the toolbar icons, and an id that neither knows gives
    // an empty value.
    const ClassInfo* info = MarkgroupAssets::instance().iconByID(name);
    if (!info) info = MarkgroupAssets::instance().toolbarIconByID(name);
    return info ? Value(std::make_shared<ClassObject>(*info)) : Value();
}

int32_t levelOf(const IBaseProfileInfo& profile) {
    // A negative level counts as 0.
    return std::max(0, profile.level());
}

// The tabs in the panel's order: id, tool tip (its key names the tab), icon and the counter of the
// model they show.
struct TabSpec {
    int32_t id;
    texts::TextRef<0> tip;
    const char* icon;
    bool counted;  // by a counter of the model (the activity tab's is bound with the stream)
};

// buildTabList walks the rows in order, so they set the order of the tabs. The activity row is
// marked uncounted because bindStream starts its counting once the own profile is there.
constexpr TabSpec kTabs[] = {
    {NotificationTabIds::ACTIVITY_TAB, texts::alert::StreamTabTitle, "IconMegaphone24x24", false},
    {NotificationTabIds::MESSAGE_TAB, texts::alert::notification_messagesTabTooltip, "NotificationIcon", true},
    {NotificationTabIds::HELP_TAB, texts::alert::notification_helpTabTooltip, "IconHelpNeededInRoom", true},
    {NotificationTabIds::EVENT_TAB, texts::alert::notification_eventsTabTooltip, "EventIcon", true},
    {NotificationTabIds::FRIENDSHIP_TAB, texts::alert::notification_friendshipsTabTooltip, "FriendshipIcon", true},
    {NotificationTabIds::GROUP_TAB, texts::alert::notification_groupsTabTooltip, "GroupFeature_Icon_24x24", true},
    {NotificationTabIds::TRACES_TAB, texts::alert::notification_tracesTabTooltip, "BuddyIcon", false},
};

// The launch parameter "showNotifications" and the tab each value opens.
constexpr std::pair<std::string_view, int32_t> kLaunchTabs[] = {
    {"Activity", NotificationTabIds::ACTIVITY_TAB},
    {"Messaging", NotificationTabIds::MESSAGE_TAB},
    {"Help", NotificationTabIds::HELP_TAB},
    {"Events", NotificationTabIds::EVENT_TAB},
    {"Friendships", NotificationTabIds::FRIENDSHIP_TAB},
};

bool contains(const std::shared_ptr<ArrayCollection>& list, int32_t id) {
    // A missing list contains nobody, so without a blacklist no trace is filtered out.
    if (!list) return false;
    const Value value(id);
    return std::any_of(list->items().begin(), list->items().end(),
                       [&](const Value& v) { return strictEquals(v, value); });
}

}  // namespace

NotificationMediator::NotificationMediator() = default;
NotificationMediator::~NotificationMediator() = default;

std::shared_ptr<IMyProfileInfo> NotificationMediator::ownProfile() const {
    // Null covers both nobody signed on and a profile not loaded yet; updateToolbarCounter answers
    // it with a retry.
    if (!user_ || !user_->hasProfileData()) return nullptr;
    return user_->profile();
}

int32_t NotificationMediator::ownProfileId() const {
    return user_ ? user_->profileId() : 0;
}

CounterTabConfigPtr NotificationMediator::tabConfig(int32_t tabId) const {
    // Null stands for a tab not made so far, for instance one the level still hides.
    auto it = tabs_.find(tabId);
    return it == tabs_.end() ? nullptr : it->second;
}

// --- start

void NotificationMediator::initialize() {
    auto context = facade();
    if (context) data_ = std::dynamic_pointer_cast<MessagingData>(context->retrieveProxy(Text(MessagingData::NAME)));

    // The order of the two icons matters: updateToolbarCounter switches help by index 0 and
    // friendship by index 1.
    toolbarItem_ = std::make_shared<ToolbarItemWithCounter>(
        std::vector<Value>{icon("IconHelpNeededInRoom"), icon("FriendshipIcon")});
    toolbarItem_->setToolbarIcon(icon("ToolbarIconNotification"));
    toolbarItem_->slot = ToolbarSlotPosition::NOTIFICATIONS;
    toolbarItem_->setAutomationName(Text("toolbarNotifications"));
    toolbarItem_->setLabel(texts::alert::notification_toolbarLabel());
    // The label follows a change of language.
    localeChanges_ =
        texts::resources().addEventListener(Text(ResourceManager::CHANGE), weakly(&NotificationMediator::relabel));
    toolbarClick_ =
        toolbarItem_->addEventListener(Text(MouseEvent::CLICK), weakly(&NotificationMediator::toolbarClicked));
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addToolbarItem(toolbarItem_);

    panel_ = std::make_shared<NotificationPanel>();
    viewComponent_ = Value(panel_);
    const auto listen = [&](const char* type, std::function<void(Event&)> handler) {
        // Keeping the subscriptions together lets dispose detach the panel's handlers in one step.
        panelEvents_.push_back(panel_->addEventListener(Text(type), std::move(handler)));
    };
    listen("close", weakly(&NotificationMediator::panelClosed));
    listen(AlertEvent::DELETE_MESSAGE_NOTIFICATION_ALERT, weakly(&NotificationMediator::deleteMessageNotification));
    listen(AlertEvent::DELETE_MESSAGE_FROM_LIST, weakly(&NotificationMediator::deleteMessageFromList));
    listen(AlertEvent::DELETE_HELP_NOTIFICATION_FROM_LIST, weakly(&NotificationMediator::deleteHelpFromList));
    listen(AlertEvent::READ_NOTIFICATION, weakly(&NotificationMediator::readRequested));
    listen(NotificationPanel::GET_TRACES, weakly(&NotificationMediator::tracesRequested));
    listen(NotificationPanel::ACTIVITY_STREAM_CREATED, weakly(&NotificationMediator::activityStreamCreated));

    // Sorted before the panel gets the data, so it first sees the lists in their final order.
    sortPanelLists();
    panel_->setAlertProxy(data_);
    panel_->setNoticeDrawer(weakly(&NotificationMediator::drawNotice));
    if (data_) {
        dataChanges_ = data_->dispatcher()->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                                             weakly(&NotificationMediator::countersChanged));
    }

    // The user comes before the base profile, whose loading needs the profile id and gives up
    // without one.
    if (auto users = available<IUserHost>(contexts::User)) user_ = users->authUser();
    if (auto events = std::dynamic_pointer_cast<EventDispatcher>(user_)) {
        blacklist_ = events->addEventListener(Text(UserData::BLACKLISTED_PROFILE_IDS_CHANGED),
                                              weakly(&NotificationMediator::blacklistChanged));
    }
    withOwnBaseProfile();
    // Sets the first count, or starts the retry timer when the own profile is not there yet.
    updateToolbarCounter();
}

void NotificationMediator::sortPanelLists() {
    if (!data_) return;
    // Newest first; the help list keeps the post office's order.
    const std::shared_ptr<EnvelopeDictionaryCollection> lists[] = {
        data_->eventNotificationList(), data_->friendshipNotificationList(), data_->messageNotificationList(),
        data_->groupNotificationList()};
    for (const auto& list : lists)
        if (list) list->setNewestFirst(true);
}

void NotificationMediator::relabel() {
    if (toolbarItem_) toolbarItem_->setLabel(texts::alert::notification_toolbarLabel());
}

void NotificationMediator::withOwnBaseProfile() {
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    const int32_t id = ownProfileId();
    // Without a cache or a positive id there is nothing to ask for; syncMessages tries again if
    // the base profile is still missing then.
    if (!cache || id <= 0) return;
    // A failed load is ignored: the panel stays without tabs.
    readOrRetry(
        [&] {
            if (auto profile = cache->getBaseProfileInfo(id)) baseProfileArrived(profile);
        },
        weakly(&NotificationMediator::withOwnBaseProfile));
}

void NotificationMediator::baseProfileArrived(const std::shared_ptr<IBaseProfileInfo>& profile) {
    baseProfile_ = profile;
    buildTabList();
}

CounterTabConfigPtr NotificationMediator::makeTab(int32_t id, const texts::TextRef<0>& tip, const char* iconName,
                                                  bool counted) {
    // buildTabList runs again after a level change. Returning the tab already made keeps its count
    // and keeps its id from entering countedTabs_ twice.
    if (auto made = tabConfig(id)) return made;
    auto tab = std::make_shared<CounterTabConfig>(Text(tip.key));
    tab->toolTip = tip();
    tab->tabIcon = icon(iconName);
    tab->id = id;
    tabs_[id] = tab;
    // The tab's count follows its counter from now on.
    if (counted) countedTabs_.push_back(id);
    // The tab must be in tabs_ before this call, because showTabCount looks it up there.
    showTabCount(id);
    // syncMessages may have run before this tab existed; the binding it left open is made up for
    // here.
    if (id == NotificationTabIds::ACTIVITY_TAB && streamBindingPending_) bindStream();
    return tab;
}

void NotificationMediator::buildTabList() {
    if (!baseProfile_ || !panel_) return;
    const int32_t level = levelOf(*baseProfile_);
    // A tab needs the higher of its own level and that of the expanded interface. With 3 for the
    // interface and 5 for events, say, level 4 shows no events tab and level 5 does.
    const int32_t eventsGate =
        static_cast<int32_t>(std::max(UserUtil::EXPANDED_UI_MIN_LEVEL, UserUtil::EVENTS_MIN_LEVEL));
    const int32_t groupsGate =
        static_cast<int32_t>(std::max(UserUtil::EXPANDED_UI_MIN_LEVEL, UserUtil::GROUPING_MIN_LEVEL));
    // The collection is built anew and set as a whole, while the tabs in it are reused through
    // makeTab.
    auto list = std::make_shared<TabConfigCollection>();
    for (const TabSpec& spec : kTabs) {
        if (spec.id == NotificationTabIds::ACTIVITY_TAB && !features::on(features::stream)) continue;
        if (spec.id == NotificationTabIds::EVENT_TAB && level < eventsGate) continue;
        if (spec.id == NotificationTabIds::GROUP_TAB && level < groupsGate) continue;
        list->addItem(Value(makeTab(spec.id, spec.tip, spec.icon, spec.counted)));
    }
    tabList_ = list;
    panel_->setTabConfigs(list);
    // At level 20 the listener is dropped; at 19 it stays, and the check for an active one keeps
    // rebuilds from adding a second.
    if (level >= kHighestGate) {
        levelWatch_.reset();
    } else if (!levelWatch_.active()) {
        if (auto events = std::dynamic_pointer_cast<WireEventSource>(baseProfile_))
            levelWatch_ = events->addEventListener(Text(ProfileHost::HAS_LEVEL_CHANGED),
                                                   weakly(&NotificationMediator::levelChanged));
    }
}

void NotificationMediator::levelChanged() {
    buildTabList();
}

// --- sync

void NotificationMediator::syncMessages() {
    if (!panel_) return;
    // Started before anyone was signed on: the tabs wait for the own profile from now on.
    if (!baseProfile_) withOwnBaseProfile();
    const Text launch = facade() ? facade()->getParameter(Text("showNotifications")) : Text();
    for (const auto& [value, tab] : kLaunchTabs) {
        if (launch.view() != value) continue;
        panel_->setSelectedIdOfTabNavigation(tab);
        // Opened without the automatic choice, which could replace the tab just selected by the
        // launch parameter.
        open(false);
        break;
    }
    setVipFlag();
    if (features::on(features::stream)) {
        // The tab may not exist until the base profile arrives; the flag lets makeTab finish the
        // binding then.
        if (tabConfig(NotificationTabIds::ACTIVITY_TAB)) {
            bindStream();
        } else {
            streamBindingPending_ = true;
        }
    }
    hintScheduled_ = true;
    // The counters are looked at only after the delay, and opening the panel before that cancels
    // the hint.
    hintTimer_ = loop().setTimeout(HINT_DELAY_MS, weakly(&NotificationMediator::showHint));
}

// Asks for the own VIP status until it gets an answer. A profile still loading calls back here on
// arrival, while a failed load, a missing profile or another error goes through retryVipFlag and
// its timer.
void NotificationMediator::setVipFlag() {
    vipRetry_.reset();
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    try {
        std::shared_ptr<IBaseProfileInfo> profile;
        if (cache && ownProfileId() > 0) profile = cache->getBaseProfileInfo(ownProfileId());
        if (profile) {
            auto status = profile->vipStatus();
            // A missing status, a null value and the none value each count as not VIP.
            panel_->setUserIsVip(status && !status->val().isNull() && status->val() != VipStatus::NONE_VALUE);
            return;
        }
    } catch (ItemPendingError& pending) {
        pending.addResponder(
            makeResponder(weakly(&NotificationMediator::setVipFlag), weakly(&NotificationMediator::retryVipFlag)));
        return;
    } catch (const Error&) {
        swallow(log(), "the VIP flag of the notification panel is tried again in a second");
    }
    retryVipFlag();
}

void NotificationMediator::retryVipFlag() {
    vipRetry_ = loop().setTimeout(VIP_RETRY_MS, weakly(&NotificationMediator::setVipFlag));
}

void NotificationMediator::bindStream() {
    auto tab = tabConfig(NotificationTabIds::ACTIVITY_TAB);
    auto profile = std::dynamic_pointer_cast<Object>(ownProfile());
    // streamBound_ lets this run through only once, as a second pass would enter the activity tab
    // twice in countedTabs_. Without a tab or a profile nothing is marked, so a later call can
    // still bind.
    if (!tab || !profile || streamBound_) return;
    streamBound_ = true;
    streamBindingPending_ = false;
    countedTabs_.push_back(NotificationTabIds::ACTIVITY_TAB);
    // Shown at once, since the event below only reports later changes.
    showTabCount(NotificationTabIds::ACTIVITY_TAB);
    if (auto events = std::dynamic_pointer_cast<WireEventSource>(profile))
        unreadActivity_ = events->addEventListener(Text("unreadActivityCountChanged"),
                                                   weakly(&NotificationMediator::countersChanged));
    updateToolbarCounter();
}

// --- the counters of the tabs and of the toolbar

int32_t NotificationMediator::counterOf(int32_t tabId) const {
    if (!data_) return 0;
    switch (tabId) {
        case NotificationTabIds::ACTIVITY_TAB: {
            // The activity count lives in the own profile, not in MessagingData, and reads 0 until
            // that profile is there.
            auto profile = ownProfile();
            return profile ? profile->unreadActivityCount() : 0;
        }
        case NotificationTabIds::MESSAGE_TAB:
            return data_->messageNotificationListUnreadCount();
        case NotificationTabIds::HELP_TAB:
            return data_->helpNotificationListUnreadCount();
        case NotificationTabIds::EVENT_TAB:
            return data_->eventNotificationListUnreadCount();
        case NotificationTabIds::FRIENDSHIP_TAB:
            return data_->friendshipNotificationListUnreadCount();
        case NotificationTabIds::GROUP_TAB:
            return data_->groupNotificationListUnreadCount();
        // The traces tab ends here, as it has no counter.
        default:
            return 0;
    }
}

void NotificationMediator::showTabCount(int32_t tabId) {
    if (auto tab = tabConfig(tabId)) tab->setCount(counterOf(tabId));
}

void NotificationMediator::countersChanged() {
    // The handler does not ask which counter changed but refreshes each counted tab, which is why
    // bindStream can use it for the profile's event too.
    for (int32_t id : countedTabs_) showTabCount(id);
    updateToolbarCounter();
}

void NotificationMediator::updateToolbarCounter() {
    if (!toolbarItem_ || !data_) return;
    auto profile = ownProfile();
    if (!profile) {
        // Counter changes may follow each other quickly while the profile is missing, and the flag
        // holds them to one waiting timer.
        if (!counterRetryScheduled_) {
            counterRetryScheduled_ = true;
            counterRetry_ = loop().setTimeout(COUNTER_RETRY_MS, weakly(&NotificationMediator::counterRetryFired));
        }
        return;
    }
    // The number adds up messages and, with the stream on, unread activities: 2 and 3 show 5, or 2
    // with the stream off. Help and friendship only switch their small icons, and event and group
    // notices do not show on the button.
    int32_t count = data_->messageNotificationListUnreadCount();
    if (features::on(features::stream)) count += profile->unreadActivityCount();
    toolbarItem_->setUnreadCount(count);
    toolbarItem_->setHasCounter(count > 0);
    toolbarItem_->switchAdditionalIcon(0, data_->helpNotificationListUnreadCount() > 0);
    toolbarItem_->switchAdditionalIcon(1, data_->friendshipNotificationListUnreadCount() > 0);
}

void NotificationMediator::counterRetryFired() {
    // Cleared first, because updateToolbarCounter would otherwise take the timer as still waiting
    // and plan no further try.
    counterRetryScheduled_ = false;
    updateToolbarCounter();
}

void NotificationMediator::showHint() {
    hintScheduled_ = false;
    hintTimer_.reset();
    auto profile = ownProfile();
    // A bubble already standing is not doubled, and without a profile the hint is left out rather
    // than tried again.
    if (!data_ || !profile || hint_) return;
    // Unread group notices alone do not bring up the hint.
    const bool news =
        data_->messageNotificationListUnreadCount() != 0 || data_->helpNotificationListUnreadCount() != 0 ||
        data_->friendshipNotificationListUnreadCount() != 0 || data_->eventNotificationListUnreadCount() != 0 ||
        (features::on(features::stream) && profile->unreadActivityCount() != 0);
    // A user whose session count equals the limit still gets the hint; one session more and it is
    // left out.
    if (!news || profile->sessionCount() > HINT_MAX_SESSIONS) return;
    auto bubbles = available<IBubbleManager>(contexts::BubbleManager);
    if (!bubbles) return;
    hint_ = bubbles->createBubble(toolbarItem_, Text("bubbleBottomLeftRight"),
                                  Value(texts::alert::notification_newNotificationAvailableHint()),
                                  icon("BubbleGeneric"), true);
    if (!hint_) return;
    // The mobile feature limits the text width to 125, provided the bubble is a component that
    // takes styles.
    if (features::on(features::mobile))
        if (auto* styled = dynamic_cast<platform::UIComponent*>(hint_.get()))
            styled->setStyle(Text("textMaxWidth"), Value(125));
    if (auto* events = dynamic_cast<EventDispatcher*>(hint_.get()))
        hintClose_ = events->addEventListener(Text("bubbleClosed"), weakly(&NotificationMediator::hintClosed));
}

void NotificationMediator::hintClosed() {
    // The bubble has already closed, so unlike forgetHint this does not ask the manager to remove
    // it.
    hintClose_.reset();
    hint_.reset();
}

void NotificationMediator::forgetHint() {
    if (!hint_) return;
    // hint_ is emptied and the listener dropped before the removal, so a close event raised by it
    // no longer reaches hintClosed.
    auto bubble = std::move(hint_);
    hint_.reset();
    hintClose_.reset();
    if (auto bubbles = available<IBubbleManager>(contexts::BubbleManager)) bubbles->removeBubble(bubble);
}

// --- opening and closing

void NotificationMediator::toolbarClicked() {
    if (auto analytics = available<IAnalytics>(contexts::Analytics)) analytics->trackPage(Text(TRACK_OPEN));
    // Only a click on the button lets automaticTab choose; the other callers of open keep the
    // selected tab.
    open(true);
}

void NotificationMediator::openNotificationView(int32_t tab) {
    if (!panel_) return;
    // A negative tab leaves the selection as it is.
    if (tab >= 0) panel_->changeView(tab);
    open(false);
}

bool NotificationMediator::isPanelOpen() {
    // Open means that the panel has a parent on the display; a closed panel still exists and can
    // be added again.
    return panel_ && panel_->parent() != nullptr;
}

int32_t NotificationMediator::getOpenTabId() {
    return panel_ ? panel_->selectedIdOfTabNavigation() : NotificationTabIds::NONE;
}

int32_t NotificationMediator::automaticTab() const {
    const auto shown = [&](int32_t id) { return panel_->getTabIndexForId(id) >= 0; };
    const auto count = [&](int32_t id) {
        auto tab = tabConfig(id);
        return tab ? tab->count() : 0;
    };
    // The reference is the count of the activity tab, or of the message tab when activity is not
    // shown. The first tab in the order below that beats it wins, not the fullest one: with
    // activity 2, messages 3 and friendships 9, messages opens. A tie does not win, and the help
    // tab is no candidate.
    int32_t reference = 0;
    if (shown(NotificationTabIds::ACTIVITY_TAB)) {
        reference = count(NotificationTabIds::ACTIVITY_TAB);
    } else if (shown(NotificationTabIds::MESSAGE_TAB)) {
        reference = count(NotificationTabIds::MESSAGE_TAB);
    }
    for (int32_t id : {NotificationTabIds::MESSAGE_TAB, NotificationTabIds::FRIENDSHIP_TAB,
                       NotificationTabIds::EVENT_TAB, NotificationTabIds::GROUP_TAB})
        if (shown(id) && count(id) > reference) return id;
    return features::on(features::stream) ? NotificationTabIds::ACTIVITY_TAB : NotificationTabIds::MESSAGE_TAB;
}

void NotificationMediator::selectTab(int32_t tabId) {
    auto bar = panel_->toggleButtonBar();
    // Until the panel has made its bar there is nothing to click, so the id is set directly.
    if (!bar) {
        panel_->setSelectedIdOfTabNavigation(tabId);
        return;
    }
    if (panel_->selectedIdOfTabNavigation() == tabId) return;
    const int32_t index = panel_->getTabIndexForId(tabId);
    // A tab hidden by level or feature has no index, and the selection then stays as it is.
    if (index < 0) return;
    // Dispatching the bar's own click event lets its listeners react as they would to a click of
    // the user.
    bar->dispatchEvent(std::make_shared<TabBarItemEvent>(Text(platform::ToggleButtonBar::ITEM_CLICK),
                                                         Value(panel_->tabConfigs()->tabAt(index)), index));
}

void NotificationMediator::open(bool automatic) {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    // An open panel only comes to the front; its tab stays, even after a click on the button.
    if (isPanelOpen()) {
        if (gui) gui->bringWindowToFront(panel_);
        return;
    }
    // The first opening makes a pending hint pointless, so its timer is stopped; a hint already
    // shown is removed just below.
    if (!panelOpenedThisSession_) {
        panelOpenedThisSession_ = true;
        hintScheduled_ = false;
        hintTimer_.reset();
    }
    forgetHint();
    // The tab is chosen before the window is added, so the panel appears with it.
    if (automatic && tabList_) selectTab(automaticTab());
    if (!gui) return;
    gui->addWindow(panel_);
    gui->moveWindowIfCloseButtonHidden(panel_);
}

void NotificationMediator::panelClosed(Event& e) {
    e.stopPropagation();
    // Closing on the activity tab counts as having read the stream. The window goes but panel_ is
    // kept, so the next opening shows the same object.
    if (panel_->selectedIdOfTabNavigation() == NotificationTabIds::ACTIVITY_TAB)
        if (auto context = facade()) IActivityController::Stub(context->callProxy()).markStreamRead();
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeWindow(panel_);
}

// --- traces

void NotificationMediator::tracesRequested() {
    // Answers, not requests, start the interval. A request exactly TRACES_INTERVAL_MS after the
    // last answer is still dropped, and one a millisecond later goes out. tracesReceived_ lets the
    // first request through, when there is no answer to measure from.
    if (tracesReceived_ && loop().getTimer() - lastTracesResult_ <= TRACES_INTERVAL_MS) return;
    auto service = remote<ProfileService>();
    if (!service) return;
    // Both outcomes, tracesArrived and tracesFailed, take this loading state back.
    panel_->setIsLoadingTraces(true);
    service->getTraces(responder(&NotificationMediator::tracesArrived, &NotificationMediator::tracesFailed));
}

std::shared_ptr<ArrayCollection> NotificationMediator::filteredTraces(
    const std::shared_ptr<ArrayCollection>& traces) const {
    if (!traces) return nullptr;
    auto profile = ownProfile();
    auto blacklist = profile ? profile->blacklistedProfileIds() : nullptr;
    // A new collection is filled and the source stays whole, because blacklistChanged filters the
    // same source again. An item that is no Trace passes through.
    auto shown = std::make_shared<ArrayCollection>();
    for (const Value& item : traces->items()) {
        auto trace = item.as<Trace>();
        if (trace && contains(blacklist, trace->viewerId())) continue;
        shown->addItem(item);
    }
    return shown;
}

void NotificationMediator::tracesArrived(const Value& answer) {
    auto event = answer.as<ResultEvent>();
    // The answer is read either wrapped in a ResultEvent or bare. Without usable traces both lists
    // become null, yet the time is recorded as for a full answer.
    auto traces = (event ? event->result : answer).as<Traces>();
    lastTracesResult_ = loop().getTimer();
    tracesReceived_ = true;
    // Kept unfiltered, so that someone taken off the blacklist can appear again without a new
    // request.
    tracesRoom_ = traces ? traces->userRoomTraces() : nullptr;
    tracesProfile_ = traces ? traces->avatarContextTraces() : nullptr;
    panel_->setTracesRoom(filteredTraces(tracesRoom_));
    panel_->setTracesProfile(filteredTraces(tracesProfile_));
    panel_->setIsLoadingTraces(false);
}

void NotificationMediator::tracesFailed() {
    // Not recorded: the next request goes out at once.
    panel_->setIsLoadingTraces(false);
}

void NotificationMediator::blacklistChanged() {
    if (!panel_) return;
    // Before the first answer there is nothing to filter again.
    if (tracesRoom_) {
        panel_->setTracesRoom(nullptr);
        panel_->setTracesRoom(filteredTraces(tracesRoom_));
    }
    if (tracesProfile_) {
        panel_->setTracesProfile(nullptr);
        panel_->setTracesProfile(filteredTraces(tracesProfile_));
    }
}

// --- entries

void NotificationMediator::readRequested(Event& e) {
    // The cast is unchecked and rests on initialize attaching this handler to an AlertEvent type;
    // the same goes for the delete handlers below.
    auto& alert = static_cast<AlertEvent&>(e);
    if (!alert.envelope || alert.envelope->isRead()) return;
    // The post office changes the flag and the counters, and the new counts come back through
    // countersChanged. The true asks it to tell the server as well.
    if (auto context = facade())
        IMessagingPostOffice::Stub(context->callProxy()).markNotificationEnvelopeRead(alert.envelope->key(), true);
}

void NotificationMediator::deleteMessageNotification(Event& e) {
    auto envelope = static_cast<AlertEvent&>(e).envelope;
    auto notice = envelope ? envelope->content().as<MessageNotification>() : nullptr;
    // The server is asked first, and the entry goes only after its answer. The responder holds the
    // envelope weakly, so if it has vanished meanwhile there is nothing left to remove.
    auto service = remote<NotificationService>();
    if (!notice || !service) return;
    // A fault changes nothing: the entry stays and nothing is shown.
    service->deletePrivateChatNotification(responder(&NotificationMediator::privateChatNotificationDeleted, nullptr,
                                                     std::weak_ptr<NotificationEnvelope>(envelope)),
                                           notice->profileId(), notice->lastReadId());
}

void NotificationMediator::privateChatNotificationDeleted(const std::weak_ptr<NotificationEnvelope>& deleted) {
    auto envelope = deleted.lock();
    auto context = facade();
    // Every list that holds the notice loses it (the ticker too), with its counters.
    if (envelope && context)
        IMessagingPostOffice::Stub(context->callProxy()).removeNotificationEnvelope(envelope->key());
}

void NotificationMediator::dropFromList(const std::shared_ptr<NotificationEnvelope>& envelope, bool help) {
    if (!data_ || !envelope) return;
    // Unlike removeNotificationEnvelope this touches a single list: other lists holding the
    // envelope keep it, along with their counters.
    const std::string_view target =
        help ? NotificationTarget::HELP_NOTIFICATION_LIST : NotificationTarget::MESSAGE_NOTIFICATION_LIST;
    auto list = data_->list(target);
    // An entry no longer in the list changes nothing.
    if (!list || list->getItemIndex(Value(std::static_pointer_cast<Object>(envelope))) < 0) return;
    list->removeByKey(envelope->key());
    // An unread entry takes its share of the counter with it, so 3 becomes 2, while dropping a
    // read one leaves 3.
    if (!envelope->isRead()) data_->addUnreadCount(target, -1);
}

void NotificationMediator::deleteMessageFromList(Event& e) {
    dropFromList(static_cast<AlertEvent&>(e).envelope, false);
}

void NotificationMediator::deleteHelpFromList(Event& e) {
    dropFromList(static_cast<AlertEvent&>(e).envelope, true);
}

// --- the own stream view

void NotificationMediator::activityStreamCreated() {
    auto context = facade();
    // A view already made keeps a repeated event from making a second one.
    if (ownStreamView_ || !context || !panel_) return;
    // The stream view belongs to the activity feature: it is made by its class name, on the
    // panel's activity container.
    const ClassInfo* cls = runtime().classes().findClass(OWN_STREAM_VIEW_CLASS);
    if (!cls) {
        log().debug("no own activity stream view in this client");
        return;
    }
    const Value arguments[] = {Value(std::static_pointer_cast<Object>(panel_->activityStreamContainer()))};
    std::shared_ptr<Object> made;
    try {
        made = cls->create(arguments);
    } catch (const Error&) {
        // A view class made by name only: it shows its stream wherever it puts it.
        swallow(log(), "the own activity stream view takes no container; it is made without one");
        made = cls->create();
    }
    // An object that is no controller mediator is let go here. ownStreamView_ then stays empty, so
    // a later event tries again.
    ownStreamView_ = std::dynamic_pointer_cast<IControllerMediator>(made);
    if (ownStreamView_) context->registerMediator(ownStreamView_);
}

// --- release

std::shared_ptr<platform::DisplayObject> NotificationMediator::drawNotice(
    const std::shared_ptr<NotificationEnvelope>& envelope) {
    auto context = facade();
    if (!context || !envelope) return nullptr;
    // An error costs only this one notice: it ends here as null and does not spread into the
    // panel's drawing.
    try {
        // A notice reads as its alert; a stored message notice, which never pops up, as the
        // alert of a message.
        if (auto creator = IMessagingPostOffice::Stub(context->callProxy()).getAlertStrategy(envelope))
            return creator->createAlert();
        if (envelope->content().as<MessageNotification>())
            return std::make_shared<MessageNotificationProvider>(envelope->content(), context)->createAlert();
    } catch (const Error&) {
        swallow("com.kalvo.alert.NotificationMediator", "a notice of the panel could not be drawn");
    }
    return nullptr;
}

void NotificationMediator::dispose() {
    countedTabs_.clear();
    // The timers are stopped before the objects they work on are released, so none of them fires
    // into a half cleared mediator.
    hintTimer_.reset();
    counterRetry_.reset();
    counterRetryScheduled_ = false;
    vipRetry_.reset();
    localeChanges_.reset();
    hintScheduled_ = false;
    // The bubble was created on the toolbar item, so it is removed while that item still exists.
    forgetHint();
    toolbarClick_.reset();
    if (toolbarItem_)
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeToolbarItem(toolbarItem_);
    toolbarItem_.reset();
    panelEvents_.clear();
    dataChanges_.reset();
    levelWatch_.reset();
    unreadActivity_.reset();
    blacklist_.reset();
    if (panel_) {
        // The drawer is a callback into this mediator, so the panel loses it before being
        // disposed.
        panel_->setNoticeDrawer(nullptr);
        // isPanelOpen looks at panel_, so the window has to be taken down before the pointer is
        // reset.
        if (isPanelOpen())
            if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeWindow(panel_, false);
        panel_->dispose();
    }
    panel_.reset();
    viewComponent_ = Value();
    tabs_.clear();
    tabList_.reset();
    baseProfile_.reset();
    // With data_ gone, a counter update that still comes in ends at its first check.
    data_.reset();
    user_.reset();
    ownStreamView_.reset();
}

}  // namespace kalvo
