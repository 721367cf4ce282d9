// The side bar: its stack of sub-views, their height shares, the hover delays, the row's bubble
// and the periodic online-state refresh.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/userStreamBar/controller/UserStreamBarMediator.h"
#include "module/userStreamBar/events/UserStreamBarItemEvent.h"
#include "module/userStreamBar/model/ActionBubbleActionDescription.h"
#include "module/userStreamBar/model/ActionBubbleDescription.h"
#include "module/userStreamBar/view/GamesTray.h"
#include "module/userStreamBar/view/IActionBubbleOwner.h"
#include "module/userStreamBar/view/IResetItemNew.h"
#include "module/userStreamBar/view/UserStreamBar.h"
#include "module/userStreamBar/view/UserStreamBarItemWrapper.h"
#include "module/userStreamBar/view/UserStreamBarSubViewCanvas.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/value/Error.h"
#include "support/ui/GuiManagerFixture.h"
#include "uikit/controller/IUserStreamViewMediator.h"

namespace kalvo::testing {
namespace {

// A sub-view with a view of the given kind and the non-friends it claims to show.
class SubView : public Mediator, public IUserStreamViewMediator {
public:
    // The base takes its own copy of the pointer before the parameter is moved into the member,
    // since bases are initialised first. Inside the initialiser the name view means the parameter,
    // not the member.
    SubView(const char* name, std::shared_ptr<UserStreamBarSubViewCanvas> view, std::vector<int32_t> shown = {})
        : Mediator(Value(std::static_pointer_cast<Object>(view))),
          name_(name),
          view(std::move(view)),
          shown_(std::move(shown)) {}
    Text getMediatorName() const override { return Text(name_); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    void initialize() override {}
    void dispose() override {}
    int32_t headerHeight() const override { return 0; }
    int32_t itemHeight() const override { return 0; }
    int32_t streamLength() const override { return 0; }
    // The list is fixed at construction, so the ids a test passes in are the ids it later looks
    // for in the recorded refreshes.
    std::vector<int32_t> shownNonFriendProfileIds() const override { return shown_; }

    std::string name_;
    std::shared_ptr<UserStreamBarSubViewCanvas> view;
    std::vector<int32_t> shown_;
};

// The bubble's owner as the bar sees it: what it was asked to show, and whether it shows.
class Bubble : public ControllerMediator, public IActionBubbleOwner {
public:
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    void initialize() override {}
    void dispose() override {}
    void showActionBubble(std::shared_ptr<UserStreamBarItemWrapper> wrapper,
                          std::shared_ptr<platform::DisplayObject> renderer) override {
        // Calls are appended rather than overwritten, so a test can count repeated requests and
        // compare the very wrapper and renderer that were handed over.
        shown.push_back({std::move(wrapper), std::move(renderer)});
        visible = true;
    }
    void hideActionBubble() override { visible = false; }
    bool isBubbleShown() const override { return visible; }

