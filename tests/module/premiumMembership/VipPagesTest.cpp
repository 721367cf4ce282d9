// The web VIP panel and the result pages over it: where a deal leads, the texts by status, the
// amounts that follow the balance, and the events the mediator acts on.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "domain/Shared.gen.h"
#include "module/premiumMembership/view/NormalVipConfirmationCanvas.h"
#include "module/premiumMembership/view/NotEnoughMoneyCanvas.h"
#include "module/premiumMembership/view/PremiumMembershipPanel.h"
#include "module/premiumMembership/view/VipArt.h"
#include "module/premiumMembership/view/VipCongratulationsCanvas.h"
#include "module/premiumMembership/view/VipDealBox.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Object.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"

using kalvo::testing::named;

namespace kalvo::premiumMembership {
namespace {

// Without the third argument the deal is an ordinary VIP deal; only the flag marks it as Gold, not
// the id.
std::shared_ptr<VipBundle> deal(const char* id, int32_t coins, bool gold = false) {
    auto b = std::make_shared<VipBundle>();
    b->setId(Text(id));
    b->setCoins(coins);
    b->setGoldVip(gold);
    return b;
}

// The events of one type that reach a component, copied as they come.
struct Heard {
    // Keeps clones, and notes the bubbling flag from the original event as it passes. Both vectors
    // grow together, so one index serves both.
    Heard(platform::EventDispatcher& source, const char* type) {
        subscription = source.addEventListener(Text(type), [this](Event& e) {
            events.push_back(e.clone());
            bubbles.push_back(e.bubbles());
        });
    }
    std::vector<std::shared_ptr<Event>> events;
    std::vector<bool> bubbles;
    Subscription subscription;
};

// Runs the panel alone, without its mediator: the tests themselves set the balance, status and
// deals that the panel works with, and read the events it would send.
class VipPagesTest : public ::testing::Test {
protected:
    // The texts are registered before the panel goes on the stage. Each key has its own wording,
    // so the text shown tells which key was chosen; {0} takes the amount with its unit, as in
    // "first missing 180 Coins".
    VipPagesTest() {
        addTexts("billing", {{"premiumNotEnoughMoneyText", "first missing {0}"},
                             {"premiumRenewNotEnoughMoneyText", "renew missing {0}"},
                             {"premiumConfirmationText", "first confirm {0}"},
                             {"premiumRenewConfirmationText", "renew confirm {0}"},
                             {"premiumCongratulationText", "first congratulation"},
                             {"premiumRenewCongratulationText", "renew congratulation"},
                             {"NotEnoughMoneyTextGoldVIP", "gold missing {0}"},
                             {"NotEnoughMoneyTextGoldVIPRenew", "gold renew missing {0}"}});
        addTexts("toolbar", {{"amountText_coins", "Coins"}, {"amountText_coins_one", "Coin"}});
        ui.add(panel);
        ui.runFrames(1);
    }
    static void addTexts(const char* bundleName, const std::map<std::string, std::string>& texts) {
        auto b = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text(bundleName));
        for (const auto& [key, text] : texts) b->set(Text(key), Value(Text(text)));
        platform::ResourceManager::getInstance().addResourceBundle(b);
    }
    // The order matters: the tests take index 0 and 1 for the ordinary deals at 300 and 750 coins
    // and index 2 for the Gold deal at 2000.
    void offerDeals() {
        panel->setVipBundles({deal("defaultMedium", 300), deal("threeMonths", 750), deal("goldSixMonths", 2000, true)});
        ui.runFrames(1);
    }
    // Clicks a stage position 8 pixels inside the object's corner, so the object must be laid out
    // and on view by then. This is why the tests run a frame after most changes.
    void clickOn(const DisplayObject& object) {
        const auto at = object.localToGlobal({8, 8});
        ui.click(at.x, at.y);
    }
    // The base state with the cards is a null text; it reads as "" here.
    std::string state() const { return panel->currentState().isNull() ? "" : panel->currentState().str(); }
    static std::string textOf(const VipPageCanvas& page) { return page.pageText()->htmlText().str(); }

