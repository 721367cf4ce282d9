/*
 * Drives the contest window through its view states and checks which parts show, which texts and
 * pictures it derives and which events it raises. Data enters through setters on the model that
 * the fixture hands to the panel. Results are read back from the panel's own getters, from child
 * parts found by name, and from cloned events collected by listeners on the panel. Some effects
 * appear as soon as a setter returns and others need a layout pass, so where a test validates the
 * stage is part of what it checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "domain/Shared.gen.h"
#include "domain/content/References.gen.h"
#include "module/avatarContest/events/AvatarContestEvents.h"
#include "module/avatarContest/model/AvatarContestPhase.h"
#include "module/avatarContest/model/AvatarContestProxy.h"
#include "module/avatarContest/model/ExtendedAvatarContestInfo.h"
#include "module/avatarContest/view/AvatarContestPanel.h"
#include "module/avatarContest/view/CarouselParts.h"
#include "module/avatarContest/view/ContestViewFixture.h"
#include "module/avatarContest/view/PastContestsDisplay.h"
#include "module/avatarContest/view/SmallProfilePreview.h"
#include "module/avatarContest/view/StylesPanel.h"
#include "module/avatarContest/view/TopTwelveDisplay.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/MovieClip.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/ui/Named.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/images/FadeableButtonImage.h"

namespace kalvo {
namespace {

using S = AvatarContestStates;

// A null url gives a reference whose public URL was never set, which differs from having no
// reference at all.
std::shared_ptr<ResourceRef> logo(const char* url) {
    auto r = std::make_shared<ResourceRef>();
    if (url) r->setPublicUrl(Text(url));
    return r;
}

// The base info is filled in even when there is no logo, because the reward test writes its reward
// straight through contestBaseInfo().
std::shared_ptr<ExtendedAvatarContestInfo> contest(const char* logoUrl) {
    auto info = std::make_shared<ExtendedAvatarContestInfo>();
    info->setContestBaseInfo(std::make_shared<AvatarContestBaseInfo>());
    if (logoUrl) info->setContestLogo(logo(logoUrl));
    return info;
}

// Only the owner is set. A test that needs an outfit reference, such as the one for the winner's
// purchase, adds it itself.
std::shared_ptr<AvatarContestEntry> entry(int32_t owner) {
    auto e = std::make_shared<AvatarContestEntry>();
    e->setProfileId(owner);
    return e;
}

// The contest window on a stage over a model in its own context, the window's events recorded.
class AvatarContestPanelTest : public testing::ContestViewFixture {
protected:
    // The model is registered in its context first, then given to the panel, and only then does
    // the panel join the stage. The listeners are in place before the first layout pass, so events
    // of the listed types raised during that pass would be recorded too. Types missing from the
    // list are not seen by the tests.
    AvatarContestPanelTest() {
        client.context(contexts::AvatarContest, proxy);
        panel->setProxy(proxy);
        ui.add(panel);
        for (const char* type : {"vote", "deleteStyleConfirmed", "deleteStyleCanceled", "standardBackFromModalEvent",
                                 "showPastContests", "showStatistics", "showUpcomingContest", "openProfile",
                                 "doDirectPurchase", "openTopTwelveOfCurrentContest"})
            subs.push_back(
                panel->addEventListener(Text(type), [this](platform::Event& e) { raised.push_back(e.clone()); }));
        ui.validate();
    }
    // Includes the layout pass, so callers can look up parts of the new state straight away.
    void state(const char* s) {
        proxy->setCurrentState(Text(s));
        ui.validate();
    }
    // Keeps the order in which the events were raised, so a comparison with a list checks order
    // and count as well as the names.
    std::vector<std::string> types() const {
        std::vector<std::string> out;
        for (const auto& e : raised) out.push_back(e->type().str());
        return out;
    }
    // Dispatches the event on the part itself, with no coordinates or hit test. A part can thus be
    // clicked wherever it lies and whatever covers it, and a disabled part must ignore the click
    // through its own logic.
    static void click(platform::DisplayObject& part) {
        part.dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    }

    std::shared_ptr<AvatarContestProxy> proxy = std::make_shared<AvatarContestProxy>();
    std::shared_ptr<AvatarContestPanel> panel = std::make_shared<AvatarContestPanel>();
    // Holds clones, since a listener gets its event only by reference. The tests look at them
    // after the dispatch has ended.
    std::vector<platform::EventPtr> raised;
    // Declared last and so destroyed first, before the vector that the listeners write to.
    std::vector<Subscription> subs;
};

TEST_F(AvatarContestPanelTest, TheWindowIsAStickyFixedWindowOfItsSize) {
    EXPECT_EQ(panel->width(), AvatarContestPanel::WIDTH);
    EXPECT_EQ(panel->height(), AvatarContestPanel::HEIGHT);
    EXPECT_TRUE(panel->isSticky());
    EXPECT_FALSE(panel->resizable());
    EXPECT_TRUE(panel->showCloseButton());
    EXPECT_EQ(panel->title().str(), "Style Contest");
}

// The states are visited in one window without a reset, so a row also checks that parts of earlier
// rows are gone. For example, winnerText is shown in the WINNER_ANNOUNCED row and must be hidden
// in the WAIT_FOR_WINNER row after it.
TEST_F(AvatarContestPanelTest, EachViewStateShowsItsParts) {
    struct Case {
        const char* state;
        const char* shown;
        const char* hidden;
        bool overlay;
    };
    const Case cases[] = {
        {S::VOTING_ANIMATED, "stylePanel", "topTwelveDisplay", false},
        {S::VOTING, "votePositiveButton", "winnerText", false},
        {S::WINNER_ANNOUNCED, "winnerText", "stylePanel", false},
        {S::WAIT_FOR_WINNER, "bigCountdownLabel", "winnerText", false},
        {S::PAST_CONTEST, "pastContestsDisplay", "bigCountdownLabel", true},
        {S::TOP_STYLES, "topTwelveDisplay", "pastContestsDisplay", true},
        {S::STYLE_ADDED_CONFIRMATION, "submitStyleConfirmationHeader", "topTwelveDisplay", true},
        {S::TERMS_AND_CONDITIONS, "termsAndConditionsTextText", "stylePanel", true},
        {S::DELETE_STYLE_CONFIRMATION, "deleteStyleConfirmButton", "termsAndConditionsTextText", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        state(c.state);
        EXPECT_EQ(panel->currentState().str(), c.state);
        EXPECT_TRUE(panel->shows(testing::named(*panel, c.shown)));
        // A part whose state has not been entered may not exist yet, so finding none counts as
        // hidden. If it does exist, the panel must report it as not shown.
        const auto hidden = testing::allNamed(*panel, c.hidden);
        EXPECT_TRUE(hidden.empty() || !panel->shows(hidden.front()));
        EXPECT_EQ(testing::named(*panel, "overlayCanvas")->visible(), c.overlay);
        // The two canvases exclude each other: in each of these states exactly one of them is
        // visible.
        EXPECT_EQ(testing::named(*panel, "pastWinnersCanvas")->visible(), !c.overlay);
    }
    // The guidelines: four sections, each title in the highlight colour.
    const std::string terms = panel->termsAndConditionsText().str();
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(terms.rfind("<font color=\"#", 0), 0u);
    EXPECT_NE(terms.find("Themes</font><br />"), std::string::npos);
    EXPECT_NE(terms.find("<br /><br /><font color=\"#"), std::string::npos);
    EXPECT_NE(terms.find("A Little Fine Print"), std::string::npos);
}

// While voting, only the running contest's logo counts, with no fallback to the upcoming one.
// MY_ENTRY takes the running logo if statistics are showing and a contest is running, otherwise
// the upcoming one. TOP_STYLES takes the logo of the past result and falls back to the running
// contest, but not to the upcoming one: its last row has an upcoming contest and still expects no
// picture.
TEST_F(AvatarContestPanelTest, TheLogoFollowsTheStateAndFallsBack) {
    struct Case {
        const char* state;
        bool statistics, running, upcoming;
        const char* resultLogo;  // null: no result; "": a result without a logo
        const char* shown;       // null: no picture
    };
    const Case cases[] = {
        {S::VOTING, false, true, true, nullptr, "https://x/run.png"},
        {S::VOTING, false, false, true, nullptr, nullptr},
        {S::MY_ENTRY, true, true, true, nullptr, "https://x/run.png"},
        {S::MY_ENTRY, false, true, true, nullptr, "https://x/next.png"},
        {S::MY_ENTRY, true, false, true, nullptr, "https://x/next.png"},
        {S::MY_ENTRY, false, true, false, nullptr, nullptr},
        {S::TOP_STYLES, false, true, true, "https://x/past.png", "https://x/past.png"},
        {S::TOP_STYLES, false, true, true, "", "https://x/run.png"},
        {S::TOP_STYLES, false, false, true, "", nullptr},
    };
    for (const Case& c : cases) {
        // The three flags appear as digits in a failure message, so the first row reads as the
        // voting state followed by 011.
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.statistics) + std::to_string(c.running) +
                     std::to_string(c.upcoming));
        proxy->setIsShowingStatistics(c.statistics);
        proxy->setActualContestInfo(c.running ? contest("https://x/run.png") : nullptr);
        proxy->setUpcomingContestInfo(c.upcoming ? contest("https://x/next.png") : nullptr);
        std::shared_ptr<ExtendedPastContestResult> result;
        if (c.resultLogo) {
            result = std::make_shared<ExtendedPastContestResult>();
            // Looks at the first character: an empty string creates the result but leaves its logo
            // unset, which is the case that must fall back.
            if (*c.resultLogo) result->setContestLogo(logo(c.resultLogo));
        }
        proxy->setExtendedPastContestResultData(result);
        // The state is entered last, when the flag, both contests and the result are already in
        // the model.
        state(c.state);
        const Text url = panel->logoUrl();
        // A null url is compared as an empty string, so a missing picture fails the comparison
        // rather than having str() called on a null text.
        if (c.shown)
            EXPECT_EQ(url.isNull() ? "" : url.str(), c.shown);
        else
            EXPECT_TRUE(url.isNull());
        // Neighbouring rows often use the same state. Passing through the empty one makes each row
        // a real change of state.
        proxy->setCurrentState(Text(""));
    }
}

// MY_ENTRY is the one state listed with both flag values: with statistics on it counts down to the
// end of voting, with them off to the next contest. PAST_CONTEST has no caption even with the flag
// on.
TEST_F(AvatarContestPanelTest, TheCountdownCaptionByState) {
    struct Case {
        const char* state;
        bool statistics;
        const char* caption;
    };
    const Case cases[] = {
        {S::VOTING, false, "Voting ends in"},
        {S::VOTING_ANIMATED, false, "Voting ends in"},
        {S::NO_USERS_TO_VOTE, false, "Voting ends in"},
        {S::WINNER_ANNOUNCED, false, "Next contest starts in"},
        {S::MY_ENTRY, true, "Voting ends in"},
        {S::MY_ENTRY, false, "Next contest starts in"},
        {S::WAIT_FOR_WINNER, false, ""},
        {S::PAST_CONTEST, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        proxy->setIsShowingStatistics(c.statistics);
        state(c.state);
        EXPECT_EQ(panel->countdownCaption().str(), c.caption);
        proxy->setCurrentState(Text(""));
    }
    // The big countdown's text.
    EXPECT_EQ(AvatarContestPanel::countdownText({Text("1"), Text("02"), Text("05")}, "standard").str(), "1 : 02 : 05");
    // This format drops the hours altogether: 1, 02 and 05 become "02 : 05", not 62 minutes.
    EXPECT_EQ(AvatarContestPanel::countdownText({Text("1"), Text("02"), Text("05")}, "mm:ss").str(), "02 : 05");
    // Dates: day, the month's name (English where the bundle has none) and the year.
    const std::string mid = AvatarContestPanel::dateText(1781524800000.0).str();
    // The time is noon UTC in the middle of a month, so month and year hold in any time zone. The
    // day could shift with the zone, and the search text leaves it out.
    EXPECT_NE(mid.find(" June 2026"), std::string::npos) << mid;
    // A date that is not a number gives an empty text instead of a formatted one.
    EXPECT_EQ(AvatarContestPanel::dateText(std::nan("")).str(), "");
}

// The text is the type's template with the count in place of {0}, followed by an amount word for
// coins, dimes and fame points. With a count of 500, "COINS x{0}" becomes "COINS x500" and then
// "COINS x500 coins". GIFT has a template here too and must still give no text, so the panel
// chooses by type and not by whether a template exists.
TEST_F(AvatarContestPanelTest, TheUpcomingContestsRewardByType) {
    auto toolbar = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("toolbar"));
    for (const char* type : {"COINS", "DIMES", "FAME_POINTS", "FUNCTIONAL_ITEM", "VIP_STATUS", "GIFT"})
        toolbar->set(Text(std::string("Reward_") + type), Value(Text(std::string(type) + " x{0}")));
    toolbar->set(Text("amountText_coins"), Value(Text("coins")));
    toolbar->set(Text("amountText_dimes"), Value(Text("dimes")));
    toolbar->set(Text("amountText_famepoints"), Value(Text("fame points")));
    platform::ResourceManager::getInstance().addResourceBundle(toolbar);
    struct Case {
        const char* type;
        const char* text;
        const char* icon;
    };
    const Case cases[] = {
        {"COINS", "COINS x500 coins", "CoinsStandard"},
        {"DIMES", "DIMES x500 dimes", "DimesIcon18x18"},
        {"FAME_POINTS", "FAME_POINTS x500 fame points", nullptr},
        {"FUNCTIONAL_ITEM", "FUNCTIONAL_ITEM x500", "EnergyIconStandard"},
        {"VIP_STATUS", "VIP_STATUS x500", nullptr},
        {"GIFT", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The reward is a plain dynamic object, read by its "type" and "count" keys; the type is a
        // RewardType object, not a string.
        auto reward = std::make_shared<Object>();
        reward->set("type", Value(std::static_pointer_cast<Object>(std::make_shared<RewardType>(Text(c.type)))));
        reward->set("count", Value(500));
        auto next = contest(nullptr);
        next->contestBaseInfo()->setContestReward(Value(reward));
        // No layout pass follows, so the text, the label and the icon must all be up to date when
        // this setter returns.
        proxy->setUpcomingContestInfo(next);
        EXPECT_EQ(panel->rewardText().str(), c.text);
        EXPECT_EQ(testing::named<platform::Label>(*panel, "upcomingContestCanvas/rewardLabel")->text().str(), c.text);
        EXPECT_EQ(panel->rewardIcon().isNull() ? std::string() : panel->rewardIcon().str(), c.icon ? c.icon : "");
        EXPECT_EQ(testing::named<LazyImage>(*panel, "upcomingContestCanvas/coinsImage")->source().isNull(),
                  c.icon == nullptr);
    }
    // Taking the contest away must also clear what the last one left behind, both the text and the
    // picture.
    proxy->setUpcomingContestInfo(nullptr);
    EXPECT_EQ(panel->rewardText().str(), "");
    EXPECT_TRUE(testing::named<LazyImage>(*panel, "upcomingContestCanvas/coinsImage")->source().isNull());
}

TEST_F(AvatarContestPanelTest, TheVoteButtonsActOnlyWhenAVoteCanBeTaken) {
    auto styles = std::make_shared<ArrayCollection>();
    // The order in the collection matters: the second item, owner 8, is the one being voted on,
    // and the first, owner 7, waits its turn.
    auto next = entry(7), now = entry(8);
    styles->addItem(Value(std::static_pointer_cast<Object>(next)));
    styles->addItem(Value(std::static_pointer_cast<Object>(now)));
    proxy->setAvatarsToVote(styles);
    state(S::VOTING_ANIMATED);

    // The click reaches the button directly, so the empty record shows that the panel refuses the
    // vote itself.
    proxy->setVoteButtonEnabled(false);
    click(*testing::named<FadeableButtonImage>(*panel, "votePositiveButton"));
    EXPECT_TRUE(raised.empty());
    proxy->setVoteButtonEnabled(true);

    // Skip plays the positive burst and raises a skip of the middle entry.
    click(*testing::named<FadeableButtonImage>(*panel, "voteSkipButton"));
    ASSERT_EQ(raised.size(), 1u);
    // The record holds base event pointers. The cast succeeds only if cloning kept the event's
    // real type, and with it the entry and the vote.
    auto* vote = dynamic_cast<AvatarContestVoteEvent*>(raised[0].get());
    ASSERT_TRUE(vote);
    EXPECT_EQ(vote->entry, now);
    EXPECT_FALSE(vote->vote);
    // The burst that was played has moved on to frame 2, while the other still stands on frame 1.
    EXPECT_EQ(testing::named<BurstAnimatonContainer>(*panel, "positiveBurst")->clip()->currentFrame(), 2);
    EXPECT_EQ(testing::named<BurstAnimatonContainer>(*panel, "skipBurst")->clip()->currentFrame(), 1);

    // While the carousel moves nothing is raised.
    panel->stylePanel()->styleVoted();
    click(*testing::named<FadeableButtonImage>(*panel, "votePositiveButton"));
    EXPECT_EQ(raised.size(), 1u);

    // A new pair: yes plays the skip burst.
    auto pair = std::make_shared<ArrayCollection>();
    pair->addItem(Value(std::static_pointer_cast<Object>(entry(9))));
    pair->addItem(Value(std::static_pointer_cast<Object>(now)));
    // Handing over a new collection makes votes possible again, though its second item is the same
    // entry as before.
    proxy->setAvatarsToVote(pair);
    ui.validate();
    click(*testing::named<FadeableButtonImage>(*panel, "votePositiveButton"));
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_TRUE(dynamic_cast<AvatarContestVoteEvent*>(raised[1].get())->vote);
    EXPECT_EQ(testing::named<BurstAnimatonContainer>(*panel, "skipBurst")->clip()->currentFrame(), 2);
}

TEST_F(AvatarContestPanelTest, OneWithdrawalConfirmationRaisesOneEventUntilTheViewIsLeft) {
    // Both answers are tried in the same window, so the second round also shows that the buttons
    // work again after the view was left and entered anew.
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        raised.clear();
        state(S::DELETE_STYLE_CONFIRMATION);
        const auto confirm = testing::named<uikit::Button>(*panel, "deleteStyleConfirmButton");
        const auto cancel = testing::named<uikit::Button>(*panel, "deleteStyleCancelButton");
        click(yes ? *confirm : *cancel);
        // Clicks on both buttons follow the first answer, so neither repeating it nor changing it
        // may raise a second event.
        click(*confirm);
        click(*cancel);
        EXPECT_EQ(types(), std::vector<std::string>{yes ? "deleteStyleConfirmed" : "deleteStyleCanceled"});
        EXPECT_FALSE(confirm->enabled());
        state(S::MY_ENTRY);
        EXPECT_TRUE(confirm->enabled());
        EXPECT_TRUE(cancel->enabled());
    }
}

TEST_F(AvatarContestPanelTest, LeaveButtonsAndTheWinnersClicks) {
    state(S::PAST_CONTEST);
    ui.validate();
    auto tile = testing::named<PastContestsDisplay>(*panel, "pastContestsDisplay")->pastStylesContestTile();
    ASSERT_TRUE(tile->tilePageableData());
    click(*testing::named<uikit::Button>(*panel, "leavePastContestsStateButton"));
    // The click alone must release the tile's data: the model is still in the PAST_CONTEST state
    // at this point.
    EXPECT_FALSE(tile->tilePageableData());
    state(S::TOP_STYLES);
    click(*testing::named<uikit::Button>(*panel, "leaveContestResultStateButton"));
    state(S::TERMS_AND_CONDITIONS);
    // The same button leads to two places. With statistics showing it goes back to them, otherwise
    // to the upcoming contest; the third and fourth recorded events show this.
    proxy->setIsShowingStatistics(true);
    click(*testing::named<uikit::Button>(*panel, "leaveTermsAndConditionsButton"));
    proxy->setIsShowingStatistics(false);
    click(*testing::named<uikit::Button>(*panel, "leaveTermsAndConditionsButton"));
    EXPECT_EQ(types(), (std::vector<std::string>{"standardBackFromModalEvent", "showPastContests", "showStatistics",
                                                 "showUpcomingContest"}));

    // The winner's picture raises nothing without a winner, else the winner's profile.
    raised.clear();
    state(S::WINNER_ANNOUNCED);
    click(*testing::named<SmallProfilePreview>(*panel, "winnerImage"));
    EXPECT_TRUE(raised.empty());
    auto winner = entry(1002);
    winner->setAvatarConfigRef(std::make_shared<ObjectRef>());
    // The winner arrives while the state is already showing, and the next click must use it
    // without a layout pass in between.
    proxy->setActualContestWinnerEntry(winner);
    click(*testing::named<SmallProfilePreview>(*panel, "winnerImage"));
    click(*testing::named<uikit::Button>(*panel, "tryOnWinnerButton"));
    EXPECT_EQ(types(), (std::vector<std::string>{"openProfile", "doDirectPurchase"}));
    EXPECT_TRUE(raised[0]->bubbles());
    auto* purchase = dynamic_cast<AvatarContestDirectPurchaseEvent*>(raised[1].get());
    ASSERT_TRUE(purchase);
    EXPECT_EQ(purchase->profileId, 1002);
    // Compares pointers, so the event must carry the winner's own reference and not an equal one.
    EXPECT_EQ(purchase->style, winner->avatarConfigRef());
}

// Setting the flag creates nothing by itself; the cover first exists after the next layout pass.
// The test keeps its own pointer to it, so the last check holds whether the panel removes the
// cover or merely hides it.
TEST_F(AvatarContestPanelTest, TheLoadingCoverLiesOverTheWholeWindowFromTheNextPass) {
    panel->setIsLoadingData(true);
    EXPECT_TRUE(testing::allNamed(*panel, "loadingCover").empty());
    ui.validate();
    const auto cover = testing::named<PreloaderBlend>(*panel, "loadingCover");
    EXPECT_TRUE(panel->shows(cover));
    EXPECT_GT(cover->width(), 700);
    panel->setIsLoadingData(false);
    ui.validate();
    EXPECT_FALSE(panel->shows(cover));
}

TEST_F(AvatarContestPanelTest, TheGuidelinesAreWrittenAgainInTheNewLanguage) {
    state(S::TERMS_AND_CONDITIONS);
    EXPECT_NE(panel->termsAndConditionsText().str().find("Themes"), std::string::npos);
    // The German bundle has a single key. With English second in the locale chain, the other texts
    // can still be found there.
    auto german = std::make_shared<platform::ResourceBundle>(Text("de_DE"), Text("avatarContest"));
    german->set(Text("ThemeRulesTitle"), Value(Text("Themen")));
    auto& resources = platform::ResourceManager::getInstance();
    resources.addResourceBundle(german);
    resources.setLocaleChain({Text("de_DE"), Text("en_US")});
    resources.update();
    // There is no layout pass after update(), so the guidelines must be rebuilt while the change
    // is announced. "Themen" does not occur within "Themes", so the old text cannot satisfy this
    // check.
    EXPECT_NE(panel->termsAndConditionsText().str().find("Themen</font>"), std::string::npos);
    EXPECT_NE(testing::named<platform::Label>(*panel, "termsAndConditionsTextText")->htmlText().str().find("Themen"),
              std::string::npos);
}

}  // namespace
}  // namespace kalvo
