// The notification panel's mediator: its tabs, the tab it opens on, the toolbar counter, the
// hint, the visitors and the deletes.
#include <gtest/gtest.h>

#include "callproxy/Contexts.gen.h"
#include "module/alert/AlertEvent.h"
#include "module/alert/NotificationPanelFixture.h"
#include "platform/display/MouseEvent.h"

namespace kalvo::testing {
namespace {

using Ids = std::vector<int32_t>;
// Short aliases keep the expected rows below readable. Those rows are compared in order, so a tab
// in the wrong place fails as surely as a missing one.
constexpr int32_t A = NotificationTabIds::ACTIVITY_TAB, M = NotificationTabIds::MESSAGE_TAB,
                  H = NotificationTabIds::HELP_TAB, E = NotificationTabIds::EVENT_TAB,
                  F = NotificationTabIds::FRIENDSHIP_TAB, G = NotificationTabIds::GROUP_TAB,
                  T = NotificationTabIds::TRACES_TAB;

// The own stream view as the activity feature registers it: by name, made with its container.
class OwnStreamView : public ControllerMediator {
public:
    explicit OwnStreamView(std::shared_ptr<platform::DisplayObjectContainer> container)
        : container(std::move(container)) {}
    static const ClassInfo& classInfoStatic() {
        // The mediator makes this view from its class name alone, so the construct function is the
        // only way the container gets in, as the first argument. Without arguments the container
        // stays null and the identity check in the stream view test would fail.
        static const ClassInfo info({.qualifiedName = NotificationMediator::OWN_STREAM_VIEW_CLASS,
                                     .base = &Object::classInfoStatic(),
                                     .construct = [](Args a) -> std::shared_ptr<Object> {
                                         return std::make_shared<OwnStreamView>(
                                             a.empty() ? nullptr : a[0].as<platform::DisplayObjectContainer>());
                                     }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // The view is looked up under this name in the Alert context, so the text must match the one
    // used in the test.
    Text getMediatorName() const override { return Text("ActivityInstMediator"); }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<platform::DisplayObjectContainer> container;
};

class NotificationMediatorTest : public NotificationPanelTest {
protected:
    void clickToolbar() {
        auto item = mediator->toolbarItem();
        // Clicks the middle of the item in stage coordinates, so that opening goes through the
        // real mouse path instead of a direct call to the mediator.
        const auto at = item->localToGlobal({ToolbarItem::WIDTH / 2, ToolbarItem::HEIGHT / 2});
        ui.click(at.x, at.y);
    }
    void closePanel() {
        // Raises the panel's own close event and then lets 400 ms pass, so that timed work
        // following the close is done before a test checks the state or opens the panel again.
        panel().dispatchEvent(std::make_shared<Event>(Text("close")));
        runMs(400);
    }
    void raise(const char* type, const std::shared_ptr<NotificationEnvelope>& envelope) {
        panel().dispatchEvent(std::make_shared<AlertEvent>(Text(type), envelope));
    }
    std::shared_ptr<ArrayCollection> traces(std::initializer_list<int32_t> viewers) {
        auto list = std::make_shared<ArrayCollection>();
        for (int32_t id : viewers) {
            auto t = std::make_shared<Trace>();
            // The viewer id is the only field set, as it is what the blacklist is matched against.
            t->setViewerId(id);
            list->addItem(Value(std::static_pointer_cast<Object>(t)));
        }
        return list;
    }
};

TEST_F(NotificationMediatorTest, TheTabsFollowTheLevelGatesAndTheStreamFeature) {
    struct Case {
        int32_t level;
        bool stream;
        Ids ids;
    };
    // The levels sit on both sides of each gate: events appear from level 5 and groups from level
    // 20. Without the stream feature only the activity tab goes, and the gates stay the same.
    const Case cases[] = {
        {4, true, {A, M, H, F, T}},        {5, true, {A, M, H, E, F, T}}, {19, true, {A, M, H, E, F, T}},
        {20, true, {A, M, H, E, F, G, T}}, {4, false, {M, H, F, T}},      {20, false, {M, H, E, F, G, T}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.stream ? " with the stream" : ""));
        startPanel(c.level, c.stream);
        EXPECT_EQ(tabIds(), c.ids);
    }
}

TEST_F(NotificationMediatorTest, RisingLevelsAddTheirTabsInPlaceWithTheSameConfigurationsUntilTwenty) {
    // Must be set before the panel starts, or the profile would be there at once and the tabs
    // built straight away.
    cache->pending = true;
    startPanel(4);
    EXPECT_EQ(tabIds(), Ids{}) << "no tabs while the own profile loads";
    // Cleared before the responders run, so that a lookup made from inside one of them finds the
    // profile instead of waiting once more.
    cache->pending = false;
    for (const auto& wait : cache->waits)
        for (const auto& r : wait->responders) r->result(Value());
    ASSERT_EQ(tabIds(), (Ids{A, M, H, F, T}));
    // Kept to compare identity after the rebuild: a new configuration for the same tab would lose
    // the binding to its counter.
    auto messages = mediator->tabConfig(M);

    const auto levelUp = [&](int32_t level) {
        cache->own->setLevel(level);
        // The event is what tells the mediator to look at the level again, so the level has to be
        // set first.
        cache->own->dispatchEvent(std::make_shared<Event>(Text("hasLevelChanged")));
    };
    levelUp(5);
    EXPECT_EQ(tabIds(), (Ids{A, M, H, E, F, T}));
    EXPECT_EQ(mediator->tabConfig(M), messages) << "made once, reused";
    // The messages tab still follows its counter: its binding was made once and holds.
    data->setUnreadCount(NotificationTarget::MESSAGE_NOTIFICATION_LIST, 4);
    EXPECT_EQ(messages->count(), 4);
    levelUp(20);
    EXPECT_EQ(tabIds(), (Ids{A, M, H, E, F, G, T}));
    // The watch has ended: a lower level no longer rebuilds the list.
    auto list = panel().tabConfigs();
    levelUp(1);
    EXPECT_EQ(panel().tabConfigs(), list);
}

TEST_F(NotificationMediatorTest, TheToolbarOpensOnTheFirstTabWithMoreNewsThanTheReference) {
    struct Case {
        const char* name;
        int32_t activity, messages, friendships, events, groups;
        int32_t level;
        bool stream;
        int32_t chosen;
    };
    // The reference is the unread activity count, or the message count when there is no stream.
    // The first shown tab with strictly more than that is chosen, messages being tried first; if
    // none has more, the reference tab opens. In the first row the reference is 2: messages with 2
    // only tie, friendships with 3 win. In the fifth, events have 3 against 0, but level 4 hides
    // their tab.
    const Case cases[] = {
        {"friendships beat a tie of messages", 2, 2, 3, 0, 0, 20, true, F},
        {"all empty: the activity tab", 0, 0, 0, 0, 0, 20, true, A},
        {"messages first", 0, 1, 5, 5, 5, 20, true, M},
        {"events when shown", 1, 0, 1, 2, 0, 20, true, E},
        {"events hidden below level 5", 0, 0, 0, 3, 0, 4, true, A},
        {"groups last", 1, 0, 0, 0, 2, 20, true, G},
        {"no stream: messages as reference", 0, 2, 2, 3, 0, 20, false, E},
        {"no stream, a tie: the messages tab", 0, 1, 1, 0, 0, 20, false, M},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startPanel(c.level, c.stream);
        mediator->syncMessages();
        // Opened once on the traces tab, so that every case has a choice to make.
        panel().setSelectedIdOfTabNavigation(T);
        // The activity count lives in the own profile, the other four in the messaging data, so
        // the choice has to join two sources.
        user->own->setUnreadActivityCount(c.activity);
        data->setUnreadCount(NotificationTarget::MESSAGE_NOTIFICATION_LIST, c.messages);
        data->setUnreadCount(NotificationTarget::FRIENDSHIP_NOTIFICATION_LIST, c.friendships);
        data->setUnreadCount(NotificationTarget::EVENT_NOTIFICATION_LIST, c.events);
        data->setUnreadCount(NotificationTarget::GROUP_NOTIFICATION_LIST, c.groups);
        clickToolbar();
        EXPECT_TRUE(mediator->isPanelOpen());
        EXPECT_EQ(mediator->getOpenTabId(), c.chosen);
        EXPECT_EQ(calls->of("trackPage"), Entries{"trackPage /Client/toolbar/message/Open"});
        closePanel();
        EXPECT_FALSE(mediator->isPanelOpen());
        // The call log is shared by all cases, and the next one expects to find exactly one page
        // entry.
        calls->clear();
    }
}

TEST_F(NotificationMediatorTest, OpeningByCallKeepsOrChangesTheTabAndClosingOnTheStreamMarksItRead) {
    startPanel(20);
    panel().setSelectedIdOfTabNavigation(H);
    // Friendships now have more news than the stream, so a toolbar click would move to that tab.
    // Opening by call with -1 must leave the help tab selected.
    data->setUnreadCount(NotificationTarget::FRIENDSHIP_NOTIFICATION_LIST, 3);
    alert()->as<INotificationView>().openNotificationView(-1);
    EXPECT_TRUE(mediator->isPanelOpen());
    EXPECT_EQ(mediator->getOpenTabId(), H) << "no automatic choice";
    // The panel is already open here: a call with a tab id still switches the tab.
    alert()->as<INotificationView>().openNotificationView(A);
    EXPECT_EQ(mediator->getOpenTabId(), A);
    closePanel();
    // The stream is marked read on closing, and what counts is the tab open at that moment, not
    // the one the panel was opened on.
    EXPECT_EQ(calls->of("markStreamRead"), Entries{"markStreamRead"});

    alert()->as<INotificationView>().openNotificationView(M);
    closePanel();
    EXPECT_EQ(calls->count("markStreamRead"), 1u) << "only the activity tab marks the stream read";
}

TEST_F(NotificationMediatorTest, TheToolbarCountsMessagesAndTheStreamAndShowsHelpAndFriendshipPictures) {
    startPanel(20);
    mediator->syncMessages();
    auto item = mediator->toolbarItem();
    EXPECT_EQ(item->slot, ToolbarSlotPosition::NOTIFICATIONS);
    EXPECT_EQ(item->automationName().str(), "toolbarNotifications");
    EXPECT_FALSE(item->hasCounter());

    data->setUnreadCount(NotificationTarget::MESSAGE_NOTIFICATION_LIST, 2);
    user->own->setUnreadActivityCount(3);
    // The counter is the sum of 2 unread messages and 3 unread activities.
    EXPECT_EQ(item->unreadCount(), 5);
    EXPECT_TRUE(item->hasCounter());
    data->setUnreadCount(NotificationTarget::EVENT_NOTIFICATION_LIST, 4);
    data->setUnreadCount(NotificationTarget::GROUP_NOTIFICATION_LIST, 4);
    EXPECT_EQ(item->unreadCount(), 5) << "events and groups are not counted";
    // Picture 0 stands for help and picture 1 for friendships. Each follows its own counter, and
    // neither count is added to the number.
    EXPECT_FALSE(item->isAdditionalIconShown(0));
    data->setUnreadCount(NotificationTarget::HELP_NOTIFICATION_LIST, 1);
    EXPECT_TRUE(item->isAdditionalIconShown(0));
    EXPECT_FALSE(item->isAdditionalIconShown(1));
    data->setUnreadCount(NotificationTarget::FRIENDSHIP_NOTIFICATION_LIST, 1);
    EXPECT_TRUE(item->isAdditionalIconShown(1));

    // Without the own profile the count waits, and is tried again every 500 ms.
    user->profileThere = false;
    data->setUnreadCount(NotificationTarget::MESSAGE_NOTIFICATION_LIST, 6);
    // The old value stays on show, since a sum without the profile's activity count would be
    // wrong.
    EXPECT_EQ(item->unreadCount(), 5);
    ui.loop().advance(499);
    user->profileThere = true;
    // The profile is back, but nothing announces that; one millisecond is still missing until the
    // retry.
    EXPECT_EQ(item->unreadCount(), 5);
    ui.loop().advance(1);
    // The retry reads both sources afresh: 6 messages and 3 activities.
    EXPECT_EQ(item->unreadCount(), 9);
}

TEST_F(NotificationMediatorTest, TheHintComesNinetySecondsAfterTheSyncOnlyInTheFirstSessionsAndWithNews) {
    struct Case {
        const char* name;
        int32_t sessions;
        int32_t messages;
        int32_t groups;
        bool openedBefore;
        bool shown;
    };
    // Each refused case breaks one condition and keeps the others: session 11 is past the limit of
    // ten, the next two have no news that counts, and the last had its panel opened. Group news
    // alone is not enough.
    const Case cases[] = {
        {"tenth session with a message", 10, 1, 0, false, true},
        {"eleventh session", 11, 1, 0, false, false},
        {"nothing new", 3, 0, 0, false, false},
        {"only group news", 3, 0, 2, false, false},
        {"panel opened before", 3, 1, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startPanel(20);
        user->own->setSessionCount(c.sessions);
        mediator->syncMessages();
        data->setUnreadCount(NotificationTarget::MESSAGE_NOTIFICATION_LIST, c.messages);
        data->setUnreadCount(NotificationTarget::GROUP_NOTIFICATION_LIST, c.groups);
        // Closing the panel again does not bring the hint back; having opened it once is enough to
        // call it off.
        if (c.openedBefore) {
            alert()->as<INotificationView>().openNotificationView(-1);
            closePanel();
        }
        // The 90 seconds run from syncMessages. The first check is made at 89 seconds, so a hint
        // that comes too early fails as well.
        ui.loop().advance(89000);
        EXPECT_FALSE(mediator->hintBubble());
        ui.loop().advance(1000);
        EXPECT_EQ(mediator->hintBubble() != nullptr, c.shown);
        if (c.shown) {
            // Opening the panel takes the hint away.
            alert()->as<INotificationView>().openNotificationView(-1);
            EXPECT_FALSE(mediator->hintBubble());
            closePanel();
        }
    }
}

TEST_F(NotificationMediatorTest, VisitorsAreFetchedAtMostEveryThirtySecondsAndBlacklistedOnesHidden) {
    startPanel(20);
    // Blacklisted before the fetch, so visitor 9 has to be filtered out of the result itself: {5,
    // 9, 6} leaves two visitors and {9} leaves none.
    user->own->blacklistedProfileIds()->addItem(Value(9));
    panel().changeView(T);
    ASSERT_EQ(remoteCalls(), Entries{"ProfileService.getTraces"});
    EXPECT_TRUE(panel().isLoadingTraces());
    auto result = std::make_shared<Traces>();
    result->setUserRoomTraces(traces({5, 9, 6}));
    result->setAvatarContextTraces(traces({9}));
    // The index names the recorded request to answer, in the order they were sent.
    answer(0, Value(std::static_pointer_cast<Object>(result)));
    EXPECT_FALSE(panel().isLoadingTraces());
    ASSERT_TRUE(panel().tracesRoom());
    EXPECT_EQ(panel().tracesRoom()->length(), 2u);
    EXPECT_EQ(panel().tracesProfile()->length(), 0u);

    // The limit is counted from the last result. At 10 seconds a new request is held back; the
    // next 21 bring it to 31, past the limit of 30.
    ui.loop().advance(10000);
    panel().changeView(T);
    EXPECT_EQ(rpc->calls.size(), 1u) << "10 s after a result";
    ui.loop().advance(21000);
    panel().changeView(T);
    ASSERT_EQ(rpc->calls.size(), 2u) << "31 s after a result";
    // A fault must clear the loading state and must not start the 30 seconds, or the user would
    // sit before an empty tab without a new try.
    fail(1);
    EXPECT_FALSE(panel().isLoadingTraces());
    panel().changeView(T);
    EXPECT_EQ(rpc->calls.size(), 3u) << "a fault lets the next request go at once";

    // A newly blacklisted visitor leaves the shown list.
    user->own->blacklistedProfileIds()->addItem(Value(5));
    // The list is changed before the event is raised, because the event carries no ids and the
    // handler has to read the list. Visitor 5 goes and 6 remains.
    user->dispatchEvent(std::make_shared<Event>(Text(UserData::BLACKLISTED_PROFILE_IDS_CHANGED)));
    EXPECT_EQ(panel().tracesRoom()->length(), 1u);
}

TEST_F(NotificationMediatorTest, DeletesChangeTheListsAndCountersOnlyForWhatTheyHold) {
    startPanel(20);
    // Adding an entry this way does not touch the counter, so the test sets it by hand to match
    // the one unread entry. HELP_2 is marked read and adds nothing to it.
    auto help = unread(data->helpNotificationList(), "HELP_1");
    data->setUnreadCount(NotificationTarget::HELP_NOTIFICATION_LIST, 1);
    auto readHelp = unread(data->helpNotificationList(), "HELP_2");
    readHelp->setIsRead(true);
    auto message = unread(data->messageNotificationList(), "MSG_3");
    data->setUnreadCount(NotificationTarget::MESSAGE_NOTIFICATION_LIST, 1);

    raise(AlertEvent::DELETE_HELP_NOTIFICATION_FROM_LIST, readHelp);
    EXPECT_EQ(data->helpNotificationListUnreadCount(), 1) << "a read entry leaves the counter";
    raise(AlertEvent::DELETE_HELP_NOTIFICATION_FROM_LIST, help);
    EXPECT_EQ(data->helpNotificationListUnreadCount(), 0);
    EXPECT_EQ(data->helpNotificationList()->length(), 0u);
    // The same envelope is still unread, so a delete that looked only at its read flag would lower
    // the counter to -1. The list must be asked first whether it holds the entry.
    raise(AlertEvent::DELETE_HELP_NOTIFICATION_FROM_LIST, help);
    EXPECT_EQ(data->helpNotificationListUnreadCount(), 0) << "an entry no longer there changes nothing";

    raise(AlertEvent::DELETE_MESSAGE_FROM_LIST, message);
    EXPECT_EQ(data->messageNotificationListUnreadCount(), 0);
    EXPECT_EQ(data->messageNotificationList()->length(), 0u);
    // These two kinds of delete are purely local, unlike the private message notice in the next
    // test.
    EXPECT_TRUE(remoteCalls().empty()) << "local deletes ask no server";
}

TEST_F(NotificationMediatorTest, APrivateMessageNoticeGoesFromEveryListAfterTheServerDeletedIt) {
    startPanel(20);
    auto notice = std::make_shared<MessageNotification>();
    notice->setProfileId(12);
    notice->setLastReadId(Value(Text("m-40")));
    auto envelope = postOffice->hold(notice, "PRIVATE_12");
    raise(AlertEvent::DELETE_MESSAGE_NOTIFICATION_ALERT, envelope);
    // The server needs the chat partner's id and the last read message id, both taken from the
    // notice inside the envelope.
    ASSERT_EQ(remoteCalls(), Entries{"NotificationService.deletePrivateChatNotification 12 m-40"});
    fail(0);
    // The notice is removed only once the server has confirmed. Taking it away earlier would hide
    // a notice that the server still holds.
    EXPECT_TRUE(postOffice->log.empty()) << "a fault changes nothing";

    raise(AlertEvent::DELETE_MESSAGE_NOTIFICATION_ALERT, envelope);
    // The second raise made a second request, hence index 1. The removal then goes through the
    // post office by key, which is how the notice leaves every list holding it.
    answer(1, Value());
    EXPECT_EQ(postOffice->log, Entries{"remove PRIVATE_12"});
}

TEST_F(NotificationMediatorTest, TheLaunchParameterOpensOnlyTheFiveTabsItNames) {
    // The value -1 means that the panel stays closed. Groups and Traces are real tabs but not
    // launch values, and the empty text is treated the same way.
    const std::pair<const char*, int32_t> cases[] = {
        {"Activity", A},    {"Messaging", M}, {"Help", H},    {"Events", E},
        {"Friendships", F}, {"Groups", -1},   {"Traces", -1}, {"", -1}};
    for (const auto& [value, tab] : cases) {
        SCOPED_TRACE(value);
        // Set before the panel starts, so the value is there whenever the mediator reads it. The
        // opening itself is expected after syncMessages.
        parameters->values["showNotifications"] = value;
        startPanel(20);
        // Gives the refused values a known tab to stay on, one that no launch value can select.
        panel().setSelectedIdOfTabNavigation(T);
        mediator->syncMessages();
        EXPECT_EQ(mediator->isPanelOpen(), tab >= 0);
        EXPECT_EQ(mediator->getOpenTabId(), tab >= 0 ? tab : T);
        if (tab >= 0) closePanel();
    }
}

TEST_F(NotificationMediatorTest, TheOwnStreamViewJoinsOnceOnThePanelsActivityContainer) {
    // Registration makes the class known by name. The mediator has no other link to the view,
    // which belongs to another feature.
    ui.runtime().classes().registerClass(OwnStreamView::classInfoStatic());
    startPanel(20);
    EXPECT_FALSE(mediator->ownStreamView()) << "not before the panel's children exist";
    // Opening the panel creates its children, and with them the activity container that the view
    // needs.
    alert()->as<INotificationView>().openNotificationView(A);
    auto view = std::dynamic_pointer_cast<OwnStreamView>(mediator->ownStreamView());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->container, panel().activityStreamContainer());
    // The view must also be registered in the Alert context, so that others can find it by name,
    // and it must be the same object.
    EXPECT_EQ(client.facade().retrieveMediator(Text(contexts::Alert), Text("ActivityInstMediator")), view);
    ui.runFrames(1);
    // Raises the creation event a second time: the mediator has to keep the view it has instead of
    // making and registering another.
    panel().dispatchEvent(std::make_shared<Event>(Text(NotificationPanel::ACTIVITY_STREAM_CREATED)));
    EXPECT_EQ(mediator->ownStreamView(), view) << "made once";
}

TEST_F(NotificationMediatorTest, TheVipFlagWaitsForTheOwnProfileAndIsTriedAgainAfterAnError) {
    startPanel(20);
    // The status is already gold while the load is pending, so a flag read too early would show up
    // in the first check.
    cache->own->setVipStatus(VipStatus::GOLD_VIP);
    cache->pending = true;
    mediator->syncMessages();
    EXPECT_FALSE(panel().userIsVip()) << "while the profile loads";
    cache->pending = false;
    for (const auto& wait : cache->waits)
        for (const auto& r : wait->responders) r->result(Value());
    EXPECT_TRUE(panel().userIsVip()) << "set when it arrives";

    // A failed load: tried again a second later.
    startPanel(20);
    cache->own->setVipStatus(VipStatus::VIP);
    cache->pending = true;
    // Drops the waits answered in the first part, so that the loop below faults only the requests
    // of the new mediator.
    cache->waits.clear();
    mediator->syncMessages();
    // The profile is available again before the fault is delivered, so the retry a second later
    // can succeed.
    cache->pending = false;
    for (const auto& wait : cache->waits)
        for (const auto& r : wait->responders) r->fault(Value());
    EXPECT_FALSE(panel().userIsVip());
    // The flag is checked one millisecond before the retry is due and again when it is, which pins
    // the delay to exactly 1000 ms.
    ui.loop().advance(999);
    EXPECT_FALSE(panel().userIsVip());
    ui.loop().advance(1);
    EXPECT_TRUE(panel().userIsVip());

    cache->own->setVipStatus(VipStatus::NONE);
    // A fresh panel with the status NONE and a profile that is there at once: the flag stays off,
    // so it follows the status and not merely the arrival of the profile.
    startPanel(20);
    mediator->syncMessages();
    EXPECT_FALSE(panel().userIsVip());
}

}  // namespace
}  // namespace kalvo::testing