    std::vector<std::pair<std::shared_ptr<UserStreamBarItemWrapper>, std::shared_ptr<platform::DisplayObject>>> shown;
    // Public so that a test can put the bubble in the shown state without a row or a call to
    // showActionBubble.
    bool visible = false;
};

// Stands in for the ticker's controller and counts how often the bar asks for the new marks to be
// reset. It keeps no other state, so a fresh instance starts again at zero.
class Ticker : public ControllerMediator, public IResetItemNew {
public:
    Text getMediatorName() const override { return Text("TickerController"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    void initialize() override {}
    void dispose() override {}
    void resetItemsNew() override { ++resets; }
    int resets = 0;
};

// The profile cache: the online-state refreshes it was asked for, each as its list of ids.
class Profiles : public ControllerMediator, public Recording<IProfileHost> {
public:
    Text getMediatorName() const override { return Text("ProfileHost"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IProfileHost::desc}; }
    void initialize() override {}
    void dispose() override {}
    // The untyped array is turned into plain integers so that a whole call can be compared with a
    // vector. Each call becomes one entry, which lets a test tell one merged request from several
    // small ones. The check on batched runs in whichever test triggers a refresh.
    void invalidateOnlineStates(std::shared_ptr<Array> ids, bool batched) override {
        std::vector<int32_t> asked;
        for (const Value& v : ids->items()) asked.push_back(static_cast<int32_t>(v.asNumber()));
        refreshes.push_back(asked);
        EXPECT_TRUE(batched);
    }
    std::vector<std::vector<int32_t>> refreshes;
};

// Tests call startBar first and then drive the bar through stub(), the roll events and advance().
// The user, profile and cache objects belong to the fixture and are reused when a test calls
// startBar several times, while the bar is made anew by each call.
class UserStreamBarMediatorTest : public GuiManagerTest {
protected:
    // The GUI manager with the features given, the profile cache and the user at the level given.
    void startBar(int32_t level, std::vector<const char*> features = {}) {
        // The order matters: the GUI manager comes first, then the level goes into the profile and
        // the profile into the user's record, and the user and cache contexts are registered
        // before the bar that depends on them.
        start(features);
        base->setLevel(level);
        profile->setBaseProfileInfo(base);
        record->setProfile(profile);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        client.context(contexts::User, host);
        client.context(contexts::ProfileManager, profiles);
        bar = std::make_shared<UserStreamBarMediator>();
        client.context(contexts::UserStreamBar, bar);
    }
    // Looks the context up on each call instead of keeping a stub, so after another startBar it
    // reaches the bar registered last.
    IUserStreamBar::Stub stub() { return Contexts::get(contexts::UserStreamBar)->as<IUserStreamBar>(); }
    platform::Canvas& sideBars() { return *screen().sidebarContainer; }
    // The event goes straight to the view and the simulated pointer does not move. A test whose
    // outcome depends on where the pointer is must call ui.moveTo itself beforehand.
    void rollOver() { bar->view()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text("rollOver"))); }
    void rollOut() { bar->view()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text("rollOut"))); }
    void advance(int64_t ms) { ui.loop().advance(ms); }

    std::shared_ptr<Profiles> profiles = std::make_shared<Profiles>();
    // Must stay declared before user, whose initialiser takes it: members are initialised in the
    // order of their declaration.
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<BaseProfileInfo> base = std::make_shared<BaseProfileInfo>();
    // Null until startBar has run.
    std::shared_ptr<UserStreamBarMediator> bar;
};

TEST_F(UserStreamBarMediatorTest, SubViewsTakeTheirShareOfTheHeightByTheOwnLevelAndNoneInTheMobileLayout) {
    struct Case {
        int32_t level;
        bool mobile;
        // The share of the ticker and of the friend list, each, and the share of the matches. Two
        // lists plus the matches fill the bar: 20 + 20 + 60 and 40 + 40 + 20 make 100, and three
        // times 33 makes 99.
        double lists, matches;
    };
    // The levels sit on both sides of the steps, 2 against 3 and 5 against 6, with 40 far beyond
    // the last one. NAN marks a height that was never set; it does not equal itself, so the mobile
    // cases are checked with isnan instead of a comparison.
    const Case cases[] = {{1, false, 20, 60}, {2, false, 20, 60},  {3, false, 33, 33},  {5, false, 33, 33},
                          {6, false, 40, 20}, {40, false, 40, 20}, {2, true, NAN, NAN}, {6, true, NAN, NAN}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.mobile ? " mobile" : ""));
        if (c.mobile)
            features::enable(features::mobile);
        else
            features::disable(features::mobile);
        features::enable(features::landscape);
        startBar(c.level);
        auto ticker = std::make_shared<SubView>("Ticker", std::make_shared<TickerView>());
        auto friends = std::make_shared<SubView>("Friends", std::make_shared<FriendListView>());
        auto matches = std::make_shared<SubView>("Matches", std::make_shared<MatchesView>());
        // A plain canvas is none of the three known kinds, so its own height of 12 has to survive
        // being added, in the mobile layout too.
        auto other = std::make_shared<SubView>("Other", std::make_shared<UserStreamBarSubViewCanvas>());
        other->view->setPercentHeight(12);
        // The order of this list is also the stacking order expected further down.
        for (const auto& v : {ticker, friends, matches, other}) stub().addUserStreamView(v);
        // A later level change keeps the shares.
        base->setLevel(c.level + 10);

