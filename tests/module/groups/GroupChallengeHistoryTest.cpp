/*
 * Checks how a group's past challenges are shown: the panel and its empty text, the row for one
 * challenge with its result header and unfolding member list, the details box, and the tab change
 * in the whole groups window. The helpers turn a short Entry into the data object a row displays,
 * and row() puts a renderer on the stage and lays it out, after which the cases read back its
 * named child controls. The member rows wait until the item has its picture record, so the cases
 * that look at members set that record and then run frames before reading the list.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "domain/Profile.gen.h"
#include "module/groups/GroupsController.h"
#include "module/groups/GroupsFixture.h"
#include "module/groups/GroupsMediator.h"
#include "module/groups/model/GroupChallengeHistoryData.h"
#include "module/groups/view/BadgeDisplay.h"
#include "module/groups/view/ContributionBar.h"
#include "module/groups/view/ExpandingItemRenderer.h"
#include "module/groups/view/GroupChallengeHistoryList.h"
#include "module/groups/view/GroupChallengeHistoryMemberList.h"
#include "module/groups/view/GroupChallengeHistoryMemberRenderer.h"
#include "module/groups/view/GroupsChallengeHistoryPanel.h"
#include "module/groups/view/GroupsInfoPanel.h"
#include "module/groups/view/GroupsWindow.h"
#include "module/groups/view/TwistyCheckBoxSkin.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/ui/controls/Label.h"
#include "support/ui/Named.h"
#include "uikit/view/controls/CheckBox.h"

namespace kalvo {
namespace {

using groups::ExpandingItemRenderer;
using groups::GroupChallengeHistoryData;
using groups::GroupsChallengeHistoryPanel;
using testing::enumOf;

// The end of a challenge: late on 14 March 2015 in Los Angeles, already the 15th in UTC.
constexpr double kEndedMarch14 = 1426401000000.0;

// Dates are read in a pinned zone while a case runs.
class PinnedZone {
public:
    // The old value is copied into a string before setenv, because the pointer from getenv may no
    // longer be valid once the environment changes. tzset then makes the C library read the new
    // TZ.
    explicit PinnedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~PinnedZone() {
        // old_ stays empty when TZ was not set at construction, so the variable is removed again
        // rather than left behind as an empty string. The closing tzset is needed here too, or
        // later cases would go on with the pinned zone.
        if (old_.empty())
            unsetenv("TZ");
        else
            setenv("TZ", old_.c_str(), 1);
        tzset();
    }

private:
    std::string old_;
};

// Keeps the order of the given pairs, which the placing checks rely on. The role is LEADER for
// each member, so a rank text that differs from it must come from somewhere other than this data.
std::shared_ptr<platform::ArrayCollection> historyMembers(const std::vector<std::pair<int32_t, double>>& list) {
    auto out = std::make_shared<platform::ArrayCollection>();
    for (const auto& [id, contribution] : list) {
        auto m = std::make_shared<ChallengeHistoryGroupMember>();
        m->setProfileId(id);
        m->setContribution(contribution);
        m->setRole(enumOf<GroupRole>("LEADER"));
        // The collection holds Values of Object, so the member pointer is cast to its base first;
        // the member itself stays shared, not copied.
        out->addItem(Value(std::static_pointer_cast<Object>(m)));
    }
    return out;
}

// The cases fill this with designated initializers, which must follow the order of declaration, so
// a new field has to be placed with the existing initializers in mind. What a case leaves out
// keeps its default: the own group, a finished challenge, scores of 0 and the opponent "Rivals".
// The competitor "DUMMY" is the name that the cases use for a challenge without an opponent.
struct Entry {
    bool own = true;
    const char* status = "FINISHED";
    uint32_t score = 0, competitorScore = 0;
    const char* mine = nullptr;
    const char* theirs = nullptr;
    const char* competitor = "Rivals";
    std::vector<std::pair<int32_t, double>> members = {};
};

// Builds the item without a picture record; a case that needs member rows adds one with
// setChallengeImage. The group is "Crew" and the end is kEndedMarch14, which is where the names
// and dates in the expected header texts come from.
std::shared_ptr<GroupChallengeHistoryData> entry(const Entry& e) {
    auto d = std::make_shared<GroupChallengeHistoryData>();
    d->setIsOwnGroup(e.own);
    d->setName(Text("Week"));
    d->setChallengeStatus(enumOf<ChallengeStatus>(e.status));
    d->setTimeStampTo(kEndedMarch14);
    d->setGroupName(Text("Crew"));
    d->setGroupScore(e.score);
    d->setCompetitorGroupScore(e.competitorScore);
    d->setCompetitorGroupName(Text(e.competitor));
    // A null status is skipped rather than set to some neutral value, so that a case can leave one
    // side or both without a status and check that the scores decide then.
    if (e.mine) d->setChallengeContrahentStatus(enumOf<ChallengeContrahentStatus>(e.mine));
    if (e.theirs) d->setCompetitorChallengeContrahentStatus(enumOf<ChallengeContrahentStatus>(e.theirs));
    d->setMembers(historyMembers(e.members));
    return d;
}

// A generic object with properties set by name instead of a typed one. Callers may add more to it,
// as the badge case does with "badge", before they hand it to an item.
Value record(const char* type) {
    auto r = makeObject();
    r->set(Text("challengeType"), Value(Text(type)));
    r->set(Text("image"), Value(Text("com.kalvo.uikit.assets::TasksFameIcon")));
    return Value(std::static_pointer_cast<Object>(r));
}

class GroupChallengeHistoryTest : public testing::ChallengeTest {
protected:
    // The host is set before the data, and validate() runs the pending layout, so the header can
    // be read as soon as this returns. Member rows may still be missing at that point, since they
    // depend on the picture record and on further frames. The row stays on the stage until the
    // caller removes it.
    std::shared_ptr<ExpandingItemRenderer> row(const std::shared_ptr<GroupChallengeHistoryData>& item) {
        auto r = ui.add(std::make_shared<ExpandingItemRenderer>());
        r->setHost(host);
        r->setWidth(560);
        r->setData(item);
        ui.validate();
        return r;
    }
};

TEST_F(GroupChallengeHistoryTest, WithoutChallengesThePanelShowsTheTextOfTheOwnOrAnotherGroup) {
    // flagFirst chooses whether the group flag is set before or after the list, since the text
    // must come out the same in both orders. withList tells a list that was never delivered from
    // one delivered empty; both have to show the empty state.
    struct Case {
        bool own, flagFirst, withList, withEntries;
    };
    const char* ownText = "Your Group does not have a Challenge History yet!";
    const char* otherText = "This group does not have a challenge history yet.";
    for (const Case c :
         {Case{true, true, false, false}, Case{true, false, false, false}, Case{false, true, true, false},
          Case{false, false, true, false}, Case{true, false, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "own " << c.own << " flag first " << c.flagFirst << " list " << c.withList
                                          << " entries " << c.withEntries);
        auto panel = ui.add(std::make_shared<GroupsChallengeHistoryPanel>());
        panel->setHost(host);
        auto list = std::make_shared<platform::ArrayCollection>();
        if (c.withEntries) list->addItem(Value(std::static_pointer_cast<Object>(entry({}))));
        if (c.flagFirst) panel->setIsOwnGroup(c.own);
        // Without this call the panel has no list at all, which is what the first two cases check.
        if (c.withList) panel->setChallengeHistoryDataArray(list);
        if (!c.flagFirst) panel->setIsOwnGroup(c.own);
        ui.validate();
        // The flag, the visible canvas and the number of rows are compared separately, so a panel
        // that fills its list but leaves the empty picture over it fails here. The text follows
        // the group flag even in the last case, where the canvas is hidden.
        EXPECT_EQ(panel->showsEmptyState(), !c.withEntries);
        EXPECT_EQ(testing::named<platform::Canvas>(*panel, "coffeeCanvas")->visible(), !c.withEntries);
        EXPECT_EQ(testing::named<platform::Label>(*panel, "coffeeText")->text().str(), c.own ? ownText : otherText);
        EXPECT_EQ(panel->historyList()->rows().size(), c.withEntries ? 1u : 0u);
        ui.stage().removeChild(panel);
    }
}

TEST_F(GroupChallengeHistoryTest, TheHeaderTellsTheOutcomeInTheColourOfItsBar) {
    // kEndedMarch14 is 06:30 UTC on 15 March, which is 23:30 on the 14th in Los Angeles at seven
    // hours behind UTC. The zone has to be pinned before the first row is built, because the
    // header text contains the local date; in UTC it would read 3/15/2015.
    PinnedZone zone("America/Los_Angeles");
    struct Case {
        const char* name;
        Entry entry;
        const char* key;
        const char* text;  // nullptr: not checked
        const char* colour;
        const char* barText;
    };
    // The cases fix the order in which a result is decided. Statuses count when both sides have
    // one: 10 to 40 is a win if the opponent is DISQUALIFIED, and 90 to 40 is a loss if the own
    // group is, even when both are. With just one status set, 90 to 40 stays a win by score. The
    // bar text is the own score, shortened from 1500 to "1.5K", and it is empty against "DUMMY"
    // even with a score of 300.
    const Case cases[] = {
        {"no opponent",
         {.score = 300, .competitorScore = 0, .competitor = "DUMMY"},
         "Group_Challenge_History_Result_AutoWin",
         "We won automatically at 3/14/2015.",
         "green",
         ""},
        {"no opponent, other group",
         {.own = false, .score = 300, .competitor = "DUMMY"},
         "Group_Challenge_History_Result_OtherView_AutoWin",
         "Crew won automatically at 3/14/2015.",
         "green",
         ""},
        {"higher score",
         {.score = 1500, .competitorScore = 900},
         "Group_Challenge_History_Result_Win",
         "We won against Rivals at 3/14/2015.",
         "green",
         "1.5K"},
        {"higher score, other group",
         {.own = false, .score = 1500, .competitorScore = 900},
         "Group_Challenge_History_Result_OtherView_Win",
         "Crew won against Rivals at 3/14/2015.",
         "green",
         "1.5K"},
        {"equal scores",
         {.score = 40, .competitorScore = 40},
         "Group_Challenge_History_Result_Draw",
         "A draw against Rivals at 3/14/2015.",
         "amber",
         "40"},
        {"lower score",
         {.score = 10, .competitorScore = 40},
         "Group_Challenge_History_Result_Lose",
         nullptr,
         "red",
         "10"},
        {"opponent disqualified",
         {.score = 10, .competitorScore = 40, .mine = "ACTIVE", .theirs = "DISQUALIFIED"},
         "Group_Challenge_History_Result_DisqualifiedWin",
         nullptr,
         "green",
         "10"},
        {"own group disqualified, higher score",
         {.score = 90, .competitorScore = 40, .mine = "DISQUALIFIED", .theirs = "ACTIVE"},
         "Group_Challenge_History_Result_DisqualifiedLose",
         "We were disqualified at 3/14/2015.",
         "red",
         "90"},
        {"both disqualified",
         {.score = 90, .competitorScore = 40, .mine = "DISQUALIFIED", .theirs = "DISQUALIFIED"},
         "Group_Challenge_History_Result_DisqualifiedLose",
         nullptr,
         "red",
         "90"},
        {"one status set: by score",
         {.score = 90, .competitorScore = 40, .mine = "DISQUALIFIED"},
         "Group_Challenge_History_Result_Win",
         nullptr,
         "green",
         "90"},
        {"cancelled",
         {.status = "CANCELED", .score = 90, .competitorScore = 40},
         "Group_Challenge_History_Result_Cancelled",
         "The Challenge was cancelled at 3/14/2015.",
         "",
         "90"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = row(entry(c.entry));
        EXPECT_EQ(r->resultKey().str(), c.key);
        if (c.text) {
            EXPECT_EQ(r->resultText().str(), c.text);
        }
        // A null class name is turned into an empty string before the comparison, so the cancelled
        // case can expect "" for a bar without a colour.
        EXPECT_EQ(testing::named<groups::ContributionBar>(*r, "resultBar")->barClassName().isNull()
                      ? ""
                      : testing::named<groups::ContributionBar>(*r, "resultBar")->barClassName().str(),
                  c.colour);
        EXPECT_EQ(testing::named<groups::ContributionBar>(*r, "resultBar")->displayedProgressValue().str(), c.barText);
        // The next case builds its own row, so this one leaves the stage first.
        ui.stage().removeChild(r);
    }
}

TEST_F(GroupChallengeHistoryTest, UnfoldedRowsListEveryMemberWithPlacingBarAndPicture) {
    // Equal contributions get consecutive placings; without an opponent the bars stay empty.
    auto dummy = entry({.score = 300, .competitor = "DUMMY", .members = {{7, 200}, {8, 50}, {9, 50}}});
    // FAMEPOINTS is the objective here; without some record the member list would stay empty and
    // the checks below would have no rows.
    dummy->setChallengeImage(record("FAMEPOINTS"));
    // Only member 8 gets a cached profile. That is why the second row can show a rank from it,
    // while the first row, for member 7, keeps an empty name.
    profiles->add(8);
    auto r = row(dummy);
    // The box is selected first and the change event sent after it, so a listener that reads the
    // box during the event finds the new state.
    testing::named<CheckBox>(*r, "showDetails")->setSelected(true);
    testing::named<CheckBox>(*r, "showDetails")->dispatchEvent(std::make_shared<platform::Event>(Text("change")));
    ui.runFrames(2);
    ASSERT_TRUE(r->expanded());
    const auto& rows = r->historyList()->rows();
    // This stops the case on a wrong count, since the loop and the later checks index the rows
    // directly.
    ASSERT_EQ(rows.size(), 3u);
    // Three rows give 150, so one row takes 50. Both heights agree because three rows fit without
    // reaching the fixed list height.
    EXPECT_DOUBLE_EQ(r->dynamicMemberListHeight(), 150);
    EXPECT_DOUBLE_EQ(r->memberListHeight(), 150);
    const char* placings[] = {"1.", "2.", "3."};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(testing::named<platform::Label>(*rows[i], "placingLabel")->text().str(), placings[i]);
        // The contributions of 200, 50 and 50 must not reach the bars, as there is no opponent.
        // The maximum is 1 and not 0, so that the share 0 of 1 stays defined.
        EXPECT_DOUBLE_EQ(testing::named<groups::ContributionBar>(*rows[i], "resultBar")->currentProgressValue(), 0);
        EXPECT_DOUBLE_EQ(testing::named<groups::ContributionBar>(*rows[i], "resultBar")->maxProgressValue(), 1);
        EXPECT_EQ(testing::named<groups::ContributionBar>(*rows[i], "resultBar")->displayedProgressValue().str(), "");
        EXPECT_FALSE(testing::named<platform::CachedImage>(*rows[i], "iconImage")->source().isNullish());
        // With three rows this expects lines for the indexes 0 and 1 and none for 2.
        EXPECT_EQ(rows[i]->showsLines(), i + 1 < rows.size()) << "the last row has no lines";
    }
    EXPECT_EQ(testing::named<platform::Label>(*rows[1], "rankLabel")->text().str(), "TEAMLEADER")
        << "a profile from the cache";
    EXPECT_EQ(testing::named<platform::Label>(*rows[0], "nameLabel")->text().str(), "") << "no profile delivered";

    // A bar of each member's contribution over the group's score.
    auto scored = entry({.score = 1000, .competitorScore = 10, .members = {{7, 600}, {8, 400}}});
    scored->setChallengeImage(record("HELP"));
    // This row is not unfolded, yet its member rows are read below: the list is filled whether the
    // row is open or not.
    auto second = row(scored);
    ui.runFrames(2);
    const auto& bars = second->historyList()->rows();
    ASSERT_EQ(bars.size(), 2u);
    // The group's score is the full width of each bar, so 600 out of 1000 fills the first one to
    // 60 percent. The competitor's score of 10 plays no part.
    EXPECT_DOUBLE_EQ(testing::named<groups::ContributionBar>(*bars[0], "resultBar")->currentProgressValue(), 600);
    EXPECT_DOUBLE_EQ(testing::named<groups::ContributionBar>(*bars[0], "resultBar")->maxProgressValue(), 1000);
    EXPECT_EQ(testing::named<groups::ContributionBar>(*bars[0], "resultBar")->displayedProgressValue().str(), "600");

    // Many members scroll in a list of the fixed height.
    std::vector<std::pair<int32_t, double>> many;
    // Nine members with the ids 100 to 108. At 50 a row they would need 450, so the expected
    // constant shows that the height stops growing with the members.
    for (int i = 0; i < 9; ++i) many.emplace_back(100 + i, 10.0 * i);
    auto big = entry({.score = 500, .members = many});
    big->setChallengeImage(record("FAMEPOINTS"));
    EXPECT_DOUBLE_EQ(row(big)->memberListHeight(), ExpandingItemRenderer::constMemberListHeight);
}

TEST_F(GroupChallengeHistoryTest, EveryObjectiveListsItsMembersAndABadgeShowsInHeaderAndRows) {
    struct Case {
        const char* type;
        bool picture, badge;
    };
    // BADGE shows a badge in place of a picture, PRESTIGE a picture, and PET neither. The made-up
    // SOMETHING_NEW stands for a type the client does not know: it too gets no picture, but its
    // members must still be listed.
    for (const Case c : {Case{"BADGE", false, true}, Case{"PRESTIGE", true, false}, Case{"PET", false, false},
                         Case{"SOMETHING_NEW", false, false}}) {
        SCOPED_TRACE(c.type);
        auto item = entry({.score = 20, .competitorScore = 10, .members = {{7, 15}, {8, 5}}});
        auto r = row(item);
        EXPECT_TRUE(r->historyList()->rows().empty()) << "members wait for the picture record";
        auto image = record(c.type);
        if (c.badge) {
            auto badge = std::make_shared<ServerBadge>();
            badge->setType(enumOf<BadgeType>("PROGRESSABLE"));
            image.as<Object>()->set(Text("badge"), Value(std::static_pointer_cast<Object>(badge)));
        }
        // The record reaches the item after the row already holds it, so the row has to notice the
        // change by itself; setData is not called again. The badge is added before this line so
        // that the record is complete when the row reads it.
        item->setChallengeImage(image);
        ui.runFrames(2);
        EXPECT_EQ(!testing::named<platform::CachedImage>(*r, "iconImage")->source().isNullish(), c.picture);
        // An assertion rather than an expectation, because the block below uses the badge pointer.
        ASSERT_EQ(r->badge() != nullptr, c.badge);
        if (c.badge) {
            EXPECT_DOUBLE_EQ(r->badge()->scaleX(), ExpandingItemRenderer::BADGE_SCALE);
            EXPECT_DOUBLE_EQ(r->badge()->y(), -5);
            EXPECT_TRUE(r->badge()->isProgressable());
        }
        const auto& rows = r->historyList()->rows();
        ASSERT_EQ(rows.size(), 2u);
        // The badge has to appear in each member row as well as in the header, and in none of them
        // for the other objectives.
        for (const auto& member : rows) EXPECT_EQ(member->badge() != nullptr, c.badge);
        ui.stage().removeChild(r);
    }
}

TEST_F(GroupChallengeHistoryTest, TheDetailsBoxTurnsItsMarkAndFillsBlackUnderThePointer) {
    struct Case {
        const char* state;
        double rotation;
        uint32_t fill;
    };
    const uint32_t drawn = groups::TwistyCheckBoxSkin::DRAWN_FILL, black = groups::TwistyCheckBoxSkin::OVER_FILL;
    // Only the plain "up" state turns the mark, by -90 degrees; hovering or pressing an unselected
    // box already shows it at 0, as a selected box does. Black belongs to the two "over" states
    // alone, so "downAndSelected" goes back to the drawn fill.
    const Case cases[] = {{"up", -90, drawn},
                          {"over", 0, black},
                          {"down", 0, drawn},
                          {"disabled", 0, drawn},
                          {"upAndSelected", 0, drawn},
                          {"overAndSelected", 0, black},
                          {"downAndSelected", 0, drawn},
                          {"disabledAndSelected", 0, drawn}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_DOUBLE_EQ(groups::TwistyCheckBoxSkin::markRotation(c.state), c.rotation);
        EXPECT_EQ(groups::TwistyCheckBoxSkin::fillColor(c.state), c.fill);
    }
    // The kit's check box draws with the skin in its own state.
    auto r = row(entry({}));
    for (const bool selected : {false, true}) {
        testing::named<CheckBox>(*r, "showDetails")->setSelected(selected);
        ui.validate();
        // The skin is expected as the first child of the check box. The cast gives null for a
        // child of another type, which the assertion catches before the state is read.
        auto* skin =
            dynamic_cast<groups::TwistyCheckBoxSkin*>(testing::named<CheckBox>(*r, "showDetails")->getChildAt(0).get());
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->drawnState().str(), selected ? "upAndSelected" : "up");
    }
}

TEST_F(GroupChallengeHistoryTest, ChangingTabClosesEveryUnfoldedRow) {
    auto mediator = std::make_shared<groups::GroupsMediator>();
    // The mediator is registered under the window prefix plus the group id "g1", the same id that
    // the answers below use for the membership and the group.
    client.facade().createContext(Text(std::string(groups::GroupsController::WINDOW_PREFIX) + "g1"), Text(), {},
                                  {mediator});
    auto window = mediator->flexView();
    mediator->openView();
    // The answers follow the order in which the window is brought up: membership, own group, then
    // the challenge overview. The overview is null, so the window has to open without a running
    // challenge.
    client.answer(client.last("getMyGroupMemberInfo"), Value(membership("g1", "LEADER")));
    client.answer(client.last("getOwnGroup"), Value(group("g1", "Crew", {{7, "Al", "LEADER", 10, 0}})));
    client.answer(client.last("getGroupChallengeOverview"), Value::null());
    // The change to tab 1 comes before the history is answered below, because client.last needs a
    // request that has already been made.
    window->handleViewChange(1);
    auto history = std::make_shared<Array>();
    // The "DUMMY" entry goes in first and "Rivals" second. The first row is expected to be
    // "Rivals", so the list must show the delivered order reversed.
    for (int i = 0; i < 2; ++i) {
        auto h = std::make_shared<GroupChallengeHistory>();
        h->setChallengeStatus(enumOf<ChallengeStatus>("FINISHED"));
        h->setCompetitorName(Text(i == 0 ? "DUMMY" : "Rivals"));
        h->set(Text("members"), Value(std::static_pointer_cast<Object>(historyMembers({{7, 10}}))));
        history->push(Value(std::static_pointer_cast<Object>(h)));
    }
    client.answer(client.last("getGroupChallengeHistory"), Value(history));
    ui.validate();
    auto panel = window->challengeHistoryPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->parent()) << "the history shows";
    EXPECT_FALSE(window->groupsInfoPanel()->parent()) << "in place of the info tab";
    EXPECT_TRUE(panel->isOwnGroup());
    const auto& rows = panel->historyList()->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->data()->competitorGroupName().str(), "Rivals") << "newest first";
    // The rows are marked open so that the tab change has something to close.
    for (const auto& r : rows) testing::named<CheckBox>(*r, "showDetails")->setSelected(true);
    // Leaves the history and comes back to it. The rows must be closed on return, and the second
    // visit must use the list already loaded, so the request count stays at 1.
    window->handleViewChange(2);
    window->handleViewChange(1);
    for (const auto& r : rows) EXPECT_FALSE(r->expanded());
    EXPECT_EQ(client.count("getGroupChallengeHistory"), 1u) << "the list is kept";
}

}  // namespace
}  // namespace kalvo
