/*
 * Checks the group info tab view by view: the panel that builds the member rows, the info box with
 * renaming, the box that creates a group, the sortable member table with its menu, and a single
 * row. The tests hand a view its membership and data, then act on it as a user would and read back
 * what it shows. Requests to the server are recorded, and a test answers or fails them itself, so
 * it can look at the state both before and after a reply. Two sources say which group the user is
 * in, the profile (memberOf) and the info given to the view (membership), and they must agree
 * before a view will send a change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "domain/catalogue/ProductImpl.h"
#include "module/groups/GroupsFixture.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupChallengeData.h"
#include "module/groups/model/GroupInfoData.h"
#include "module/groups/model/GroupMemberData.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/ContributionBar.h"
#include "module/groups/view/DropDownMenu.h"
#include "module/groups/view/GroupImageView.h"
#include "module/groups/view/GroupMemberItemRenderer.h"
#include "module/groups/view/GroupMemberList.h"
#include "module/groups/view/GroupMemberTabView.h"
#include "module/groups/view/GroupsInfoPanel.h"
#include "module/groups/view/InfoBoxCreateGroup.h"
#include "module/groups/view/InfoLeftBoxIn.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "support/ui/Named.h"
#include "uikit/view/controls/KalvoTextInputMX.h"

namespace kalvo {
namespace {

using groups::GroupInfoData;
using groups::GroupMemberData;
using groups::GroupMemberList;
using groups::GroupsInfoPanel;
using groups::InfoLeftBoxIn;

// The name and the ranking are fixed; the id, rating and members vary. The id is what tests match
// against the viewer's own group, and "Kalvo Crew" is the old name the rename test expects to
// survive a refusal. Members may stay null where no rows are looked at.
std::shared_ptr<GroupInfoData> info(const char* id, uint32_t rating = 1200,
                                    std::shared_ptr<platform::ArrayCollection> members = nullptr) {
    return std::make_shared<GroupInfoData>(Text("Kalvo Crew"), Text(id), Text(""),
                                           std::make_shared<GroupRankingCategory>(Text("GOLD_2")), 3, rating, 10,
                                           std::move(members));
}

// A running challenge from begin to end (server units), with an icon objective.
std::shared_ptr<groups::GroupChallengeData> running(double begin, double end, int32_t score = 100) {
    auto o = std::make_shared<GroupChallengeOverview>();
    o->setChallengeStatus(std::make_shared<ChallengeStatus>(Text("RUNNING")));
    o->setChallengeBegin(begin);
    o->setChallengeEnd(end);
    // The remaining time is given on its own and not worked out from begin and end, so small
    // bounds such as 1000 and 2000 can be used and compared directly with the members' join times.
    o->setTimeUntilTheChallengeEnd(60000);
    o->setGroupScore(score);
    o->setChallengeObjectiveType(std::make_shared<GroupChallengeObjectiveType>(Text("FAMEPOINTS")));
    return groups::GroupChallengeData::create(o, nullptr);
}

// Builders that hand back a view ready for use, and readers that turn its state into short
// strings. A failed comparison then prints the whole row order or all three marks at once, not
// just one differing field.
class GroupInfoTabTest : public testing::GroupWindowTest {
protected:
    // The panel gets its host, its size and a first validation before the test hands it any data.
    std::shared_ptr<GroupsInfoPanel> panel() {
        auto p = ui.add(std::make_shared<GroupsInfoPanel>());
        p->setHost(host);
        p->setActualSize(780, 480);
        ui.validate();
        return p;
    }
    // Writes a row as its name, then "+" if the member is new, then "." if the row draws no
    // separator line. "Bo+." is thus a new member in a row without a separator.
    static std::vector<std::string> rows(const platform::ArrayCollection& list) {
        std::vector<std::string> out;
        for (const auto& item : list.items()) {
            auto m = item.as<GroupMemberData>();
            out.push_back(m->name().str() + (m->isNew() ? "+" : "") + (m->lines() ? "" : "."));
        }
        return out;
    }
    // A member table showing these members to the viewer, in the shown group.
    std::shared_ptr<GroupMemberList> table(const char* viewerGroup, const char* viewerRole,
                                           const std::vector<Member>& list, double total = 0) {
        auto t = ui.add(std::make_shared<GroupMemberList>());
        t->setHost(host);
        t->setActualSize(600, 300);
        t->setUserGroupMemberInfo(membership(viewerGroup, viewerRole));
        // The shown group is g1 throughout, so a viewer group of g2 or null makes the viewer an
        // outsider while "g1" makes them a member of this group.
        t->setGroupId(Text("g1"));
        auto data = std::make_shared<platform::ArrayCollection>();
        for (const auto& m : list) {
            // The numeric rank is derived from the role, so the two cannot disagree in a test row.
            // Only the id, contribution, name and role of a Member reach the table here; its fifth
            // value, the join time used by the panel tests, is ignored.
            auto role = std::make_shared<GroupRole>(Text(m.role));
            data->addItem(Value(std::make_shared<GroupMemberData>(
                m.id, 0, m.contribution, total, true, false, Text(m.name),
                std::make_shared<groups::GroupRankData>(groups::GroupUtils::roleToId(role), role), Value::null(),
                true)));
        }
        t->setData(data);
        ui.validate();
        return t;
    }
    // Searches the table's current data on each call, so the caller sees the state after a sort, a
    // reply or a kick. The first match wins and an unknown name gives null, which the tests would
    // dereference, so names within one table must be distinct and present.
    static std::shared_ptr<GroupMemberData> member(const GroupMemberList& t, const char* name) {
        for (const auto& item : t.data()->items())
            if (item.as<GroupMemberData>()->name() == name) return item.as<GroupMemberData>();
        return nullptr;
    }
    // Gives the names in the order the table now holds its data, separated by single spaces; an
    // empty table gives an empty string.
    static std::string order(const GroupMemberList& t) {
        std::string out;
        for (const auto& item : t.data()->items())
            out += (out.empty() ? "" : " ") + item.as<GroupMemberData>()->name().str();
        return out;
    }
    // Joins the marks of the member, rank and contribution tabs with bars, so "||" means no tab is
    // marked and text before the first bar means the list is sorted by name.
    static std::string marks(const GroupMemberList& t) {
        return testing::named<groups::GroupMemberTabView>(t, "memberTab")->mark().str() + "|" +
               testing::named<groups::GroupMemberTabView>(t, "rankTab")->mark().str() + "|" +
               testing::named<groups::GroupMemberTabView>(t, "contributionTab")->mark().str();
    }
    // Uses the menu entry of that label.
    static void choose(GroupMemberList& t, const char* label) {
        // The callback receives the entry's own data, as it tells the callback what to act on. An
        // entry without data or callback is skipped, and a label that is not in the menu does
        // nothing, so the mistake only shows in the expectations that follow.
        for (const auto& row : t.menu()->rows())
            if (row->shownLabel() == label && row->data() && row->data()->callbackFunction())
                row->data()->callbackFunction()(*row->data());
    }
};

// --- the panel

TEST_F(GroupInfoTabTest, RowsFollowTheDeliveredOrderAndMarkWhoJoinedDuringTheChallenge) {
    auto p = panel();
    // The challenge goes in before the group info, so its begin, end and score are known when the
    // rows are made from the members.
    p->setGroupChallengeData(running(1000, 2000));
    // Running with its icon already there: the rows are built at once.
    p->setGroupInfoData(info("g1", 1200,
                             members({{7, "Al", "LEADER", 10, 500},
                                      {8, "Bo", "MEMBER", 5, 1000},
                                      {9, "Cy", "MEMBER", 0, 2000},
                                      {10, "Di", "MEMBER", 0, 2001}})));
    // With bounds 1000 and 2000, Al joined at 500 and is not new, Bo at 1000 and Cy at 2000 sit
    // exactly on the bounds and both count, and Di at 2001 is too late. Only Di, in the last row,
    // lacks the separator.
    EXPECT_EQ(rows(*p->members()), (std::vector<std::string>{"Al", "Bo+", "Cy+", "Di."}));
    EXPECT_EQ(p->groupMemberProfileIds(), (std::vector<int32_t>{7, 8, 9, 10}));
    // 100 is the challenge's group score from running(), not the sum of the members'
    // contributions, which is 15 here.
    EXPECT_EQ(p->members()->getItemAt(0).as<GroupMemberData>()->totalGroupScore(), 100);
    // A begin of 0 makes nobody new; no challenge at all gives no score.
    p->setGroupChallengeData(running(0, 2000));
    p->setGroupInfoData(info("g1", 1200, members({{8, "Bo", "MEMBER", 5, 1000}})));
    // Bo's 1000 lies between 0 and 2000, so a plain range check would mark him as new; a begin of
    // 0 has to be treated as a case of its own.
    EXPECT_EQ(rows(*p->members()), (std::vector<std::string>{"Bo."}));
    p->setGroupChallengeData(nullptr);
    p->setGroupInfoData(info("g1", 1200, members({})));
    // An empty member list must clear the row and the profile id left by the call before.
    EXPECT_EQ(p->members()->length(), 0u);
    EXPECT_TRUE(p->groupMemberProfileIds().empty());
}

TEST_F(GroupInfoTabTest, RowsWaitForARunningChallengesPictureButNotForEver) {
    auto p = panel();
    auto o = std::make_shared<GroupChallengeOverview>();
    o->setChallengeStatus(std::make_shared<ChallengeStatus>(Text("RUNNING")));
    o->setChallengeBegin(1);
    o->setChallengeEnd(2);
    o->setTimeUntilTheChallengeEnd(60000);
    // A badge objective whose picture never comes.
    o->setChallengeObjectiveType(std::make_shared<GroupChallengeObjectiveType>(Text("BADGE")));
    p->setGroupChallengeData(groups::GroupChallengeData::create(o, nullptr));
    p->setGroupInfoData(info("g1", 1200, members({{8, "Bo", "MEMBER", 5, 1}})));
    EXPECT_EQ(p->members()->length(), 0u);
    // The wait is measured on the test clock, so it can be skipped without sleeping. A frame is
    // run afterwards to give the panel its chance to react.
    ui.clock().advance(groups::GroupsInfoPanel::CHALLENGE_IMAGE_WAIT_MS);
    ui.runFrames(1);
    // Bo joined at 1, which equals the begin, so he is new, and as the only row he is also the
    // last one and has no separator. The begin is 1 because 0 would mark nobody.
    EXPECT_EQ(rows(*p->members()), (std::vector<std::string>{"Bo+."}));
}

TEST_F(GroupInfoTabTest, OnlyOfficersAndAboveOfTheShownGroupMayInvite) {
    struct Case {
        const char* ownGroup;
        const char* role;
        bool allowed;
    };
    // Two things must hold together: the viewer's group is the shown one, and the role there is
    // officer or higher. An officer of g2 has the role but the wrong group, and a missing role or
    // a missing group both count as not allowed.
    const Case cases[] = {{"g1", "OFFICER", true},  {"g1", "COLEADER", true}, {"g1", "LEADER", true},
                          {"g1", "MEMBER", false},  {"g1", "NONE", false},    {"g1", nullptr, false},
                          {"g2", "OFFICER", false}, {nullptr, nullptr, false}};
    auto p = panel();
    // One panel serves all cases, so each also shows that the previous answer is not kept, for
    // example when LEADER is followed by MEMBER.
    for (const auto& c : cases) {
        p->setUserGroupMemberInfo(membership(c.ownGroup, c.role));
        p->setGroupInfoData(info("g1"));
        EXPECT_EQ(p->isAllowedToInvite(), c.allowed)
            << (c.ownGroup ? c.ownGroup : "-") << " " << (c.role ? c.role : "-");
    }
    p->setGroupInfoData(nullptr);
    EXPECT_FALSE(p->isAllowedToInvite());
}

// --- the info box

TEST_F(GroupInfoTabTest, AVisitorLeadingAnotherGroupGetsNoEditPictureOrDeleteControls) {
    auto box = ui.add(std::make_shared<InfoLeftBoxIn>());
    box->setHost(host);
    box->setUserGroupMemberInfo(membership("g2", "LEADER"));
    box->setGroupInfoData(info("g1"));
    EXPECT_FALSE(box->isMember());
    // Leadership is judged against the shown group: the viewer's role is LEADER, but in g2, so it
    // grants nothing on g1.
    EXPECT_FALSE(box->isLeader());
    EXPECT_FALSE(testing::named<platform::Button>(*box, "editButton")->visible());
    EXPECT_FALSE(testing::named<platform::Button>(*box, "deleteButton")->visible());
    EXPECT_FALSE(box->leaveGroupButton()->visible());
    EXPECT_FALSE(box->groupImageView()->imageButtonsEnabled());
    // Only the membership changes here and the group info is not set again, so the box has to
    // refresh its controls from either setter.
    box->setUserGroupMemberInfo(membership("g1", "LEADER"));
    EXPECT_TRUE(testing::named<platform::Button>(*box, "editButton")->visible());
    EXPECT_TRUE(testing::named<platform::Button>(*box, "deleteButton")->visible());
    EXPECT_TRUE(box->groupImageView()->imageButtonsEnabled());
}

// The rank line holds the "GLOBAL:" caption and the rank, each with its own tooltip; the score
// line carries none of them.
TEST_F(GroupInfoTabTest, EachRankTooltipSitsOnItsOwnText) {
    // The box is neither on the stage nor given a host, so the caption and the tooltips must
    // already be in place once it is constructed.
    InfoLeftBoxIn box;
    EXPECT_EQ(box.globalRankCaption()->text(), "GLOBAL:");
    EXPECT_EQ(box.globalRankCaption()->toolTip(), "Your rank on the global highscore list");
    EXPECT_EQ(box.rankText()->toolTip(), "Your rank on the highscore list");
    EXPECT_TRUE(box.scoreText()->toolTip().isNull() || box.scoreText()->toolTip().empty());
    EXPECT_EQ(box.globalRankCaption()->parent(), box.rankText()->parent());
}

TEST_F(GroupInfoTabTest, TheLeagueBarCountsFromTheLeagueReachedToTheNext) {
    InfoLeftBoxIn box;
    struct Case {
        uint32_t rating;
        // Current is the rating above the bound of the league reached, and high is the distance
        // from that bound to the next. 2799 gives 799 of 800, so that league starts at 2000 and
        // the next at 2800. The icon is that of the league still to be reached, which is why a
        // rating of 0 already shows BRONZE.
        uint32_t current, high;
        const char* icon;
    };
    const Case cases[] = {
        {0, 0, 100, "BRONZE_highscore"},
        {50, 50, 100, "BRONZE_highscore"},
        {500, 0, 500, "GOLD_highscore"},  // at a bound: that league, the bar starts empty
        {2799, 799, 800, "MASTER_highscore"},
        {2800, 2800, 2800, ""},  // from MASTER on: full, no icon
        {4000, 4000, 4000, ""},
    };
    // From 2800 on there is no next bound to measure against, so both values are the rating
    // itself, 4000 of 4000 for instance, and the bar stays full.
    for (const auto& c : cases) {
        EXPECT_EQ(box.getBarCurrent(c.rating), c.current) << c.rating;
        EXPECT_EQ(box.getBarHigh(c.rating), c.high) << c.rating;
        EXPECT_EQ(box.getNextLeagueImage(c.rating), c.icon) << c.rating;
    }
}

TEST_F(GroupInfoTabTest, RenamingSendsOnlyAChangedCleanNameAndShowsATakenName) {
    // The profile and the box must both name g1; if the profile names another group, saving
    // reloads the info instead of sending the name.
    memberOf("g1", "LEADER");
    auto box = ui.add(std::make_shared<InfoLeftBoxIn>());
    box->setHost(host);
    box->setUserGroupMemberInfo(membership("g1", "LEADER"));
    box->setGroupInfoData(info("g1"));
    std::vector<std::string> raised;
    auto watch = box->addEventListener(Text(groups::GroupsViewEvent::UPDATE_GROUP_NAME_CONTAIN_BAD_WORD),
                                       [&](platform::Event& e) { raised.push_back(e.type().str()); });
    // Unchanged: nothing sent, renaming ends.
    box->editClicked();
    EXPECT_TRUE(box->renaming());
    box->saveClicked();
    EXPECT_FALSE(box->renaming());
    EXPECT_EQ(client.count("updateGroupName"), 0u);
    // A bad word: the event, nothing sent.
    badwords->bad = {"darn"};
    box->editClicked();
    box->groupNameInput()->setText(Text("darn crew"));
    box->saveClicked();
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(client.count("updateGroupName"), 0u);
    // The list cannot be had: nothing sent, renaming stays, the fault text shows.
    badwords->unavailable = true;
    // Editing is not started again here, because the refused word left the renaming open and the
    // next text can be typed straight away.
    box->groupNameInput()->setText(Text("New Crew"));
    box->saveClicked();
    EXPECT_EQ(client.count("updateGroupName"), 0u);
    EXPECT_TRUE(box->renaming());
    ASSERT_FALSE(log->of("showErrorText").empty());
    badwords->unavailable = false;
    // A taken name: the warning, the old name stays.
    box->saveClicked();
    // The failed lookup left "New Crew" in the input, so this second save sends it without it
    // being typed again.
    ASSERT_EQ(client.count("updateGroupName"), 1u);
    EXPECT_EQ(client.last("updateGroupName").args.at(0).asText(), "New Crew");
    client.fail(client.last("updateGroupName"), "IllegalArgument.GroupAlreadyExists");
    // The earlier lookup failure also wrote an error text, so the newest entry is taken. Searching
    // backwards from position 0 can only match at the very start, which makes this a prefix check
    // and lets further details follow the message.
    const std::string shown = log->of("showErrorText").back();
    EXPECT_EQ(shown.rfind("showErrorText " + std::to_string(ErrorLevel::WARNING) +
                              " We are sorry, but a group with this name already exists! ",
                          0),
              0u)
        << shown;
    // The name is not changed ahead of the reply, so after a refusal there is nothing to undo.
    EXPECT_EQ(box->currentName(), "Kalvo Crew");
    EXPECT_FALSE(box->renaming());
    // Accepted: the new name shows.
    box->editClicked();
    // The refusal closed the renaming, unlike the bad word before it, so editing had to be started
    // again for this attempt.
    box->groupNameInput()->setText(Text("Crew Two"));
    box->saveClicked();
    // The reply is null and carries no name: the box takes over the name it sent, once the server
    // has accepted it.
    client.answer(client.last("updateGroupName"), Value::null());
    EXPECT_EQ(box->nameText()->text(), "Crew Two");
    // A tab change (the panel's dispose) discards what was typed.
    box->editClicked();
    box->groupNameInput()->setText(Text("Typed"));
    box->dispose();
    EXPECT_FALSE(box->renaming());
    // The input goes back to the last accepted name, "Crew Two", and not to the one the group info
    // first delivered.
    EXPECT_EQ(box->groupNameInput()->text(), "Crew Two");
}

TEST_F(GroupInfoTabTest, AWindowOfAGroupThatIsNoLongerTheUsersSendsNoRename) {
    // The profile's membership moved on to g3 meanwhile.
    memberOf("g3", "LEADER");
    auto box = ui.add(std::make_shared<InfoLeftBoxIn>());
    box->setHost(host);
    // The box still believes the user leads g1, so editing can be started as usual. The clash with
    // the profile's g3 only comes to light on saving.
    box->setUserGroupMemberInfo(membership("g1", "LEADER"));
    box->setGroupInfoData(info("g1"));
    int reloads = 0;
    auto watch = box->addEventListener(Text(GroupMemberList::RELOAD_INFO), [&](platform::Event&) { ++reloads; });
    box->editClicked();
    box->groupNameInput()->setText(Text("New Crew"));
    box->saveClicked();
    EXPECT_EQ(client.count("updateGroupName"), 0u);
    // The new name is changed and holds no bad word, so the membership alone stops the request,
    // and the box asks once for fresh info in place of sending.
    EXPECT_EQ(reloads, 1);
}

// --- the creation box

TEST_F(GroupInfoTabTest, TheCreationBoxShowsThePriceOrComingSoon) {
    struct Case {
        const char* vip;
        bool allowed;
        bool answered;  // a product, else an empty list
        // The expected start of the button label; whatever follows the number is not compared. A
        // VIP sees 4000 for a product priced at 5000, a fifth less.
        std::string label;
    };
    const Case cases[] = {
        {"NONE", true, true, "Create Group (5000"},
        {"VIP", true, true, "Create Group (4000"},
        {"NONE", false, true, "Coming Soon"},
        {"NONE", true, false, "Coming Soon"},
    };
    for (const auto& c : cases) {
        // 7 is the id of the user at the screen, also in the table tests, so this sets the status
        // that the price is worked out for.
        profiles->add(7, c.vip);
        auto box = ui.add(std::make_shared<groups::InfoBoxCreateGroup>());
        box->setHost(host);
        box->setIsAllowedToCreate(c.allowed);
        ui.validate();
        // The label is settled only by the reply, so the test picks up the request this box has
        // just made and answers it with either one product or an empty list.
        auto& request = client.last("getProductsBySku");
        auto list = std::make_shared<Array>();
        if (c.answered) {
            auto product = std::make_shared<ProductImpl>();
            product->setSku(Text("group"));
            auto attributes = makeObject();
            attributes->set(Text("price"), Value(Text("5000")));
            product->setAttributes(attributes);
            auto tags = makeObject();
            tags->set(Text("virtual:coins"), Value(true));
            product->setProductTagsMap(tags);
            list->push(Value(std::static_pointer_cast<Object>(product)));
        }
        client.answer(request, Value(list));
        EXPECT_TRUE(box->createGroupButton()->label().str().starts_with(c.label))
            << c.vip << " " << box->createGroupButton()->label().str();
        // The button stays disabled in all four cases, even with a price on it; it is the name
        // input that tells whether a group can be created.
        EXPECT_FALSE(box->createGroupButton()->enabled());
        EXPECT_EQ(box->groupNameInput()->enabled(), c.label != "Coming Soon");
        // Each case builds a box of its own, so the old one leaves the stage before the next is
        // added.
        ui.stage().removeChild(box);
    }
}

// --- the member table

TEST_F(GroupInfoTabTest, TheMenuOffersWhatTheViewersRoleAllows) {
    // One member for each role. Al has id 7, the viewer's own, so his row counts as the own row
    // whatever role a case gives the viewer.
    const std::vector<Member> crew{{7, "Al", "LEADER", 0, 0},
                                   {8, "Bo", "COLEADER", 0, 0},
                                   {9, "Cy", "OFFICER", 0, 0},
                                   {10, "Di", "MEMBER", 0, 0},
                                   {11, "Ed", "NONE", 0, 0}};
    struct Case {
        const char* viewerGroup;
        const char* viewerRole;
        const char* on;
        std::vector<std::string> entries;
    };
    // An outsider in another group may only chat, and a viewer without a group gets no menu.
    // Demote is missing for a plain member, who has no lower role to go to. A co-leader may raise
    // Di to officer but not Cy to co-leader, the viewer's own level, while a leader may promote
    // even a co-leader. Ed, whose role is NONE, offers nothing even to the leader.
    const Case cases[] = {
        {nullptr, nullptr, "Bo", {}},
        {"g2", "LEADER", "Bo", {"Chat"}},
        {"g1", "LEADER", "Al", {}},  // the own row
        {"g1", "LEADER", "Bo", {"Chat", "Promote", "Demote", "Kick"}},
        {"g1", "LEADER", "Cy", {"Chat", "Promote", "Demote", "Kick"}},
        {"g1", "LEADER", "Di", {"Chat", "Promote", "Kick"}},
        {"g1", "LEADER", "Ed", {}},
        {"g1", "COLEADER", "Cy", {"Chat", "Demote", "Kick"}},
        {"g1", "COLEADER", "Di", {"Chat", "Promote", "Kick"}},
        {"g1", "OFFICER", "Di", {"Chat", "Kick"}},
        {"g1", "OFFICER", "Bo", {"Chat"}},
        {"g1", "MEMBER", "Cy", {"Chat"}},
    };
    for (const auto& c : cases) {
        auto t = table(c.viewerGroup, c.viewerRole, crew);
        t->openMenuFor(member(*t, c.on), 10, 40);
        EXPECT_EQ(t->menu()->labels(), c.entries) << (c.viewerRole ? c.viewerRole : "-") << " on " << c.on;
        // With no entries the menu must stay hidden and not open as an empty box.
        EXPECT_EQ(t->menuShown(), !c.entries.empty());
        ui.stage().removeChild(t);
    }
}

TEST_F(GroupInfoTabTest, ChatOpensTheMembersProfileOnItsPrivateChat) {
    auto t = table("g1", "MEMBER", {{7, "Al", "MEMBER", 0, 0}, {8, "Bo", "LEADER", 0, 0}});
    t->openMenuFor(member(*t, "Bo"), 10, 40);
    choose(*t, "Chat");
    ASSERT_EQ(log->of("showProfile").size(), 1u);
    EXPECT_NE(log->of("showProfile")[0].find("openPrivateChat"), std::string::npos) << log->of("showProfile")[0];
    // 8 is Bo's id, so the profile opened is that of the clicked member and not the viewer's own,
    // which is 7.
    EXPECT_NE(log->of("showProfile")[0].find("8"), std::string::npos);
    EXPECT_FALSE(t->menuShown()) << "using an entry hides the menu";
}

TEST_F(GroupInfoTabTest, TabsSortTheMembersAndShowTheirMark) {
    // The total of 65 is the sum of the four contributions. It must not be 0, as the contribution
    // tab would then ignore clicks.
    auto t = table("g1", "LEADER",
                   {{7, "al", "LEADER", 5, 0},
                    {8, "Bo", "MEMBER", 30, 0},
                    {9, "Cy", "MEMBER", 20, 0},
                    {10, "Di", "OFFICER", 10, 0}},
                   65);
    EXPECT_EQ(order(*t), "al Di Bo Cy") << "handed over in role order, equal roles by contribution";
    EXPECT_EQ(marks(*t), "||");
    t->tabClicked(GroupMemberList::Order::Name);
    // Capital letters have lower code units than small ones, so "al" comes after "Di" although it
    // would lead an alphabetical list that ignores case.
    EXPECT_EQ(order(*t), "Bo Cy Di al") << "first click ascending, by code unit";
    EXPECT_EQ(marks(*t), "\xCB\x84||");
    t->tabClicked(GroupMemberList::Order::Name);
    EXPECT_EQ(order(*t), "al Di Cy Bo");
    EXPECT_EQ(marks(*t), "\xCB\x85||");
    t->tabClicked(GroupMemberList::Order::Role);
    // Before this click the order was Cy, then Bo. They now stand the other way round, so members
    // of equal role are not simply left as the previous sort had them.
    EXPECT_EQ(order(*t), "Bo Cy Di al") << "members first";
    t->tabClicked(GroupMemberList::Order::Contribution);
    EXPECT_EQ(order(*t), "al Di Cy Bo");
    // The contributions 5, 10, 20 and 30 rise, so the tab carries the ascending mark, and the
    // marks of the tabs used before are gone.
    EXPECT_EQ(marks(*t), "||\xCB\x84");
    // The last row draws no separator.
    EXPECT_FALSE(t->data()->getItemAt(3).as<GroupMemberData>()->lines());
    // Separators have to be worked out again after a sort: Cy was last when the data was handed
    // over, and now it is Bo.
    EXPECT_TRUE(t->data()->getItemAt(0).as<GroupMemberData>()->lines());
    // Without a challenge score the contribution tab does nothing.
    auto idle = table("g1", "LEADER", {{7, "al", "LEADER", 0, 0}, {8, "Bo", "MEMBER", 0, 0}}, 0);
    idle->tabClicked(GroupMemberList::Order::Contribution);
    EXPECT_EQ(marks(*idle), "||");
}

TEST_F(GroupInfoTabTest, RoleChangesApplyWhenTheServerAcceptsThem) {
    memberOf("g1", "LEADER");
    auto t = table("g1", "LEADER", {{7, "Al", "LEADER", 0, 0}, {8, "Bo", "MEMBER", 0, 0}, {9, "Cy", "COLEADER", 0, 0}});
    std::vector<std::string> raised;
    Value confirm;
    auto promoteAsk = t->addEventListener(Text(groups::GroupsViewEvent::PROMOTE_USER_GROUP), [&](platform::Event& e) {
        raised.push_back(e.type().str());
        // The event carries the handler that goes ahead with the change. Keeping it lets the test
        // play the part of the confirmation dialog and check that nothing is sent before it is
        // called.
        confirm = static_cast<groups::GroupsViewEvent&>(e).data().as<Object>()->get("confirmHandler");
    });
    auto promoted = t->addEventListener(Text(groups::GroupsViewEvent::PROMOTE_TO_LEADER),
                                        [&](platform::Event& e) { raised.push_back(e.type().str()); });
    // Member to officer: sent at once; a second quick change keeps its own member.
    t->tabClicked(GroupMemberList::Order::Name);
    t->openMenuFor(member(*t, "Bo"), 0, 0);
    choose(*t, "Promote");
    ASSERT_EQ(client.count("promote"), 1u);
    // Copied, so that this request can still be answered after another one has been made.
    const auto first = client.last("promote");
    EXPECT_EQ(platform::toInt32(first.args.at(0)), 8);
    t->openMenuFor(member(*t, "Cy"), 0, 0);
    choose(*t, "Demote");
    // Cy's demotion is already under way when Bo's reply arrives. Each request must remember its
    // own member; if the table used the one picked last, this reply would change Cy.
    client.answer(first, Value::null());
    EXPECT_EQ(member(*t, "Bo")->rank()->role()->val(), "OFFICER");
    EXPECT_EQ(member(*t, "Cy")->rank()->role()->val(), "COLEADER") << "not before its own reply";
    EXPECT_EQ(marks(*t), "||") << "a role change clears the marks";
    // A refused change leaves the table.
    client.fail(client.last("demote"));
    EXPECT_EQ(member(*t, "Cy")->rank()->role()->val(), "COLEADER");
    // Co-leader to leader: asked first, then sent; the viewer steps down.
    t->openMenuFor(member(*t, "Cy"), 0, 0);
    choose(*t, "Promote");
    // The earlier change from member to officer went out without a question, so the list holds
    // just this one event, and the count of requests stays at 1 until it is confirmed.
    EXPECT_EQ(raised, std::vector<std::string>{"promoteUserGroup"});
    EXPECT_EQ(client.count("promote"), 1u);
    confirm.as<Function>()->call({});
    ASSERT_EQ(client.count("promote"), 2u);
    client.answer(client.last("promote"), Value::null());
    EXPECT_EQ(member(*t, "Cy")->rank()->role()->val(), "LEADER");
    // Promoting a co-leader hands the leadership over: one reply changes two rows, with Cy moving
    // up and Al, the viewer, moving down to co-leader.
    EXPECT_EQ(member(*t, "Al")->rank()->role()->val(), "COLEADER");
    EXPECT_EQ(raised.back(), "promoteToLeader");
    // The table is back in role order: the new leader, then the co-leader, then Bo, who became an
    // officer above.
    EXPECT_EQ(order(*t), "Cy Al Bo");
}

TEST_F(GroupInfoTabTest, AKickRemovesTheMemberAndKeepsTheMarks) {
    memberOf("g1", "LEADER");
    auto t = table("g1", "LEADER", {{7, "Al", "LEADER", 0, 0}, {8, "Bo", "MEMBER", 0, 0}, {9, "Cy", "MEMBER", 0, 0}});
    Value confirm;
    auto ask = t->addEventListener(Text(groups::GroupsViewEvent::KICK_USER_FROM_GROUP), [&](platform::Event& e) {
        confirm = static_cast<groups::GroupsViewEvent&>(e).data().as<Object>()->get("confirmHandler");
    });
    // Sorted by name first, so there is a mark to keep. Taking out one row leaves the others in
    // order, whereas a role change may not and clears the marks.
    t->tabClicked(GroupMemberList::Order::Name);
    t->openMenuFor(member(*t, "Bo"), 0, 0);
    choose(*t, "Kick");
    EXPECT_EQ(client.count("kick"), 0u) << "asked first";
    confirm.as<Function>()->call({});
    client.answer(client.last("kick"), Value::null());
    EXPECT_EQ(order(*t), "Al Cy");
    EXPECT_EQ(marks(*t), "\xCB\x84||");
    // A window whose group is no longer the user's sends nothing and reloads.
    memberOf("g3", "LEADER");
    int reloads = 0;
    auto reload = t->addEventListener(Text(GroupMemberList::RELOAD_INFO), [&](platform::Event&) { ++reloads; });
    t->openMenuFor(member(*t, "Cy"), 0, 0);
    choose(*t, "Promote");
    EXPECT_EQ(client.count("promote"), 0u);
    EXPECT_EQ(reloads, 1);
}

// --- the row

TEST_F(GroupInfoTabTest, ARowShowsTheContributionWhileTheChallengeRunsAndGreyWithoutData) {
    auto row = ui.add(std::make_shared<groups::GroupMemberItemRenderer>());
    row->setHost(host);
    row->setActualSize(600, 50);
    auto role = std::make_shared<GroupRole>(Text("OFFICER"));
    auto icon = makeObject();
    // The challenge type is known but the image is null, so the row has to load the picture by
    // itself.
    icon->set(Text("challengeType"), Value(Text("FAMEPOINTS")));
    icon->set(Text("image"), Value::null());
    auto data = std::make_shared<GroupMemberData>(8, 1, 0, 0, false, true, Text("Bo"),
                                                  std::make_shared<groups::GroupRankData>(2, role), Value(icon), true);
    row->setData(Value(data));
    ui.validate();
    EXPECT_EQ(row->nameText()->text(), "Bo");
    EXPECT_EQ(testing::named<platform::Label>(*row, "role")->text(), "OFFICER");
    EXPECT_EQ(row->bar()->displayedProgressValue(), "0 / 0") << "a group total of 0";
    EXPECT_TRUE(row->newMarker()->visible());
    EXPECT_EQ(profiles->batchedLookUps, 1);
    // Reused for a member of the same challenge: the picture is not loaded again.
    const int loads = row->iconLoads();
    row->setData(Value(std::make_shared<GroupMemberData>(
        9, 2, 0, 0, false, false, Text("Cy"), std::make_shared<groups::GroupRankData>(2, role), Value(icon), false)));
    ui.validate();
    EXPECT_EQ(row->iconLoads(), loads);
    EXPECT_EQ(row->bar()->displayedProgressValue(), "") << "not running: no text";
    EXPECT_FALSE(row->newMarker()->visible());
    // Cleared: empty texts, the bar grey and half transparent.
    row->setData(Value::null());
    ui.validate();
    EXPECT_EQ(row->nameText()->text(), "");
    EXPECT_EQ(row->bar()->alpha(), 0.5);
    EXPECT_FALSE(row->bar()->filters().empty());
}

TEST_F(GroupInfoTabTest, ARowTellsAClickOnThePersonFromAClickElsewhere) {
    auto row = ui.add(std::make_shared<groups::GroupMemberItemRenderer>());
    row->setHost(host);
    row->setWidth(600);
    auto role = std::make_shared<GroupRole>(Text("MEMBER"));
    row->setData(Value(std::make_shared<GroupMemberData>(
        8, 1, 0, 0, false, false, Text("Bo"), std::make_shared<groups::GroupRankData>(1, role), Value::null(), false)));
    ui.validate();
    std::vector<std::string> seen;
    // Both events share one listener and one list, so the check covers their order and would also
    // reveal a click that raised both.
    const auto note = [&](platform::Event& e) { seen.push_back(e.type().str()); };
    auto a = row->addEventListener(Text("profileClicked"), note);
    auto b = row->addEventListener(Text("itemClicked"), note);
    const auto click = [](platform::DisplayObject& part) {
        part.dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    };
    click(*row->nameText());
    click(*testing::named<platform::Label>(*row, "role"));
    click(*row->bar());
    // Three clicks give exactly three events: the name raises only the profile event, while the
    // role and the bar count as clicks on the row.
    EXPECT_EQ(seen, (std::vector<std::string>{"profileClicked", "itemClicked", "itemClicked"}));
}

}  // namespace
}  // namespace kalvo
