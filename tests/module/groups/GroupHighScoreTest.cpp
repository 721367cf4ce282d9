/*
 * Checks the high score panel of the groups window: which league tab opens, how top members are
 * ranked and paged, what the bubbles say and when they close, and how the global list scrolls and
 * is drawn. The helpers build group rows and paged member lists, and the fixture's panel() puts a
 * sized panel on the stage without laying it out. A case therefore sets its data first and
 * validates afterwards, then reads the panel's renderers and named controls. Bubbles and opened
 * profiles are observed through recorders of the fixture, which are compared after simulated
 * pointer events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/groups/GroupsFixture.h"
#include "module/groups/GroupsMediator.h"
#include "module/groups/model/GroupHighscoreData.h"
#include "module/groups/view/GroupHighScoreList.h"
#include "module/groups/view/GroupHighScoreListRenderer.h"
#include "module/groups/view/GroupHighScorePanel.h"
#include "module/groups/view/GroupHighscoreTop3Renderer.h"
#include "platform/display/BitmapData.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/List.h"
#include "support/ui/Named.h"
#include "uikit/model/ArrayCollectionPageableData.h"
#include "uikit/model/TabConfig.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo {
namespace {

using groups::GroupHighscoreData;
using groups::GroupHighScorePanel;
using testing::enumOf;

// The id is made from the name, so rows with the same name also share an id. The category is
// GOLD_1 whatever the rating, and a case that needs another one cannot get it by changing the
// rating alone.
std::shared_ptr<GroupHighscoreData> groupRow(const std::string& name, int32_t rating, bool active = false,
                                             int32_t difference = 0) {
    return std::make_shared<GroupHighscoreData>(Text("id-" + name), Text(""), Text(name), active, 10, 5,
                                                enumOf<GroupRankingCategory>("GOLD_1"), rating, 1, difference, true);
}

// An empty list of names gives an empty collection, not null, which is how the cases describe a
// league that was delivered without groups.
std::shared_ptr<platform::ArrayCollection> rowsOf(const std::vector<std::string>& names) {
    auto out = std::make_shared<platform::ArrayCollection>();
    for (const auto& n : names) out->addItem(Value(groupRow(n, 1200)));
    return out;
}

// Profile ids count up from 100 in the order given, so the first member is 100; the profile check
// relies on that. The members are put into pages of three, so five contributions make one page of
// three and one of two.
Value topMembers(const std::vector<double>& contributions, bool withReward = false) {
    auto list = std::make_shared<platform::ArrayCollection>();
    int32_t id = 100;
    for (double c : contributions) {
        auto m = std::make_shared<GroupChallengeMember>();
        m->setProfileId(id++);
        m->setContribution(c);
        // Without this object a member has no reward to tell. The 50 is the "50 fame" at the end
        // of the expected bubble text.
        if (withReward) {
            auto top = makeObject();
            top->set(Text("famepoints"), Value(50));
            m->setTopChallenger(top);
        }
        list->addItem(Value(std::static_pointer_cast<Object>(m)));
    }
    return Value(std::static_pointer_cast<Object>(ArrayCollectionPageableData::create(list, 3)));
}

class GroupHighScoreTest : public testing::ChallengeTest {
protected:
    // Does not validate, so that the caller can set flags, names and lists in the order it wants
    // to check before the first layout.
    std::shared_ptr<GroupHighScorePanel> panel() {
        auto p = ui.add(std::make_shared<GroupHighScorePanel>());
        p->setHost(host);
        p->setWidth(760);
        p->setHeight(480);
        return p;
    }
    // A tab that is missing at the index counts as disabled, and the check for null comes first so
    // that it is not dereferenced.
    static bool tabEnabled(const GroupHighScorePanel& p, int i) {
        return p.toggleButtonBar()->tabAt(i) && p.toggleButtonBar()->tabAt(i)->tabEnabled;
    }
};

TEST_F(GroupHighScoreTest, TheLeagueShownIsTheOwnGroupsOrTheFirstWithGroups) {
    struct Case {
        const char* name;
        GroupHighScorePanel::LeagueLists lists;
        bool userGroup;
        uint32_t league;
    };
    // Shared by two cases that differ only in the flag for the own group. DIAMOND has groups but
    // not "Crew", GOLD has "Crew", and WOOD is empty.
    const GroupHighScorePanel::LeagueLists gold{
        {"DIAMOND", rowsOf({"Others"})}, {"GOLD", rowsOf({"Top", "Crew"})}, {"WOOD", rowsOf({})}};
    // With the own group the panel opens GOLD, index 3, although DIAMOND comes earlier; for
    // another group it opens DIAMOND, index 1, the first with groups. A name found in PLATINUM and
    // SILVER leads to the higher one, index 2. With nothing to show the index falls back to 0,
    // MASTER.
    const Case cases[] = {
        {"own group in GOLD", gold, true, 3},
        {"another group's window", gold, false, 1},
        {"the name in two leagues: the higher",
         {{"PLATINUM", rowsOf({"Crew"})}, {"SILVER", rowsOf({"Crew"})}},
         true,
         2},
        {"every league empty", {{"GOLD", rowsOf({})}}, true, 0},
        {"no league at all", {}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = panel();
        // The flag and the name are set before the lists, so both are known when the league is
        // chosen from them.
        p->isUserGroup = c.userGroup;
        p->ownGroupName = Text("Crew");
        p->setHighscoreDataByLeague(c.lists);
        ui.validate();
        EXPECT_EQ(p->currentLeagueIndex(), c.league);
        EXPECT_EQ(p->toggleButtonBar()->selectedIndex(), static_cast<int>(c.league));
        for (std::size_t i = 0; i < GroupHighScorePanel::LEAGUE_COUNT; ++i) {
            auto it = c.lists.find(GroupHighScorePanel::LEAGUES[i]);
            // A league that is absent and one with an empty list must both give a disabled tab.
            EXPECT_EQ(tabEnabled(*p, static_cast<int>(i)), it != c.lists.end() && it->second->length() > 0)
                << GroupHighScorePanel::LEAGUES[i];
        }
        auto shown = c.lists.find(GroupHighScorePanel::LEAGUES[c.league]);
        // Compares pointers: the list has to show the very collection that was passed in. When
        // only an empty GOLD is given, the index is 0 and MASTER has no collection, so null is
        // expected.
        EXPECT_EQ(p->list()->data(), shown == c.lists.end() ? nullptr : shown->second);
        EXPECT_EQ(p->headlineText().str(), c.league == 3   ? "GOLD"
                                           : c.league == 1 ? "DIAMOND"
                                           : c.league == 2 ? "PLATINUM"
                                                           : "MASTER");
        ui.stage().removeChild(p);
    }
}

TEST_F(GroupHighScoreTest, TopMembersShareARankByContributionOverEveryPage) {
    auto p = panel();
    // Equal contributions share a rank and the next lower one takes the following number, so 900,
    // 900, 400, 400, 100 rank 1, 1, 2, 2, 3. The split after three members falls between the two
    // 400s, which shows whether ranking starts afresh on the second page.
    p->setTopMembersByLeague({{"MASTER", topMembers({900, 900, 400, 400, 100})}});
    p->setHighscoreDataByLeague({{"MASTER", rowsOf({"Crew"})}});
    ui.validate();
    const auto& top = p->topRenderers();
    const uint32_t firstPage[] = {1, 1, 2};
    const char* firstIcons[] = {"IconContestGold", "IconContestGold", "IconContestSilver"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(top[i]->rank(), firstPage[i]);
        EXPECT_EQ(testing::named<platform::Image>(*top[i], "rankImage")->source().asText().str(),
                  std::string("com.kalvo.uikit.assets::") + firstIcons[i]);
    }
    EXPECT_FALSE(testing::named<platform::Button>(*p, "previousPage")->enabled()) << "on the first page";
    EXPECT_TRUE(testing::named<platform::Button>(*p, "nextPage")->enabled());
    p->pageForward();
    ui.validate();
    // The first member here has 400, the same as the last one on the page before, and must keep
    // rank 2 with the silver icon; ranked by this page alone it would be 1.
    EXPECT_EQ(top[0]->rank(), 2u);
    EXPECT_EQ(top[1]->rank(), 3u);
    EXPECT_EQ(testing::named<platform::Image>(*top[0], "rankImage")->source().asText().str(),
              "com.kalvo.uikit.assets::IconContestSilver");
    EXPECT_EQ(testing::named<platform::Image>(*top[1], "rankImage")->source().asText().str(),
              "com.kalvo.uikit.assets::IconContestBronze");
    EXPECT_FALSE(top[2]->data()) << "a page of two: the third shows no member";
    EXPECT_FALSE(testing::named<platform::Button>(*p, "nextPage")->enabled()) << "on the last page";
    EXPECT_TRUE(testing::named<platform::Button>(*p, "previousPage")->enabled());
    // No member, no bubble.
    over(*testing::named<platform::Canvas>(*top[2], "pictureArea"));
    EXPECT_TRUE(bubbles->made.empty());
    // There are icons for the first three ranks, and a rank beyond them gives null instead of the
    // bronze one.
    EXPECT_EQ(groups::GroupHighscoreTop3Renderer::getRankIcon(4), nullptr);
}

TEST_F(GroupHighScoreTest, ATopMemberTellsContributionAndRewardAndOpensTheProfile) {
    auto p = panel();
    p->lastGroupChallengeObjectiveType = enumOf<GroupChallengeObjectiveType>("FAMEPOINTS");
    p->setGlobalTopMembers(topMembers({900}, true));
    p->setGlobalHighscoreData(rowsOf({"Crew"}));
    ui.validate();
    auto first = p->topRenderers()[0];
    EXPECT_TRUE(first->showRewardInfo) << "a top challenger's reward is told";
    over(*testing::named<platform::Canvas>(*first, "pictureArea"));
    // The pointer goes from the picture to the name without leaving the member in between. Both
    // areas belong to the same bubble, so a single one may be made.
    over(*testing::named<platform::Label>(*first, "nameLabel"));
    ASSERT_EQ(bubbles->made.size(), 1u);
    EXPECT_EQ(bubbles->made[0]->bubbleContent().asText().str(), "Rank 1: 900 fame points, 50 fame");
    // The owner is the profile image, even though the name was hovered last. The cast brings it to
    // the container type, so that both sides compare as the same kind of pointer.
    EXPECT_EQ(bubbles->made[0]->bubbleOwner().get(), static_cast<platform::DisplayObjectContainer*>(
                                                         testing::named<ProfileImage>(*first, "profileImage").get()));
    out(*testing::named<platform::Label>(*first, "nameLabel"));
    EXPECT_TRUE(bubbles->open.empty());
    testing::named<platform::Canvas>(*first, "pictureArea")
        ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    ASSERT_EQ(log->of("showProfile").size(), 1u);
    // 100 is the first id that topMembers hands out, so this shows that the click opened the first
    // member's profile.
    EXPECT_NE(log->of("showProfile")[0].find("100"), std::string::npos) << log->of("showProfile")[0];
    EXPECT_EQ(p->headlineText().str(), "GLOBAL");
}

TEST_F(GroupHighScoreTest, LeagueBubblesTellTheBoundsAndStayWhileThePointerIsOverThem) {
    // The highest league has just a lower bound and the lowest just an upper one; those between
    // tell both.
    EXPECT_EQ(GroupHighScorePanel::leagueBubbleText("MASTER").str(), "Master: from 2800");
    EXPECT_EQ(GroupHighScorePanel::leagueBubbleText("WOOD").str(), "Wood: up to 100");
    EXPECT_EQ(GroupHighScorePanel::leagueBubbleText("GOLD").str(), "Gold: 1000 to 1500");
    auto p = panel();
    p->setHighscoreDataByLeague({{"GOLD", rowsOf({"Crew"})}});
    ui.validate();
    auto buttons = p->toggleButtonBar()->buttons();
    ASSERT_EQ(buttons.size(), 7u);
    // Button 3 is GOLD and button 4 is SILVER, in the order of the league tabs. The recorder's
    // "open" holds the bubbles now showing, while "made" also counts those already closed.
    over(*buttons[3]);
    ASSERT_EQ(bubbles->open.size(), 1u);
    EXPECT_EQ(bubbles->open[0]->bubbleContent().asText().str(), "Gold: 1000 to 1500");
    // GOLD has not been left yet, so its bubble is still open and entering SILVER must not make a
    // second one.
    over(*buttons[4]);
    EXPECT_EQ(bubbles->made.size(), 1u) << "one league bubble at a time";
    // The pointer moves onto the bubble: it stays; leaving the bubble closes it.
    ui.moveTo(650, 30);
    out(*buttons[3]);
    EXPECT_EQ(bubbles->open.size(), 1u);
    ui.moveTo(300, 400);
    out(*bubbles->open[0]);
    EXPECT_TRUE(bubbles->open.empty());
    // From one tab to the next: the first bubble closes, the next opens.
    over(*buttons[3]);
    // The pointer still stands at 300, 400 from the step before, away from the bubble, so leaving
    // the tab closes it this time and the next tab is free to open its own.
    out(*buttons[3]);
    over(*buttons[4]);
    ASSERT_EQ(bubbles->open.size(), 1u);
    EXPECT_EQ(bubbles->open[0]->bubbleContent().asText().str(), "Silver: 500 to 1000");
}

TEST_F(GroupHighScoreTest, TheGlobalListScrollsToTheShownGroupsRow) {
    auto p = panel();
    auto rows = std::make_shared<platform::ArrayCollection>();
    // Sixty rows with falling ratings from 3000 to 2410, of which row 40 is marked active. It lies
    // far enough down that a list left at the top would not normally show it.
    for (int i = 0; i < 60; ++i) rows->addItem(Value(groupRow("G" + std::to_string(i), 3000 - i * 10, i == 40)));
    p->setGlobalHighscoreData(rows);
    ui.validate();
    ui.runFrames(2);
    const auto& list = p->list()->list();
    const int first = list->verticalScrollPosition();
    EXPECT_LE(first, 40);
    // Together with the check above this says that row 40 is in view, wherever it stands in it.
    // The cast drops a partly visible row: if ten whole rows fit, the first one may be 31 to 40.
    EXPECT_GT(first + static_cast<int>(list->height() / groups::GroupHighScoreListRenderer::ROW_HEIGHT), 40)
        << "first row in view " << first;
    EXPECT_EQ(groups::GroupHighScoreList::activeIndex(*rows), 40);
}

// The global tab drawn: the divider of GOLD in its colour, a rise in green.
TEST_F(GroupHighScoreTest, TheGlobalTabDrawsTheGoldDividerAndARiseInGreen) {
    auto p = panel();
    auto rows = std::make_shared<platform::ArrayCollection>();
    rows->addItem(Value(groupRow("Crew", 1200, true, 2)));
    rows->addItem(Value(groupRow("Others", 1100)));
    // Changes the collection in place, so it must run before the panel gets it. The rows are then
    // the GOLD divider, "Crew" and "Others", which is why the renderers 0 and 1 are read below.
    groups::GroupsMediator::insertLeagueDividers(*rows);
    p->setGlobalHighscoreData(rows);
    ui.validate();
    ui.runFrames(2);
    const auto& renderers = p->list()->list()->visibleRenderers();
    ASSERT_GE(renderers.size(), 2u);
    auto* divider = dynamic_cast<groups::GroupHighScoreListRenderer*>(renderers[0].get());
    auto* crew = dynamic_cast<groups::GroupHighScoreListRenderer*>(renderers[1].get());
    // The cast gives null if the first renderer is of another type, and a renderer for a plain
    // group has no league; both end the case here, before the league is used.
    ASSERT_TRUE(divider && divider->league());
    EXPECT_EQ(divider->league()->val().str(), "GOLD");
    ASSERT_TRUE(crew);
    EXPECT_EQ(testing::named<platform::Label>(*crew, "change")->text().str(), "\u02C4 2");
    auto picture = ui.render();
    // Looks for at least one pixel of the colour within the part's box, so the exact place of a
    // line or a letter does not matter.
    const auto found = [&](const platform::DisplayObject& part, uint32_t colour, int tolerance) {
        // The bounds are taken relative to the stage, since the picture's pixels are addressed in
        // stage coordinates.
        const auto box = part.getBounds(&ui.stage());
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
                const uint32_t c = picture->getPixel(x, y);
                // Compares one channel at a time: 16 is red, 8 is green and 0 is blue. For
                // 0x8DE235 and a tolerance of 24, red 141 accepts 117 to 165. All three must be
                // near in the same pixel.
                const auto near = [&](int shift) {
                    return std::abs(static_cast<int>((c >> shift) & 0xFF) -
                                    static_cast<int>((colour >> shift) & 0xFF)) <= tolerance;
                };
                if (near(16) && near(8) && near(0)) return true;
            }
        return false;
    };
    EXPECT_TRUE(found(*divider, 0xD9BE7B, 0)) << "the GOLD divider";
    // The divider is a plain fill and is matched exactly, whereas the edges of drawn letters blend
    // with the background, so the text gets a tolerance of 24.
    EXPECT_TRUE(found(*testing::named<platform::Label>(*crew, "change"), 0x8DE235, 24)) << "the rise";
}

}  // namespace
}  // namespace kalvo
