/*
 * Puts a challenge status box on a test stage, feeds it hand-built challenge data and checks the
 * countdown, the visible controls, the objective picture, the score texts, the reward bubble and
 * the shop events. box() makes the view and records its reload requests with their time on the
 * test clock, which pass() moves on. Data reaches the view through setGroupChallengeData(), and a
 * change to a data object already handed over has to reach it as well. The last test runs the
 * whole groups window instead and counts its remote calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/shop/events/ShopEvents.h"
#include "module/groups/GroupsController.h"
#include "module/groups/GroupsFixture.h"
#include "module/groups/GroupsMediator.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupChallengeData.h"
#include "module/groups/view/BadgeDisplay.h"
#include "module/groups/view/ChallengeStatusView.h"
#include "module/groups/view/GroupChallengeRewardBubble.h"
#include "module/groups/view/GroupImageView.h"
#include "module/groups/view/GroupsInfoPanel.h"
#include "module/groups/view/GroupsWindow.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "support/ui/Named.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo {
namespace {

using groups::ChallengeStatusView;
using groups::GroupChallengeData;
using testing::enumOf;

// Both flags are set along with the seconds, so the box counts down to a known next challenge
// while the last result is still being calculated.
std::shared_ptr<GroupChallengeData> withSeconds(double seconds) {
    auto d = std::make_shared<GroupChallengeData>();
    d->setTimeUntilTheChallengeEnd(seconds);
    d->setIsNextChallenge(true);
    d->setIsResultCalculating(true);
    return d;
}

class ChallengeStatusViewTest : public testing::ChallengeTest {
protected:
    std::shared_ptr<ChallengeStatusView> box() {
        auto view = ui.add(std::make_shared<ChallengeStatusView>());
        view->setHost(host);
        view->setWidth(560);
        view->setHeight(110);
        // The recorder is attached before any data is set, so no request goes unrecorded. Its
        // handle is kept in the fixture because a listener lasts as long as its handle, and the
        // locals here end at the return. A second call replaces the handle, so the times belong to
        // the newest box.
        reloads = view->addEventListener(Text(groups::GroupsViewEvent::RELOAD_CHALLENGE_OVERVIEW),
                                         [this](platform::Event&) { reloadTimes.push_back(clockMs()); });
        return view;
    }
    // Times count from start, which the countdown test resets at the top of each case, because the
    // clock itself runs on from case to case.
    int64_t clockMs() { return ui.clock().nowMs() - start; }

    int64_t start = ui.clock().nowMs();
    std::vector<int64_t> reloadTimes;
    Subscription reloads;
};

// The countdown, second by second on the fake clock, with what happens meanwhile.
TEST_F(ChallengeStatusViewTest, TheCountdownRunsToZeroAndAsksForTheOverviewTenSecondsLater) {
    struct Case {
        const char* name;
        double first;
        int64_t at;           // when something happens (0: nothing)
        double next;          // new data then (negative: none)
        bool disposeThen;     // dispose then
        bool answerWithZero;  // every reload is answered with new data with 0 seconds
        int64_t zeroAt;       // when the countdown shows 0
        std::vector<int64_t> expected;
    };
    // In the first row the count reaches 0 at 1000 and the request follows 10 seconds later, at
    // 11000. Zero seconds at the start still cost one tick, so that request also comes at 11000,
    // and each answer of zero starts another 1 + 10 seconds: 22000, then 33000. In the last row 5
    // seconds set at 1000 run out at 6000, which gives 16000.
    const Case cases[] = {
        {"one second", 1, 0, -1, false, false, 1000, {11000}},
        {"zero seconds, answered with zero", 0, 0, -1, false, true, 0, {11000, 22000, 33000}},
        {"new data during the wait", 1, 5000, 3600, false, false, 1000, {11000}},
        {"dispose during the wait", 1, 5000, -1, true, false, 1000, {}},
        {"a larger value while ticking is counted down", 2, 1000, 5, false, false, 6000, {16000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reloadTimes.clear();
        start = ui.clock().nowMs();
        auto view = box();
        Subscription answering;
        if (c.answerWithZero) {
            // The answer is given from inside the event, so the view receives new data while it is
            // still raising the request. The listener refers to the local view; its handle is
            // declared after the view and so is released first when the case ends.
            answering =
                view->addEventListener(Text(groups::GroupsViewEvent::RELOAD_CHALLENGE_OVERVIEW),
                                       [&view](platform::Event&) { view->setGroupChallengeData(withSeconds(0)); });
        }
        view->setGroupChallengeData(withSeconds(c.first));
        int64_t zeroSeen = -1;
        // 35 seconds take in the third request at 33000 and end before a fourth could come at
        // 44000. They also show that an unanswered request is not repeated, since the other rows
        // expect at most one.
        for (int64_t t = 1000; t <= 35000; t += 1000) {
            pass(1000);
            // Sampled before the new data of the same second is set. The first zero is kept,
            // because later data may raise the value again.
            if (zeroSeen < 0 && view->remainingTimeValue() == 0) zeroSeen = t;
            if (t == c.at) {
                if (c.next >= 0) {
                    view->setGroupChallengeData(withSeconds(c.next));
                    // Limited to data that comes after zero, when the wait for the reload has
                    // begun. In the last row the data comes at 1000, before zero at 6000, and
                    // there the countdown has to go on with the new value.
                    if (c.at > c.zeroAt) {
                        EXPECT_FALSE(view->countdownTicking()) << "no second timer while waiting";
                    }
                }
                if (c.disposeThen) view->dispose();
            }
        }
        // The zero row skips this check: its value is 0 from the start, but the first sample is
        // taken at 1000.
        if (c.zeroAt > 0) {
            EXPECT_EQ(zeroSeen, c.zeroAt);
        }
        EXPECT_EQ(reloadTimes, c.expected);
        // The row that disposed of its view at 5000 does so a second time here, so dispose() has
        // to bear a repeated call.
        view->dispose();
    }
}

// One row of the layout table: a function that puts fresh data into a state, and what the box must
// then show. The rows are filled by position, so a flag inserted or moved here shifts the meaning
// of the values in the rows, and the compiler accepts it as long as the types still fit.
struct LayoutCase {
    const char* name;
    std::function<void(GroupChallengeData&)> state;
    std::string text;
    bool centred, row, status, own, competitor, objective, autoWin, cancelled;
};

// Each reduced state of the challenge as the box shows it, starting from a new box.
TEST_F(ChallengeStatusViewTest, EachStateOfTheChallengeShowsItsTextAndControls) {
    const auto running = [](GroupChallengeData& d) {
        d.setName(Text("Fame hunt"));
        d.setTimeUntilTheChallengeEnd(3600);
        d.setChallengeStatus(enumOf<ChallengeStatus>("RUNNING"));
        d.setIsChallengeResult(true);
    };
    const auto nextKnown = [](GroupChallengeData& d) {
        d.setIsNextChallenge(true);
        d.setTimeUntilTheChallengeEnd(3600);
    };
    // 3600 seconds are one hour, which fills the second of the four fields. The exact match holds
    // because no time passes between setting the data and reading the text.
    const std::string countdown = "Next Challenge starting in 00:01:00:00";
    const std::string announced = "Next Challenge: To be announced!";
    const LayoutCase cases[] = {
        {"R4 running", running, "Fame hunt", false, true, true, true, true, true, false, false},
        {"R1, P3 automatic win, next known",
         [&](GroupChallengeData& d) {
             nextKnown(d);
             d.setIsChallengeResult(true);
             // An automatic win hides the competitor's picture and shows the automatic win
             // picture. The group's own picture stays while a next challenge is known; in the
             // other automatic row, with nothing known, it goes too.
             d.setIsAutoWin(true);
             d.setChallengeResult(enumOf<GroupChallengeResult>("WIN"));
         },
         countdown, false, true, true, true, false, false, true, false},
        {"P1 last result, next known",
         [&](GroupChallengeData& d) {
             nextKnown(d);
             d.setIsChallengeResult(true);
             d.setChallengeResult(enumOf<GroupChallengeResult>("DRAW"));
             // A running status does not outweigh a known next challenge: the countdown is
             // expected instead of a name, and the objective picture stays hidden, although the
             // same status shows it in the first row.
             d.setChallengeStatus(enumOf<ChallengeStatus>("RUNNING"));
         },
         countdown, false, true, true, true, true, false, false, false},
        {"R2, P4 automatic win, nothing next",
         [](GroupChallengeData& d) {
             d.setIsNextChallenge(true);
             d.setIsToBeAnnounced(true);
             d.setIsChallengeResult(true);
             d.setIsAutoWin(true);
         },
         announced, true, true, true, false, false, false, true, false},
        {"R3, R6 result being calculated",
         [](GroupChallengeData& d) {
             d.setIsNextChallenge(true);
             d.setIsResultCalculating(true);
         },
         "The results will be announced shortly.", false, false, true, true, true, false, false, false},
        {"R5, P2 next known, no result", nextKnown, countdown, false, false, false, false, false, false, false, false},
        {"C3, P5 to be announced",
         [](GroupChallengeData& d) {
             d.setIsNextChallenge(true);
             d.setIsToBeAnnounced(true);
         },
         announced, true, false, true, false, false, false, false, false},
        {"C1, C2 cancelled",
         [&](GroupChallengeData& d) {
             nextKnown(d);
             // The status is added to a known next challenge, so the countdown stays. Compared
             // with that state alone, the status texts, both group pictures, the objective and the
             // cancelled label appear in addition.
             d.setChallengeStatus(enumOf<ChallengeStatus>("CANCELED"));
         },
         countdown, false, false, true, true, true, true, false, true},
        {"X other status", [](GroupChallengeData&) {}, "", false, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new box for each row, so a control left visible by the row before can't pass for the
        // present state.
        auto view = box();
        auto data = std::make_shared<GroupChallengeData>();
        c.state(*data);
        view->setGroupChallengeData(data);
        ui.validate();
        EXPECT_EQ(view->challengeTextValue().str(), c.text);
        EXPECT_EQ(view->challengeTextCentred(), c.centred);
        EXPECT_EQ(testing::named<platform::HBox>(*view, "remainingTimeTextCanvas")->visible(), c.row);
        EXPECT_EQ(testing::named<platform::Image>(*view, "coinsImage")->visible(), c.row);
        EXPECT_EQ(view->productImage()->visible(), c.row);
        EXPECT_EQ(testing::named<platform::HBox>(*view, "statusTextCanvas")->visible(), c.status);
        // The picture counts as shown only if the canvas around it is visible too, since hiding
        // the canvas hides what is in it.
        EXPECT_EQ(testing::named<platform::Canvas>(*view, "ownImageCanvas")->visible() &&
                      testing::named<groups::GroupImageView>(*view, "ownGroupImageView")->visible(),
                  c.own);
        EXPECT_EQ(testing::named<groups::GroupImageView>(*view, "otherGroupImageView")->visible(), c.competitor);
        EXPECT_EQ(testing::named<LazyQueuedImage>(*view, "lazyQueuedChallengeImage")->visible(), c.objective);
        EXPECT_EQ(testing::named<platform::Image>(*view, "autoWinImage")->visible(), c.autoWin);
        EXPECT_EQ(testing::named<platform::Label>(*view, "canceledText")->visible(), c.cancelled);
        // A later layout pass keeps what the state shows.
        view->invalidateProperties();
        ui.validate();
        EXPECT_EQ(testing::named<LazyQueuedImage>(*view, "lazyQueuedChallengeImage")->visible(), c.objective);
        EXPECT_EQ(testing::named<platform::HBox>(*view, "remainingTimeTextCanvas")->visible(), c.row);
        view->dispose();
        ui.stage().removeChild(view);
    }
}

TEST_F(ChallengeStatusViewTest, PortraitHidesTheOwnPictureAreaAndTheCompetitorAreaTakesRoomOnlyWhenShown) {
    auto view = box();
    auto data = std::make_shared<GroupChallengeData>();
    // A known next challenge without a result shows neither group picture, so the checks below see
    // the layout rule for the areas and not the effect of a visible picture.
    data->setIsNextChallenge(true);
    data->setTimeUntilTheChallengeEnd(60);
    view->setPortrait(true);
    view->setGroupChallengeData(data);
    ui.validate();
    EXPECT_FALSE(testing::named<platform::Canvas>(*view, "ownImageCanvas")->visible());
    EXPECT_FALSE(testing::named<platform::Canvas>(*view, "ownImageCanvas")->includeInLayout());
    EXPECT_FALSE(testing::named<platform::Canvas>(*view, "otherImageCanvas")->includeInLayout())
        << "neither picture shows";
    // Turning back needs no new data. Outside portrait both areas take part in the layout again
    // even though the state still shows neither picture.
    view->setPortrait(false);
    ui.validate();
    EXPECT_TRUE(testing::named<platform::Canvas>(*view, "ownImageCanvas")->includeInLayout());
    EXPECT_TRUE(testing::named<platform::Canvas>(*view, "otherImageCanvas")->includeInLayout());
    view->dispose();
}

TEST_F(ChallengeStatusViewTest, TheObjectivePictureFollowsTheObjectiveType) {
    struct Case {
        const char* type;
        bool withProduct;
        bool source, badge, productSized;
    };
    // Each record carries the same picture name, so PRESTIGE and PET must leave the image empty
    // because of their type. FI depends on its product: with one the image has a source and the
    // reduced size, without one it stays empty despite the picture name. BADGE fills the holder
    // with a badge and leaves the image empty.
    const Case cases[] = {{"FAMEPOINTS", false, true, false, false}, {"HELP", false, true, false, false},
                          {"FI", true, true, false, true},           {"FI", false, false, false, false},
                          {"BADGE", false, false, true, false},      {"PRESTIGE", false, false, false, false},
                          {"PET", false, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.withProduct ? " with product" : ""));
        auto view = box();
        auto data = std::make_shared<GroupChallengeData>();
        data->setName(Text("Week"));
        data->setChallengeStatus(enumOf<ChallengeStatus>("RUNNING"));
        data->setIsChallengeResult(true);
        view->setGroupChallengeData(data);
        auto record = makeObject();
        record->set(Text("challengeType"), Value(Text(c.type)));
        record->set(Text("image"), Value(Text("com.kalvo.uikit.assets::TasksFameIcon")));
        if (c.withProduct) {
            // A functional item without a picture of its own shows the default icon.
            auto product = cache->add("fi-1");
            product->setType2(std::make_shared<ProductType2>(Text("FUNCTIONAL")));
            record->set(Text("product"), Value(std::static_pointer_cast<Object>(product)));
        }
        // The picture arrives after the data.
        data->setChallengeImage(Value(std::static_pointer_cast<Object>(record)));
        // The checks follow without another setGroupChallengeData() or a validation pass, so the
        // view has to react at once to a change in the data object.
        const auto& image = testing::named<LazyQueuedImage>(*view, "lazyQueuedChallengeImage");
        EXPECT_EQ(!image->source().isNullish(), c.source);
        ASSERT_EQ(view->badge() != nullptr, c.badge);
        if (c.badge) {
            EXPECT_EQ(view->badge()->parent(), testing::named<platform::Canvas>(*view, "objectiveHolder"));
            EXPECT_DOUBLE_EQ(view->badge()->scaleX(), 0.6);
            EXPECT_DOUBLE_EQ(view->badge()->y(), -6);
        }
        // The two values go together: 0.6 with content scaling off for a product, 1 with it on for
        // the other rows.
        EXPECT_DOUBLE_EQ(image->scaleX(), c.productSized ? 0.6 : 1);
        EXPECT_EQ(image->scaleContent(), !c.productSized);
        view->dispose();
    }
}

TEST_F(ChallengeStatusViewTest, TheLastResultAndTheScoresShowAsTexts) {
    struct Case {
        const char* result;
        const char* text;
    };
    // LOOSE is the spelling of the enum value, while the text says Loss. The last row leaves the
    // result unset although the data claims to have one, and expects an empty text instead of some
    // default result.
    const Case cases[] = {{"WIN", "Last Challenge: Win"},
                          {"DRAW", "Last Challenge: Draw"},
                          {"LOOSE", "Last Challenge: Loss"},
                          {nullptr, ""}};
    for (const auto& c : cases) {
        auto view = box();
        auto data = std::make_shared<GroupChallengeData>();
        data->setIsChallengeResult(true);
        data->setIsNextChallenge(true);
        if (c.result) data->setChallengeResult(enumOf<GroupChallengeResult>(c.result));
        data->setOwnGroupScore(1234567);
        data->setCompetitorGroupScore(999);
        view->setGroupChallengeData(data);
        EXPECT_EQ(view->lastResultText().str(), c.text);
        EXPECT_EQ(testing::named<platform::Label>(*view, "statusOwnText")->text().str(), "1.234.567");
        EXPECT_EQ(testing::named<platform::Label>(*view, "statusOtherText")->text().str(), "999");
        EXPECT_EQ(testing::named<platform::Label>(*view, "statusVSText")->text().str(), "VS");
        view->dispose();
    }
    // Dots separate groups of three digits counted from the right, with none at the front: 999 and
    // 100 stay bare, 1000 gains one dot and keeps its zeros, 1000000 gains two. 0 must give one
    // digit, not an empty text.
    const std::pair<uint32_t, const char*> numbers[] = {
        {1234567, "1.234.567"}, {1000, "1.000"}, {999, "999"}, {0, "0"}, {100, "100"}, {1000000, "1.000.000"}};
    for (const auto& [n, text] : numbers) EXPECT_EQ(ChallengeStatusView::formatContributions(n).str(), text);
}

TEST_F(ChallengeStatusViewTest, TheCoinsAndTheRewardLabelOpenOneRewardTableAtTheCoins) {
    auto view = box();
    auto data = std::make_shared<GroupChallengeData>();
    auto rewards = makeObject();
    auto gold = makeObject();
    gold->set(Text("WIN"), Value(1500));
    gold->set(Text("DRAW"), Value(700));
    gold->set(Text("LOOSE"), Value(100));
    // One reward object serves three keys. GOLD_2 is added before MASTER_0 but must be listed
    // after it, so the order can't be that of insertion. The third key has valid rewards too, so
    // it is skipped for its name alone.
    rewards->set(Text("GOLD_2"), Value(std::static_pointer_cast<Object>(gold)));
    rewards->set(Text("MASTER_0"), Value(std::static_pointer_cast<Object>(gold)));
    rewards->set(Text("unknown"), Value(std::static_pointer_cast<Object>(gold)));
    data->setRewardsByRatingCategory(Value(std::static_pointer_cast<Object>(rewards)));
    view->setGroupChallengeData(data);
    over(*testing::named<platform::Image>(*view, "coinsImage"));
    over(*testing::named<platform::Image>(*view, "coinsImage"));
    ASSERT_EQ(bubbles->made.size(), 1u) << "two roll-overs open one bubble";
    EXPECT_EQ(bubbles->made[0]->bubbleOwner(), testing::named<platform::Image>(*view, "coinsImage"));
    EXPECT_EQ(bubbles->made[0]->originalStyleName().str(), "auto");
    EXPECT_FALSE(bubbles->made[0]->scalesOnMobile());
    auto table = bubbles->made[0]->bubbleContent().as<groups::GroupChallengeRewardBubble>();
    ASSERT_TRUE(table);
    ui.add(table);
    ui.validate();
    ASSERT_EQ(table->rows().size(), 2u) << "league order, unknown keys skipped";
    EXPECT_EQ(table->rows()[0].category, "MASTER_0");
    EXPECT_EQ(table->rows()[1].category, "GOLD_2");
    EXPECT_EQ(table->rows()[1].win.str(), "1.5K");
    EXPECT_EQ(table->rows()[1].draw.str(), "700");
    out(*testing::named<platform::Image>(*view, "coinsImage"));
    EXPECT_TRUE(bubbles->open.empty());
    // From the label onto the coins: the label's bubble closes, a new one opens at the coins.
    over(*testing::named<platform::Label>(*view, "rewardLabel"));
    out(*testing::named<platform::Label>(*view, "rewardLabel"));
    over(*testing::named<platform::Image>(*view, "coinsImage"));
    // The first bubble came from the coins above, made[1] is the label's and made[2] the new one
    // at the coins. The label's must have closed on roll-out, so one of the three is still open.
    ASSERT_EQ(bubbles->made.size(), 3u);
    EXPECT_EQ(bubbles->open.size(), 1u);
    EXPECT_EQ(bubbles->made[1]->bubbleOwner(), testing::named<platform::Image>(*view, "coinsImage"))
        << "the label's bubble sits at the coins too";
    out(*testing::named<platform::Image>(*view, "coinsImage"));
    // Without a reward table nothing opens.
    view->setGroupChallengeData(std::make_shared<GroupChallengeData>());
    over(*testing::named<platform::Image>(*view, "coinsImage"));
    EXPECT_EQ(bubbles->made.size(), 3u);
    view->dispose();
}

TEST_F(ChallengeStatusViewTest, TheRewardProductIsLoadedWhenItArrivesAndItsTileRaisesTheShopEvents) {
    auto view = box();
    auto chest = cache->add("chest-1");
    // The product exists in the cache but counts as pending until release(), so the view can be
    // looked at before and after the arrival.
    cache->pending.insert("chest-1");
    auto data = std::make_shared<GroupChallengeData>();
    data->setChestSku(Text("chest-1"));
    view->setGroupChallengeData(data);
    EXPECT_EQ(pool->loaded, std::vector<std::string>{"chest-1"});
    EXPECT_EQ(cache->announced, std::vector<std::string>{"chest-1"});
    EXPECT_FALSE(view->rewardProduct()) << "still pending";
    std::vector<std::string> seen;
    std::vector<Value> products;
    Subscription s1 = view->addEventListener(Text(ShopItemEvent::SHOP_ITEM_ROLL_OVER), [&](platform::Event& e) {
        seen.push_back(e.type().str());
        products.push_back(static_cast<ShopItemEvent&>(e).product);
        EXPECT_TRUE(e.bubbles());
    });
    Subscription s2 = view->addEventListener(Text(ShopItemEvent::SHOP_ITEM_ROLL_OUT),
                                             [&](platform::Event& e) { seen.push_back(e.type().str()); });
    // The tile raises its event even while the product is pending, so a listener has to expect a
    // null product.
    over(*view->productImage());
    EXPECT_TRUE(products.back().isNull()) << "no product yet";
    // The arrival alone has to update the view, without new data. It also asks the pool a second
    // time, which makes two loads for one product.
    cache->release();
    EXPECT_EQ(view->rewardProduct(), chest);
    EXPECT_EQ(pool->loaded.size(), 2u) << "asked again on arrival";
    over(*view->productImage());
    out(*view->productImage());
    EXPECT_EQ(seen, (std::vector<std::string>{"shopItemRollOver", "shopItemRollOver", "shopItemRollOut"}));
    EXPECT_EQ(products.back().asObject(), std::dynamic_pointer_cast<Object>(chest));
    view->dispose();
}

TEST_F(ChallengeStatusViewTest, TheWindowFetchesTheOverviewAgainOnlyWhenItShowsAGroup) {
    struct Case {
        const char* suffix;
        const char* groupId;
        std::size_t reloads;
    };
    for (const Case c : {Case{"g1", "g1", 1}, Case{"newgroup", nullptr, 0}}) {
        SCOPED_TRACE(c.suffix);
        client.rpcCalls().calls.clear();
        auto mediator = std::make_shared<groups::GroupsMediator>();
        auto context = client.facade().createContext(
            Text(std::string(groups::GroupsController::WINDOW_PREFIX) + c.suffix), Text(), {}, {mediator});
        mediator->openView();
        // The answers depend on this order: client.last() needs a call that was already sent, and
        // the group and its overview are asked for after the membership has named a group.
        client.answer(client.last("getMyGroupMemberInfo"), Value(membership(c.groupId, c.groupId ? "LEADER" : "NONE")));
        if (c.groupId) {
            client.answer(client.last("getOwnGroup"), Value(group(c.groupId, "Crew")));
            client.answer(client.last("getGroupChallengeOverview"), Value::null());
        }
        // The baseline is taken after the opening calls, so the checks count reloads alone. After
        // a null overview the request comes as in the zero row of the countdown test: none within
        // 10 seconds, one at 11.
        const std::size_t before = client.count("getGroupChallengeOverview");
        ui.validate();
        pass(10000);
        EXPECT_EQ(client.count("getGroupChallengeOverview"), before);
        pass(1000);
        EXPECT_EQ(client.count("getGroupChallengeOverview"), before + c.reloads);
        if (c.reloads) {
            EXPECT_EQ(client.last("getGroupChallengeOverview").args.at(0).asText().str(), c.groupId);
        }
        context->deleteContext();
    }
}

}  // namespace
}  // namespace kalvo
