/*
 * Checks how a group window loads, switches tabs, minimises and closes, with the test playing the
 * server. A test creates the window with makeWindow(), opens it through its mediator and then
 * answers or fails the recorded calls one by one, because an answer can set off the next call.
 * Between steps it compares call counts, the view state and the contexts that exist. Tabs are
 * addressed by bare index: 0 is the info view, 1 the challenge history, 2 the league list and 3
 * the global list. The last test needs no window and checks two functions on plain text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "module/groups/GroupsController.h"
#include "module/groups/GroupsFixture.h"
#include "module/groups/GroupsMediator.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupHighscoreData.h"
#include "module/groups/model/GroupInfoData.h"
#include "module/groups/model/GroupsProxy.h"
#include "module/groups/view/GroupMemberList.h"
#include "module/groups/view/GroupsInfoPanel.h"
#include "module/groups/view/GroupsWindow.h"
#include "module/groups/view/InfoBoxCreateGroup.h"
#include "module/groups/view/InfoLeftBoxIn.h"
#include "platform/ui/controls/Button.h"
#include "uikit/model/DialogTextProvider.h"
#include "uikit/model/TabConfig.h"
#include "uikit/view/controls/KalvoTextInputMX.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {
namespace {

using groups::GroupsMediator;
using groups::GroupsWindow;

// One group window context with its mediator, as the groups entry makes it.
class GroupsMediatorTest : public testing::GroupWindowTest {
protected:
    // Only creates the window; the test opens it, so that it can watch the first call. The suffix
    // completes the context name that contextExists is asked for later. A second call replaces all
    // three members without closing the earlier window, so the checks after it concern the new
    // one.
    void makeWindow(const char* suffix = "g1") {
        mediator = std::make_shared<GroupsMediator>();
        context = client.facade().createContext(Text(std::string(groups::GroupsController::WINDOW_PREFIX) + suffix),
                                                Text(), {}, {mediator});
        // Holding the window here keeps it alive after its context has ended, so a test can still
        // ask for its parent.
        window = mediator->flexView();
    }
    // The window's events of a kind, in order.
    Subscription record(const char* type) {
        // The listener keeps the bare type pointer, so the name passed in has to outlive the
        // subscription. Each entry joins the event type with the view state at that moment, which
        // shows whether the event came before or after the switch.
        return window->addEventListener(Text(type), [this, type](platform::Event&) {
            events.push_back(std::string(type) + "@" + window->viewState().str());
        });
    }
    // Opens the own group g1 through membership, group and overview.
    void openOwn() {
        // The order is fixed: getOwnGroup is called only once the membership is answered, and the
        // overview only once the group is. Asking for a call earlier would find none.
        mediator->openView();
        client.answer(client.last("getMyGroupMemberInfo"), Value(membership("g1", "LEADER")));
        client.answer(client.last("getOwnGroup"),
                      Value(group("g1", "Kalvo Crew", {{7, "Al", "LEADER", 10, 0}, {8, "Bo", "MEMBER", 5, 0}})));
        client.answer(client.last("getGroupChallengeOverview"), Value::null());
    }
    std::shared_ptr<GroupsMediator> mediator;
    std::shared_ptr<IContextFacade> context;
    std::shared_ptr<GroupsWindow> window;
    std::vector<std::string> events;
};

TEST_F(GroupsMediatorTest, TheOwnGroupLoadsMembershipGroupAndOverviewUnderTheOverlay) {
    makeWindow();
    mediator->openView();
    EXPECT_EQ(static_cast<int>(client.log()->count("addWindow")), 1);
    EXPECT_TRUE(mediator->loadingOverlay()) << "the overlay covers the window while it loads";
    EXPECT_EQ(client.operations(), std::vector<std::string>{"getMyGroupMemberInfo"});
    client.answer(client.last("getMyGroupMemberInfo"), Value(membership("g1", "LEADER")));
    EXPECT_EQ(client.operations().back(), "getOwnGroup");
    client.answer(client.last("getOwnGroup"), Value(group("g1", "Kalvo Crew", {{7, "Al", "LEADER", 10, 0}})));
    // The id sent is that of the group just received, which ties the third call to the second
    // answer.
    EXPECT_EQ(client.last("getGroupChallengeOverview").args.at(0).asText(), "g1");
    // Null is a complete answer here: it is enough to end the loading, so the overlay goes
    // although there is no overview to show.
    client.answer(client.last("getGroupChallengeOverview"), Value::null());
    EXPECT_FALSE(mediator->loadingOverlay());
    EXPECT_FALSE(mediator->openingView());
    EXPECT_EQ(window->title(), "Kalvo Crew");
    EXPECT_TRUE(window->isUserGroup());
    EXPECT_EQ(window->viewState(), GroupsWindow::INFO);
    ASSERT_TRUE(window->groupInfoData());
    EXPECT_EQ(window->groupInfoData()->name(), "Kalvo Crew");
    EXPECT_TRUE(window->tabConfig()->getItemAt(1).as<TabConfig>()->tabEnabled);
    EXPECT_EQ(window->groupsInfoPanel()->members()->length(), 1u);
    // The opening does not refresh the membership once more.
    EXPECT_EQ(client.count("getMyGroupMemberInfo"), 1u);
}

TEST_F(GroupsMediatorTest, WithoutAGroupTheCreationViewShowsTheBoxWithTheHistoryTabDisabled) {
    makeWindow("newgroup");
    mediator->openView();
    // The null group id is what keeps getOwnGroup from being called, and the final false, not
    // allowed to create, is what comingSoon() reports below.
    client.answer(client.last("getMyGroupMemberInfo"), Value(membership(nullptr, "NONE", false)));
    EXPECT_EQ(client.count("getOwnGroup"), 0u);
    EXPECT_FALSE(window->tabConfig()->getItemAt(1).as<TabConfig>()->tabEnabled);
    // Even without a group the window gets group data, with the WOOD_0 category in it, so its
    // panels have something to show.
    ASSERT_TRUE(window->groupInfoData());
    ASSERT_TRUE(window->groupInfoData()->rankingCategory());
    EXPECT_EQ(window->groupInfoData()->rankingCategory()->val(), "WOOD_0");
    ASSERT_TRUE(mediator->creationBox());
    EXPECT_TRUE(mediator->creationBox()->comingSoon()) << "not allowed to create";
    EXPECT_FALSE(mediator->loadingOverlay());
    // A failed own group also leads to the creation view.
    makeWindow("g9");
    mediator->openView();
    // This membership does name a group, so loading goes one step further than above before it
    // fails. Creating is allowed by default here, and only the presence of the box is checked.
    client.answer(client.last("getMyGroupMemberInfo"), Value(membership("g9", "MEMBER")));
    client.fail(client.last("getOwnGroup"));
    EXPECT_TRUE(mediator->creationBox());
}

TEST_F(GroupsMediatorTest, AFailedFirstMembershipClosesTheWindowAndEndsItsContext) {
    makeWindow();
    mediator->openView();
    // At this point neither a membership nor a group is known. A failure one step later, in
    // getOwnGroup, leads to the creation view instead.
    client.fail(client.last("getMyGroupMemberInfo"));
    EXPECT_FALSE(client.facade().contextExists(Text(std::string(groups::GroupsController::WINDOW_PREFIX) + "g1")));
    EXPECT_FALSE(window->parent());
}

TEST_F(GroupsMediatorTest, EachTabListIsFetchedOnceAndTheInfoTabRefreshesTheMembership) {
    makeWindow();
    openOwn();
    // Both subscriptions are held in locals until the test ends, although the checks read only the
    // shared events list.
    auto infoEvents = record(groups::GroupsViewEvent::GROUP_INFO_VIEW_CHANGE);
    auto globalEvents = record(groups::GroupsViewEvent::GROUP_GLOBAL_HIGHSCORE_VIEW_CHANGE);
    // The event is raised before the view changes, and only on a change or with force.
    window->handleViewChange(0);
    EXPECT_TRUE(events.empty());
    window->handleViewChange(3);
    EXPECT_EQ(events, std::vector<std::string>{"viewChangeGlobalHighscore@info"});
    EXPECT_EQ(client.count("getGlobalHighscores"), 1u);
    // The answer holds an empty highscore list and leaves the top members unset, the case in which
    // the window's globalTopMembers must be null.
    auto highscores = std::make_shared<GroupHighscoresWithTopMembers>();
    highscores->setGroupHighscores(std::make_shared<platform::ArrayCollection>());
    client.answer(client.last("getGlobalHighscores"), Value(highscores));
    EXPECT_TRUE(window->globalTopMembers.isNull()) << "no top members: none";
    window->handleViewChange(0);
    // One call comes from openOwn() and one from this return to tab 0.
    EXPECT_EQ(client.count("getMyGroupMemberInfo"), 2u) << "back on the info tab the membership is refreshed";
    client.answer(client.last("getMyGroupMemberInfo"), Value(membership("g1", "LEADER")));
    EXPECT_EQ(client.count("getOwnGroup"), 2u) << "the shown group is the own one";
    // Tab 3 is visited a second time and tab 2 is asked for twice in a row, yet each list has been
    // requested once at the end. The refresh on returning belongs to the info tab alone.
    window->handleViewChange(3);
    window->handleViewChange(2);
    window->handleViewChange(2);
    window->handleViewChange(1);
    EXPECT_EQ(client.count("getGlobalHighscores"), 1u);
    EXPECT_EQ(client.count("getLeagueHighscores"), 1u);
    EXPECT_EQ(client.count("getGroupChallengeHistory"), 1u);
    // The first forced call leaves the history tab, so its event is recorded with the history
    // state. Only the second one starts on the info view and can give "viewChangedToInfo@info",
    // which is why the call is made twice.
    window->handleViewChange(0, true, true);
    window->handleViewChange(0, true, true);
    EXPECT_EQ(events.back(), "viewChangedToInfo@info") << "force raises it again";
}

TEST_F(GroupsMediatorTest, TheGlobalListGetsADividerBeforeTheFirstEntryOfEachLeagueInIt) {
    struct Case {
        std::vector<int32_t> ratings;
        std::string shown;
    };
    // By the fixture's bounds 3000 is above MASTER_low (2800), 2500 lies in DIAMOND, 900 in SILVER
    // (500 to 1000) and 10 in WOOD. PLATINUM, GOLD and BRONZE have no entry and so get no divider.
    // In the second case 2800 is both DIAMOND_high and MASTER_low, and DIAMOND is expected. An
    // empty list stays empty.
    const Case cases[] = {
        {{3000, 2500, 900, 10}, "MASTER 3000 DIAMOND 2500 SILVER 900 WOOD 10"},
        // A rating at a league's upper bound is that league's; at the next one's, the next league's.
        {{2800, 2000, 1000}, "DIAMOND 2800 PLATINUM 2000 SILVER 1000"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        platform::ArrayCollection list;
        for (int32_t r : c.ratings)
            list.addItem(Value(std::make_shared<groups::GroupHighscoreData>(Text("g"), Text(""), Text("G"), false, 10,
                                                                            1, nullptr, r, 1, 0, true)));
        // The list is changed in place. The ratings go in from highest to lowest, so the entries
        // of one league stand together.
        GroupsMediator::insertLeagueDividers(list);
        std::string shown;
        // Dividers and entries share one list and are told apart by type: a divider adds its
        // league name, an entry its rating. The text therefore shows the order as well as the
        // number of dividers.
        for (const auto& item : list.items()) {
            if (!shown.empty()) shown += " ";
            if (auto league = item.as<GroupLeague>())
                shown += league->val().str();
            else
                shown += std::to_string(item.as<groups::GroupHighscoreData>()->rating());
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(GroupsMediatorTest, ADeletedGroupShowsItsNoticeWhoseOkEndsTheWindow) {
    makeWindow("g2");
    mediator->openGroupById(Text("g2"));
    EXPECT_TRUE(mediator->isCreatedById());
    // The user belongs to g1 while the window was opened for g2, so the group is fetched by id
    // through getGroup and not through getOwnGroup.
    client.answer(client.last("getMyGroupMemberInfo"), Value(membership("g1", "LEADER")));
    EXPECT_EQ(client.last("getGroup").args.at(0).asText(), "g2");
    // The name carries markup so that the notice can be seen to escape it when it fills the {0} of
    // the bundle's text. The DELETED status also ends the loading here, so no overview is
    // requested.
    client.answer(client.last("getGroup"), Value(group("g2", "Old <b>Crew</b>", {}, "DELETED")));
    ASSERT_TRUE(mediator->deletedNotice());
    EXPECT_EQ(mediator->deletedNotice()->copyText()->resolve(), "The Group Old &lt;b&gt;Crew&lt;/b&gt; was deleted!");
    EXPECT_TRUE(client.gui().modal);
    EXPECT_EQ(client.count("getGroupChallengeOverview"), 0u);
    // Raises the dialog's button event directly instead of clicking. The modal dialog has to go as
    // well as the window's context.
    mediator->deletedNotice()->dispatchEvent(
        std::make_shared<platform::Event>(Text(StandardDialog::DIALOG_BUTTON_CLICKED)));
    EXPECT_FALSE(client.gui().modal);
    EXPECT_FALSE(client.facade().contextExists(Text(std::string(groups::GroupsController::WINDOW_PREFIX) + "g2")));
}

TEST_F(GroupsMediatorTest, MaximisingRestoresTheWindowAndReloadsTheFirstTab) {
    makeWindow();
    openOwn();
    // Leaves the first tab beforehand, so that being on INFO after maximising is a real change and
    // not just the state the window was opened in.
    window->handleViewChange(2);
    window->dispatchEvent(std::make_shared<platform::Event>(Text(KalvoWindow::MINIMIZE)));
    ASSERT_EQ(client.gui().bar.size(), 1u);
    EXPECT_FALSE(window->parent());
    // Counted after minimising, so the single extra call below can only come from restoring the
    // window.
    const auto before = client.count("getMyGroupMemberInfo");
    mediator->maximizeGroupWindow();
    EXPECT_TRUE(client.gui().bar.empty());
    EXPECT_TRUE(window->parent());
    EXPECT_EQ(window->viewState(), GroupsWindow::INFO);
    EXPECT_EQ(client.count("getMyGroupMemberInfo"), before + 1);
}

TEST_F(GroupsMediatorTest, OnAPhoneTheShopTabsFollowTheOrientationAndTheSelectedTabStays) {
    // Switched on before the window is made, so the window is already built with the phone
    // setting. The flag stays on when the test ends; the fixture's constructor turns it off for
    // the next one.
    features::enable(features::mobile);
    makeWindow();
    openOwn();
    window->handleViewChange(2);
    const auto tabsBefore = window->tabConfig()->length();
    features::enable(features::landscape);
    // Setting the flag and announcing it are two steps in this test: the window is told of the new
    // orientation by this event.
    features::host().dispatchEvent(std::make_shared<platform::Event>(Text("landscapeChanged")));
    EXPECT_GT(window->tabConfig()->length(), tabsBefore) << "the shop tabs appear in landscape";
    EXPECT_EQ(window->selectedIndex(), 2);
    // Going back to portrait must bring back the same number of tabs as before and still leave the
    // league list selected.
    features::disable(features::landscape);
    features::host().dispatchEvent(std::make_shared<platform::Event>(Text("landscapeChanged")));
    EXPECT_EQ(window->tabConfig()->length(), tabsBefore);
    EXPECT_EQ(window->selectedIndex(), 2);
}

// --- the entry's safe names

TEST(GroupsControllerNames, OnlyAGroupIdThatCannotNameAnotherContextOrAPathOnTheSiteIsUsed) {
    // The two answers are independent: most rows are usable as a group id without being a site
    // path, and the one path in the table is both.
    struct Case {
        const char* text;
        bool groupId;
        bool path;
    };
    // "newgroup" is refused because it is the suffix of the window without a group, and "a::b"
    // because "::" separates the parts of a context name. A site path starts with exactly one
    // slash, since two would start a host name, and has neither a query nor a fragment.
    const Case cases[] = {
        {"g-kalvo-crew", true, false},
        {"", false, false},
        {"newgroup", false, false},
        {"a::b", false, false},
        {"a\nb", false, false},
        {"/faq/groups/create-groups", true, true},
        {"//evil.example/x", true, false},
        {"/faq?x=1", true, false},
        {"/faq#top", true, false},
        {"https://evil.example/", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(groups::GroupsController::isUsableGroupId(c.text), c.groupId) << c.text;
        EXPECT_EQ(groups::GroupsController::isSitePath(c.text), c.path) << c.text;
    }
}

}  // namespace
}  // namespace kalvo