        auto height = [](const SubView& v) { return v.view->percentHeight(); };
        if (c.mobile) {
            EXPECT_TRUE(std::isnan(height(*ticker)));
            EXPECT_TRUE(std::isnan(height(*matches)));
        } else {
            EXPECT_DOUBLE_EQ(height(*ticker), c.lists);
            EXPECT_DOUBLE_EQ(height(*friends), c.lists);
            EXPECT_DOUBLE_EQ(height(*matches), c.matches);
        }
        EXPECT_DOUBLE_EQ(height(*other), 12);
        // "landscape" on: no view stands upright.
        for (const auto& v : {ticker, friends, matches, other}) EXPECT_FALSE(v->view->portrait());
        // Raw pointers are collected so that one comparison covers identity, order and number of
        // the children.
        std::vector<platform::DisplayObject*> stacked;
        for (int i = 0; i < bar->view()->numChildren(); ++i) stacked.push_back(bar->view()->getChildAt(i).get());
        EXPECT_EQ(stacked, (std::vector<platform::DisplayObject*>{ticker->view.get(), friends->view.get(),
                                                                  matches->view.get(), other->view.get()}));
        // The contexts go in the reverse of the order in which startBar sets them up, the bar
        // first. Without this the next pass would register the same names while the old members
        // were still in place.
        client.facade().deleteContext(Text(contexts::UserStreamBar));
        client.facade().deleteContext(Text(contexts::ProfileManager));
        client.facade().deleteContext(Text(contexts::User));
        client.facade().deleteContext(Text(contexts::GuiManager));
        // Feature switches outlive the pass, and the last case leaves mobile on, so both are
        // cleared here for whatever runs next.
        for (const char* f : {"mobile", "landscape"}) features::host().disableFeature(f);
    }
}

TEST_F(UserStreamBarMediatorTest, AViewIsStackedOnceAndOnlyAddedViewsAreTakenOut) {
    startBar(3);
    auto ticker = std::make_shared<SubView>("Ticker", std::make_shared<TickerView>(), std::vector<int32_t>{7});
    auto stranger = std::make_shared<SubView>("Stranger", std::make_shared<MatchesView>(), std::vector<int32_t>{9});
    stub().addUserStreamView(ticker);
    // The same mediator a second time must not add a second child.
    stub().addUserStreamView(ticker);
    EXPECT_EQ(bar->view()->numChildren(), 1);
    // Upright because the landscape feature is not switched on here, the counterpart of the check
    // in the test above.
    EXPECT_TRUE(ticker->view->portrait());
    // The stranger was never added. Its removal must leave the ticker in place rather than take
    // out whatever view is there.
    stub().removeUserStreamView(stranger);
    EXPECT_EQ(bar->view()->numChildren(), 1);
    stub().removeUserStreamView(ticker);
    EXPECT_EQ(bar->view()->numChildren(), 0);
    // A removed sub-view's rows are no longer refreshed.
    advance(UserStreamBarMediator::ONLINE_STATE_REFRESH_SECONDS * 1000);
    // The ticker claimed to show id 7, so a bar that still counted it would have recorded a call
    // with 7. With nothing left to ask about, no call is made at all, not even one with an empty
    // list.
    EXPECT_TRUE(profiles->refreshes.empty());
}

TEST_F(UserStreamBarMediatorTest, EveryThreeMinutesTheShownNonFriendsAreRefreshedInOneCall) {
    startBar(3);
    stub().addUserStreamView(
        std::make_shared<SubView>("Ticker", std::make_shared<TickerView>(), std::vector<int32_t>{1002, 1003}));
    // This view shows no non-friends and must add nothing to the request.
    stub().addUserStreamView(std::make_shared<SubView>("Friends", std::make_shared<FriendListView>()));
    stub().addUserStreamView(
        std::make_shared<SubView>("Matches", std::make_shared<MatchesView>(), std::vector<int32_t>{1003}));
    // Three minutes are 3 * 60 * 1000 = 180000 ms. One millisecond less must trigger nothing, and
    // the single one that follows completes the interval.
    advance(179999);
    EXPECT_TRUE(profiles->refreshes.empty());
    advance(1);
    // An id shown in two sub-views is asked twice: the cache merges them.
    EXPECT_EQ(profiles->refreshes, (std::vector<std::vector<int32_t>>{{1002, 1003, 1003}}));
    // The refresh repeats: a second full interval after the first call brings exactly one more.
    advance(180000);
    EXPECT_EQ(profiles->refreshes.size(), 2u);
}