    testing::UITestStage ui{900, 640};
    std::shared_ptr<PremiumMembershipPanel> panel = std::make_shared<PremiumMembershipPanel>();
};

// The pairs 300/299 and 750/749 sit on either side of a price: a balance equal to the price is
// enough, one coin less is not.
TEST_F(VipPagesTest, ADealLeadsToTheConfirmationWhenTheBalanceCoversItAndToTheMissingCoinsOtherwise) {
    struct Case {
        int32_t balance;
        std::size_t box;
        const char* state;
    };
    const Case cases[] = {
        {300, 0, PremiumMembershipPanel::VIP_CONFIRMATION_STATE},
        {299, 0, PremiumMembershipPanel::NOT_ENOUGH_MONEY_STATE},
        {750, 1, PremiumMembershipPanel::VIP_CONFIRMATION_STATE},
        {749, 1, PremiumMembershipPanel::NOT_ENOUGH_MONEY_STATE},
        // The Gold box opens its options whatever the balance.
        {0, 2, PremiumMembershipPanel::GOLD_VIP_OPTIONS_STATE},
        {5000, 2, PremiumMembershipPanel::GOLD_VIP_OPTIONS_STATE},
    };
    offerDeals();
    // In the order of the deals, so that c.box picks both the box and its deal. The second box is
    // dealBox3, not a dealBox2.
    const std::shared_ptr<VipDealBox> boxes[] = {panel->dealBox1(), panel->dealBox3(), panel->dealBoxGold()};
    for (const auto& c : cases) {
        // Leaves the page of the previous case, so that the click lands on a box of the cards.
        panel->resetView();
        panel->setUserBalance(c.balance);
        ui.runFrames(1);
        clickOn(*boxes[c.box]);
        EXPECT_EQ(state(), c.state) << c.balance << " box " << c.box;
        // The deal is selected on every route, also when the coins do not suffice, because the
        // pages need it for their amounts.
        ASSERT_TRUE(panel->selectedBundle());
        EXPECT_EQ(panel->selectedBundle(), panel->vipBundles()[c.box]);
    }
}

// The panel waits for the full set: with two deals even the first two boxes stay without a price
// and without effect.
TEST_F(VipPagesTest, BeforeTheThreeDealsArriveABoxClickDoesNothingAndTheStickersStayEmpty) {
    panel->setVipBundles({deal("defaultMedium", 300), deal("threeMonths", 750)});
    ui.runFrames(1);
    for (const auto& box : {panel->dealBox1(), panel->dealBox3(), panel->dealBoxGold()}) {
        clickOn(*box);
        EXPECT_EQ(state(), "");
        EXPECT_TRUE(box->priceSticker()->price().empty());
    }
    EXPECT_FALSE(panel->selectedBundle());
}

// Both pages choose between the first purchase and the renewal by the status. The hidden statuses
// count as a renewal too.
TEST_F(VipPagesTest, OnlyTheStatusNoneGetsTheFirstPurchaseTexts) {
    struct Case {
        const char* status;
        const char* missing;
        const char* confirm;
    };
    const Case cases[] = {{"NONE", "first missing 180 Coins", "first confirm 300 Coins"},
                          {"VIP", "renew missing 180 Coins", "renew confirm 300 Coins"},
                          {"GOLD_VIP", "renew missing 180 Coins", "renew confirm 300 Coins"},
                          {"HIDDEN", "renew missing 180 Coins", "renew confirm 300 Coins"},
                          {"HIDDEN_GOLD", "renew missing 180 Coins", "renew confirm 300 Coins"}};
    offerDeals();
    for (const auto& c : cases) {
        panel->setVipStatus(Text(c.status));
        // 300 - 120 leaves 180 coins missing.
        panel->setUserBalance(120);
        panel->handleBundleClicked(panel->vipBundles()[0]);
        ui.runFrames(1);
        EXPECT_EQ(textOf(*panel->notEnoughMoneyCanvas()), c.missing) << c.status;
        // Now the price is just covered, so the second choice of the same deal leads to the
        // confirmation, which names the full price of 300 and not a difference.
        panel->setUserBalance(300);
        panel->handleBundleClicked(panel->vipBundles()[0]);
        ui.runFrames(1);
        EXPECT_EQ(textOf(*panel->vipConfirmationCanvas()), c.confirm) << c.status;
        panel->resetView();
    }
}

TEST_F(VipPagesTest, TopUpCarriesThePriceAndTheMissingCoinsWhichFollowTheBalanceOnThePage) {
    offerDeals();
    panel->setUserBalance(120);
    panel->handleBundleClicked(panel->vipBundles()[0]);
    ui.runFrames(1);
    auto page = panel->notEnoughMoneyCanvas();
    ASSERT_TRUE(page && page->parent());
    // Listens on the panel while the button belongs to the page, so the event arrives only because
    // it bubbles.
    Heard topUps(*panel, NotEnoughMoneyCanvas::TOP_UP);
    clickOn(*page->topUpButton());
    ASSERT_EQ(topUps.events.size(), 1u);
    EXPECT_TRUE(topUps.bubbles[0]);
    EXPECT_TRUE(topUps.events[0]->cancelable());
    // The data is a pair in fixed order: the price first, then the missing coins, here 300 and 300
    // - 120 = 180.
    auto amounts = static_cast<KalvoVMDataEvent&>(*topUps.events[0]).data.as<Array>();
    ASSERT_TRUE(amounts);
    ASSERT_EQ(amounts->length(), 2u);
    EXPECT_EQ(amounts->items()[0].asInt(), 300);
    EXPECT_EQ(amounts->items()[1].asInt(), 180);

    // Fifty coins more lower the missing amount in place; the state stays.
    panel->setUserBalance(170);
    ui.runFrames(1);
    EXPECT_EQ(state(), PremiumMembershipPanel::NOT_ENOUGH_MONEY_STATE);
    // 300 - 170 = 130. The page pointer was taken before the change, so it is the same page that
    // has updated its text.
    EXPECT_EQ(textOf(*page), "first missing 130 Coins");

    // Without a deal the button raises nothing.
    page->setSelectedBundle(nullptr);
    // Calls the method directly, which shows that the check for a deal lies in topUp itself and
    // does not depend on the button's state.
    page->topUp();
    EXPECT_EQ(topUps.events.size(), 1u);
}

TEST_F(VipPagesTest, TheConfirmationSendsOncePerShowingAndItsBackAndCloseReturnToTheBase) {
    offerDeals();
    panel->setUserBalance(1000);
    panel->handleBundleClicked(panel->vipBundles()[1]);
    ui.runFrames(1);
    auto page = panel->vipConfirmationCanvas();
    ASSERT_TRUE(page && page->parent());
    Heard purchases(*panel, NormalVipConfirmationCanvas::GET_VIP);
    // The first click turns the button off, so the second one within the same showing sends
    // nothing.
    clickOn(*page->okButtonConfirmation());
    clickOn(*page->okButtonConfirmation());
    ASSERT_EQ(purchases.events.size(), 1u);
    EXPECT_TRUE(purchases.bubbles[0]);
    // The event carries the selected deal object itself; the comparison is by pointer.
    EXPECT_EQ(static_cast<KalvoVMDataEvent&>(*purchases.events[0]).data.as<VipBundle>(), panel->vipBundles()[1]);
    // A failed purchase leaves the page with the button off; back and a new choice enable it.
    EXPECT_FALSE(page->okButtonConfirmation()->enabled());
    // No frame runs between this click and the checks after it: state, page and selected deal have
    // to be cleared at once.
    clickOn(*page->backButtonConfirmation());
    EXPECT_EQ(state(), "");
    EXPECT_FALSE(page->parent());
    EXPECT_FALSE(panel->selectedBundle());
    // The page object is reused, so the button turned off earlier has to be enabled anew whenever
    // the page is shown.
    panel->handleBundleClicked(panel->vipBundles()[0]);
    ui.runFrames(1);
    EXPECT_EQ(panel->vipConfirmationCanvas(), page) << "the page is made once";
    EXPECT_TRUE(page->okButtonConfirmation()->enabled());
    clickOn(*page->closeButton());
    EXPECT_EQ(state(), "");
}

TEST_F(VipPagesTest, TheCongratulationFollowsTheStatusBeforeBuyingAndTheKindOfDeal) {
    offerDeals();
    struct Case {
        // Set apart from the current status, since a purchase changes the status before the
        // congratulation appears.
        bool enteredAsVip;
        std::size_t deal;
        const char* text;
        bool normal;
    };
    const Case cases[] = {{false, 0, "first congratulation", true},
                          {true, 1, "renew congratulation", true},
                          {false, 2, "first congratulation", false}};
    for (const auto& c : cases) {
        panel->setUserBalance(5000);
        // Reaches the page by setting the state directly. The selected deal decides between the
        // ordinary and the Gold look, so it has to be set before the state.
        panel->setSelectedBundle(panel->vipBundles()[c.deal]);
        panel->setUserEnteredDialogAsVip(c.enteredAsVip);
        // The status has changed by the time the page shows; the text goes by the status before.
        panel->setVipStatus(Text("VIP"));
        panel->setCurrentState(Text(PremiumMembershipPanel::CONGRATULATIONS_STATE));
        ui.runFrames(1);
        auto page = panel->vipCongratulationsCanvas();
        EXPECT_EQ(textOf(*page), c.text);
        EXPECT_EQ(page->normalVIP(), c.normal);
        // The two checks together demand exactly the matching icon: a picture of neither kind, or
        // none at all, fails one of them.
        EXPECT_EQ(dynamic_cast<GoldVIPIcon*>(page->picture().get()) != nullptr, !c.normal);
        EXPECT_EQ(dynamic_cast<StandardVIPIcon*>(page->picture().get()) != nullptr, c.normal);
        // A null text is the base state. Leaving the page makes the next case show it afresh with
        // its own deal and text.
        panel->setCurrentState(Text());
    }
    // Its ok button closes the dialog (the event bubbles to the mediator), its close button only resets.
    panel->setCurrentState(Text(PremiumMembershipPanel::CONGRATULATIONS_STATE));
    ui.runFrames(1);
    Heard closes(*panel, PremiumMembershipPanel::CLOSE);
    clickOn(*panel->vipCongratulationsCanvas()->okButton());
    ASSERT_EQ(closes.events.size(), 1u);
    EXPECT_TRUE(closes.bubbles[0]);
    // The page is still up, because the ok button only raised the event and no mediator is here to
    // act on it. The count stays at one while the state is reset.
    clickOn(*panel->vipCongratulationsCanvas()->closeButton());
    EXPECT_EQ(closes.events.size(), 1u);
    EXPECT_EQ(state(), "");
}

TEST_F(VipPagesTest, TheGoldOptionsFollowTheLiveBalanceAndBuyOncePerShowing) {
    offerDeals();
    // Both ways to a subscription are switched on before the options open, as the button for the
    // payment wall is clicked further down.
    panel->setCoinsSubscriptionEnabled(true);
    panel->setSubscriptionEnabled(true);
    panel->setUserBalance(1950);
    clickOn(*panel->dealBoxGold());
    ui.runFrames(1);
    ASSERT_EQ(state(), PremiumMembershipPanel::GOLD_VIP_OPTIONS_STATE);
    // Buying and topping up exclude each other: with 1950 of 2000 coins the buy part is hidden and
    // the parts for the missing 50 coins are shown.
    EXPECT_FALSE(named<platform::Canvas>(*panel, "buyGoldVipContainer")->visible());
    EXPECT_TRUE(named<platform::Canvas>(*panel, "buyGoldVipNotEnoughMoneyContainer")->visible());
    EXPECT_TRUE(named<platform::Canvas>(*panel, "buyGoldVipTopUpContainer")->visible());
    EXPECT_EQ(named<PatchedText>(*panel, "notEnoughMoneyLabel")->htmlText().str(), "gold missing 50 Coins");
    struct Case {
        const char* status;
        const char* text;
    };
    // The Gold texts draw the line elsewhere than the ordinary pages: only the two gold statuses
    // get the renewal text, while HIDDEN, a renewal for an ordinary deal, counts as a first
    // purchase here.
    for (const Case& c :
         {Case{"GOLD_VIP", "gold renew missing 50 Coins"}, Case{"HIDDEN_GOLD", "gold renew missing 50 Coins"},
          Case{"HIDDEN", "gold missing 50 Coins"}}) {
        panel->setVipStatus(Text(c.status));
        ui.runFrames(1);
        EXPECT_EQ(named<PatchedText>(*panel, "notEnoughMoneyLabel")->htmlText().str(), c.text) << c.status;
    }
    // The price reached: the buy part at once, the state unchanged.
    panel->setUserBalance(2000);
    ui.runFrames(1);
    EXPECT_EQ(state(), PremiumMembershipPanel::GOLD_VIP_OPTIONS_STATE);
    EXPECT_TRUE(named<platform::Canvas>(*panel, "buyGoldVipContainer")->visible());
    EXPECT_FALSE(named<platform::Canvas>(*panel, "buyGoldVipNotEnoughMoneyContainer")->visible());
    Heard purchases(*panel, PremiumMembershipPanel::GET_VIP);
    // Two clicks in one showing make one purchase, as on the confirmation page.
    clickOn(*named<uikit::Button>(*panel, "buyVipButton"));
    clickOn(*named<uikit::Button>(*panel, "buyVipButton"));
    ASSERT_EQ(purchases.events.size(), 1u);
    EXPECT_EQ(static_cast<KalvoVMDataEvent&>(*purchases.events[0]).data.as<VipBundle>(), panel->vipBundles()[2]);
    // The subscription goes another way than the coins: it raises its own event and leaves the
    // options open.
    Heard walls(*panel, PremiumMembershipPanel::OPEN_PAYMENT_WALL_SUBSCRIPTION);
    clickOn(*panel->buyVipSubscriptionButton());
    EXPECT_EQ(walls.events.size(), 1u);
    EXPECT_EQ(state(), PremiumMembershipPanel::GOLD_VIP_OPTIONS_STATE);
    // Shown again, the options buy again.
    panel->resetView();
    // Resetting and opening the options again makes a new showing, which has to give back the
    // button used above.
    panel->handleGoldBundleClicked();
    ui.runFrames(1);
    EXPECT_TRUE(named<uikit::Button>(*panel, "buyVipButton")->enabled());
}

TEST_F(VipPagesTest, SettingAPropertyToItsValueNotifiesNobodyAndClosingClearsTheDeal) {
    offerDeals();
    int notices = 0;
    // The subscription is kept in a local for the length of the test; the counter it refers to is
    // declared first and so outlives it.
    auto counting = panel->addEventListener(Text("propertyChange"), [&](Event&) { ++notices; });
    panel->setUserBalance(panel->userBalance());
    panel->setVipStatus(panel->vipStatus());
    // The list holds the same deal objects, so the panel has to compare the contents to see that
    // nothing has changed.
    panel->setVipBundles(panel->vipBundles());
    EXPECT_EQ(notices, 0);
    panel->handleBundleClicked(panel->vipBundles()[0]);
    // Taken while a deal is selected, to be compared after closing has cleared it.
    const Text amount = panel->selectedBundleCoinsAmountText();
    Heard closes(*panel, PremiumMembershipPanel::CLOSE);
    clickOn(*panel->closeButton());
    EXPECT_EQ(closes.events.size(), 1u);
    // The panel raises this one itself, so it does not need to bubble, unlike the same event from
    // the congratulation page.
    EXPECT_FALSE(closes.bubbles[0]);
    EXPECT_EQ(state(), "");
    EXPECT_FALSE(panel->selectedBundle());
    // No deal selected leaves the texts as they were.
    EXPECT_EQ(panel->selectedBundleCoinsAmountText(), amount);
}

}  // namespace
}  // namespace kalvo::premiumMembership