TEST_F(UserStreamBarMediatorTest, HoverWaitsFourHundredMillisecondsAndAQuickReturnChangesNothing) {
    startBar(3);
    auto& view = *bar->view();
    rollOver();
    // One millisecond short of the delay. The long wait after the roll-out then shows that the
    // pending extension was dropped and not merely postponed.
    advance(399);
    rollOut();
    advance(1000);
    EXPECT_FALSE(view.extended());

    rollOver();
    advance(400);
    EXPECT_TRUE(view.extended());
    EXPECT_DOUBLE_EQ(view.width(), UserStreamBar::EXTENDED_WIDTH);
    rollOut();
    // Halfway through the delay for coming in, the pointer returns. The 1000 ms that follow would
    // be ample for the bar to close if the first roll-out were still pending.
    advance(200);
    rollOver();
    advance(1000);
    EXPECT_TRUE(view.extended());
    rollOut();
    advance(400);
    EXPECT_FALSE(view.extended());
    EXPECT_DOUBLE_EQ(view.width(), UserStreamBar::BROUGHT_IN_WIDTH);
}

TEST_F(UserStreamBarMediatorTest, TheBarStaysOutWhileTheBubbleShowsAndThePointerIsLeftOfIt) {
    startBar(3);
    auto bubble = std::make_shared<Bubble>();
    // Registered on the bar's own facade, which is where the bar finds the owner of the bubble.
    bar->facade()->registerMediator(bubble);
    // The bar has to be on the screen and laid out, otherwise its global position below would mean
    // nothing.
    stub().showStreamBar();
    ui.runFrames(2);
    auto& view = *bar->view();
    rollOver();
    advance(400);
    ASSERT_TRUE(view.extended());
    // The bar widens leftwards from the screen's right edge: its left edge as extended.
    ui.runFrames(2);
    // Measured after the widened bar has been laid out again. Taken earlier, it would give the
    // edge of the narrow bar, and the offsets of 20 outside and 10 inside would land in the wrong
    // places.
    const auto left = view.localToGlobal({0, 0});
    bubble->visible = true;

    // The pointer is placed before the roll-out and stays there through the delay, so the bar sees
    // it left of its edge, on the side where the bubble is.
    ui.moveTo(left.x - 20, left.y + 10);
    rollOut();
    advance(400);
    EXPECT_TRUE(view.extended()) << "pointer left of the bar, bubble shown";

    ui.moveTo(left.x + 10, left.y + 10);
    // The bar is still extended from the first half. Rolling over and waiting changes nothing
    // visible, but lets the next roll-out start a fresh delay with the pointer at its new place.
    rollOver();
    advance(400);
    rollOut();
    advance(400);
    EXPECT_FALSE(view.extended()) << "pointer over the bar: it comes in although the bubble shows";
}

TEST_F(UserStreamBarMediatorTest, ARowThePointerRestsOnHasItsBubbleShownByTheOneBubbleMember) {
    startBar(3);
    auto bubble = std::make_shared<Bubble>();
    bar->facade()->registerMediator(bubble);
    auto ticker = std::make_shared<SubView>("Ticker", std::make_shared<TickerView>());
    stub().addUserStreamView(ticker);
    auto renderer = std::make_shared<platform::Sprite>();
    // The renderer sits inside the sub-view, so its event has to bubble up through the view to the
    // bar, as it does from a real row.
    ticker->view->addChild(renderer);
    auto wrapper = std::make_shared<UserStreamBarItemWrapper>(1002u);
    bool reachedAbove = false;
    auto above = std::make_shared<platform::Sprite>();
    // A parent above the bar that would notice the event if it bubbled any further. The bar is
    // expected to handle it and stop it there.
    above->addChild(bar->view());
    auto sub = above->addEventListener(Text(UserStreamBarItemEvent::ITEM_STAYING_OVER),
                                       [&](platform::Event&) { reachedAbove = true; });
    // The same row reports twice, and both reports must reach the bubble's owner, also while the
    // bubble is already shown.
    for (int i = 0; i < 2; ++i)
        renderer->dispatchEvent(
            std::make_shared<UserStreamBarItemEvent>(Text(UserStreamBarItemEvent::ITEM_STAYING_OVER), wrapper));
    ASSERT_EQ(bubble->shown.size(), 2u);
    EXPECT_EQ(bubble->shown[1].first, wrapper);
    EXPECT_EQ(bubble->shown[1].second, renderer);
    EXPECT_FALSE(reachedAbove);
}

TEST_F(UserStreamBarMediatorTest, ShowingPutsTheBarBesideTheRoomOnceAndHidingTakesItOff) {
    startBar(3);
    // The container may already hold other children, so the later count is taken relative to this
    // one.
    const int before = sideBars().numChildren();
    auto shown = [&] { return sideBars().getChildIndex(bar->view()) >= 0; };
    stub().showStreamBar();
    EXPECT_TRUE(shown());
    EXPECT_EQ(bar->step(), "side bar added");
    stub().showStreamBar();
    // The step text tells how far the last call got. On the second call it stays at the start and
    // never reaches the adding, because the bar is already there.
    EXPECT_EQ(bar->step(), "showStreamBar start");
    EXPECT_EQ(sideBars().numChildren(), before + 1);
    stub().hideStreamBar();
    EXPECT_FALSE(shown());
    // Checked from the child's side too: the view must not keep a parent it has been taken out of.
    EXPECT_EQ(bar->view()->parentRaw(), nullptr);

    // Waiting for the first room: the room change shows it.
    bar->showStreamBarOnRoomChange();
    // This record lies behind the user in the User context, so setting its room is the change the
    // bar waits for. No further call to showStreamBar is needed.
    record->setCurrentRoom(Text("1-1002"));
    EXPECT_TRUE(shown());
}

TEST_F(UserStreamBarMediatorTest, LeavingTheBarResetsTheTickersNewMarksOnlyWithTheTickerFeature) {
    for (bool ticker : {false, true}) {
        if (ticker)
            features::enable(features::usbTicker);
        else
            features::disable(features::usbTicker);
        startBar(3);
        // A new controller for each pass, so the count of the second pass starts at zero.
        auto controller = std::make_shared<Ticker>();
        bar->facade()->registerMediator(controller);
        // The bar has to come out fully and go in again, 400 ms each way, before the reset is due.
        // One complete visit gives exactly one reset with the feature on.
        rollOver();
        advance(400);
        rollOut();
        advance(400);
        EXPECT_EQ(controller->resets, ticker ? 1 : 0);
        for (const std::string_view name :
             {contexts::UserStreamBar, contexts::ProfileManager, contexts::User, contexts::GuiManager})
            client.facade().deleteContext(Text(name));
    }
    // The last pass leaves the feature on, so it is switched off for the tests that follow.
    features::disable(features::usbTicker);
}

TEST(GamesTray, OneButtonPerGameNamingTheRowsUserAsAtTheFirstRead) {
    auto wrapper = std::make_shared<UserStreamBarItemWrapper>(1002u);
    GamesTray tray(wrapper);
    EXPECT_EQ(tray.resource(), "gameChoiceDescription");
    // The first read builds the actions from the id of that moment, 1002. They are kept, so after
    // the id changes to 7 the second read returns the same object and the links still name 1002.
    auto first = tray.actions();
    wrapper->setProfileId(7);
    ASSERT_EQ(tray.actions(), first);
    // Games and icons are parallel lists: position i in both describes button i, so a new or moved
    // game must be changed in both, along with the count of 5.
    const char* games[] = {"RockPaperScissors", "FourWins", "FlirtGame", "Memory", "PenaltyGame"};
    const ClassInfo* icons[] = {&IconRockPaperScissorsGame::classInfoStatic(), &IconFourWinsGame::classInfoStatic(),
                                &IconFlirtGame::classInfoStatic(), &IconMemoryGame::classInfoStatic(),
                                &IconPenaltyGame::classInfoStatic()};
    // Asserted, not merely expected, because the loop below indexes five entries.
    ASSERT_EQ(first->actions().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& a = *first->actions()[i];
        EXPECT_EQ(a.action.str(), std::string("action://requestGame/") + games[i] + "/1002");
        EXPECT_EQ(a.icon, icons[i]);
        EXPECT_TRUE(a.trackingPath.isNull());
        EXPECT_FALSE(a.isOnlyAllowedIfOnline || a.isOnlyAllowedIfSameRoom);
        EXPECT_FALSE(a.offlineAction || a.trayContent);
    }
}

}  // namespace
}  // namespace kalvo::testing
