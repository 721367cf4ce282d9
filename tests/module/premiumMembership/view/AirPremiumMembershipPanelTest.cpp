/*
 * Drives the membership panel the way a user would and checks what comes out: card texts, page
 * states, purchase events, opened links and the fit to a device screen. The fixture puts a live
 * panel on a test stage; a test feeds it through setters, clicks a card, then reads currentState,
 * the page belonging to that state and the events heard. Choices made on the subscription page
 * travel up to the panel, which answers with a purchase or the cancel page. Listeners are created
 * before the click they observe. The full-screen test builds its own stage and pop-up manager.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "callproxy/Contexts.gen.h"
#include "core/features/FeatureHost.h"
#include "core/http/IHttpHost.h"
#include "core/mapping/Mapping.h"
#include "domain/Shared.gen.h"
#include "module/premiumMembership/AppsFixture.h"
#include "module/premiumMembership/view/AirPremiumMembershipPanel.h"
#include "module/premiumMembership/view/AirSubscriptionBundleCanvas.h"
#include "module/premiumMembership/view/AirSubscriptionCancelConfirmationCanvas.h"
#include "module/premiumMembership/view/AirSubscriptionMembershipPanel.h"
#include "module/premiumMembership/view/NormalVipConfirmationCanvas.h"
#include "module/premiumMembership/view/NotEnoughMoneyCanvas.h"
#include "platform/display/TextEvent.h"
#include "platform/ui/managers/SystemManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ui/Named.h"

using kalvo::testing::named;

namespace kalvo::premiumMembership::testing {
namespace {

using Panel = AirPremiumMembershipPanel;

// Keeps each openLink call as one string, address and window joined by a space, so a test can
// compare the whole history in order. Popups leave no trace: a link sent through openPopup would
// show up only as an entry missing from opened.
class LinkLog : public IHttpHost {
public:
    void openLink(std::string_view url, std::string_view window) override {
        opened.push_back(std::string(url) + " " + std::string(window));
    }
    void openPopup(std::string_view, std::string_view, std::string_view) override {}
    std::vector<std::string> opened;
};

class AirPanelTest : public AppsTest {
protected:
    // The member initialisers below run before this body, so panel and links already exist when
    // they are joined. The fixture keeps its own pointer to links to read back what the panel
    // opened. The closing validate means a test starts from a panel that has its first pass behind
    // it.
    AirPanelTest() {
        panel->setSubscriptionsEnabled(true);
        panel->setLinkOpener(links);
        client.ui().add(panel);
        client.ui().validate();
    }
    // The id decides whether a deal can fill the normal card, and coins is the price that is
    // compared with the user's balance. Everything else keeps its default.
    static std::shared_ptr<VipBundle> deal(const char* id, int32_t coins) {
        auto b = std::make_shared<VipBundle>();
        b->setId(Text(id));
        b->setCoins(coins);
        return b;
    }
    std::shared_ptr<Panel> panel = std::make_shared<Panel>();
    std::shared_ptr<LinkLog> links = std::make_shared<LinkLog>();
};

TEST_F(AirPanelTest, GoldTextsComeFromTheFirstCheapestOffer) {
    // Two offers tie at 499, and their differing texts show which one wins: the earlier in the
    // list, with 4,99 € and 600 coins. The choice goes by the numeric price; going by the text
    // would have picked 4,98 €.
    panel->setSubscriptionBundles({offer(12, 999, "9,99 €", 0, false, 1200), offer(6, 499, "4,99 €", 0, false, 600),
                                   offer(3, 499, "4,98 €", 0, false, 300)});
    EXPECT_EQ(panel->goldBundlePriceAmountText().str(), "4,99 €");
    EXPECT_EQ(panel->goldBundleCoinsAmountText().str(), "600 Coins");
    client.ui().validate();
    EXPECT_EQ(panel->goldPriceLabel()->text().str(), "4,99 €");
    // No offers, or only one without a price: the texts stay.
    panel->setSubscriptionBundles({});
    // NaN marks a missing price. The offer is passed over although it is the only one and carries
    // a price text, so the card still shows what the first list gave it.
    panel->setSubscriptionBundles({offer(1, NAN, "1,00 €")});
    EXPECT_EQ(panel->goldBundlePriceAmountText().str(), "4,99 €");
}

TEST_F(AirPanelTest, UpdateRereadsOffersChangedInPlace) {
    auto cheap = offer(6, 499, "4,99 €", 0, false, 600);
    auto dear = offer(12, 999, "9,99 €", 0, false, 1200);
    panel->setSubscriptionBundles({dear, cheap});
    // Only the number changes. The offer's text stays 9,99 €, and seeing it on the card proves
    // that the twelve-month offer is now the cheapest, 199 against 499. The panel holds the same
    // object, so no setter runs and update() has to make the choice again.
    dear->price = 199;
    panel->update();
    EXPECT_EQ(panel->goldBundlePriceAmountText().str(), "9,99 €");
    EXPECT_EQ(panel->subscriptionBundles().size(), 2u);
}

TEST_F(AirPanelTest, NormalDealIsDefaultMediumOnly) {
    panel->setVipBundles({deal("threeMonths", 750), deal("goldSixMonths", 2000)});
    EXPECT_FALSE(panel->normalBundle());
    EXPECT_EQ(panel->normalBundleCoinsAmountText().str(), "");
    // With the id present twice the first entry counts, 300 and not 999, and its position behind
    // another deal makes no difference.
    panel->setVipBundles({deal("threeMonths", 750), deal("defaultMedium", 300), deal("defaultMedium", 999)});
    ASSERT_TRUE(panel->normalBundle());
    EXPECT_EQ(panel->normalBundle()->coins(), 300);
    EXPECT_EQ(panel->normalBundleCoinsAmountText().str(), "300 Coins");
    // A later list without it keeps the card as it was.
    panel->setVipBundles({deal("threeMonths", 750)});
    EXPECT_EQ(panel->normalBundleCoinsAmountText().str(), "300 Coins");
}

TEST_F(AirPanelTest, NormalCardLeadsByBalance) {
    struct Case {
        int32_t balance;
        int32_t coins;
        const char* state;
        const char* missing;
    };
    // A balance equal to the price is enough, so 100 against 100 goes to the confirmation. One
    // coin short gives 101 - 100 = 1 and the singular "1 Coin"; 300 - 120 gives "180 Coins". An
    // empty missing text marks the rows that expect the confirmation page.
    const Case cases[] = {{100, 100, Panel::VIP_CONFIRMATION_STATE, ""},
                          {100, 101, Panel::NOT_ENOUGH_MONEY_STATE, "1 Coin"},
                          {120, 300, Panel::NOT_ENOUGH_MONEY_STATE, "180 Coins"},
                          {500, 300, Panel::VIP_CONFIRMATION_STATE, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state + std::to_string(c.coins));
        // Back to the cards first. Otherwise the state left by the previous row could satisfy this
        // row's expectation even if the click did nothing.
        panel->setCurrentState(Text());
        panel->setUserBalance(c.balance);
        panel->setVipBundles({deal("defaultMedium", c.coins)});
        click(*panel->normalCard());
        EXPECT_EQ(panel->currentState().str(), c.state);
        if (*c.missing) {
            ASSERT_TRUE(panel->notEnoughMoneyCanvas());
            EXPECT_EQ(panel->currentPage(), panel->notEnoughMoneyCanvas());
            EXPECT_EQ(panel->notEnoughMoneyCanvas()->notEnoughMoneyVipAmountText().str(), c.missing);
            EXPECT_EQ(panel->notEnoughMoneyCanvas()->selectedBundle(), panel->normalBundle());
        } else {
            ASSERT_TRUE(panel->vipConfirmationCanvas());
            EXPECT_EQ(panel->vipConfirmationCanvas()->selectedBundle(), panel->normalBundle());
        }
    }
}

TEST_F(AirPanelTest, BalanceChangeUpdatesTheMissingAmountInPlace) {
    panel->setUserBalance(120);
    panel->setVipBundles({deal("defaultMedium", 300)});
    // Set before the page is opened, so the later check on its vipStatus shows that the panel
    // passes on values it received earlier.
    panel->setVipStatus(Text("HIDDEN"));
    click(*panel->normalCard());
    ASSERT_TRUE(panel->notEnoughMoneyCanvas());
    // The page is already open here. The missing amount drops from 300 - 120 = 180 to 300 - 170 =
    // 130 without a new click, and the state must not change, or the user would be thrown off the
    // page by a balance update.
    panel->setUserBalance(170);
    EXPECT_EQ(panel->currentState().str(), Panel::NOT_ENOUGH_MONEY_STATE);
    EXPECT_EQ(panel->notEnoughMoneyCanvas()->notEnoughMoneyVipAmountText().str(), "130 Coins");
    EXPECT_EQ(panel->notEnoughMoneyCanvas()->userBalance(), 170);
    EXPECT_EQ(panel->notEnoughMoneyCanvas()->vipStatus().str(), "HIDDEN");
    // The page's own close returns to the cards.
    click(*panel->notEnoughMoneyCanvas()->closeButton());
    EXPECT_EQ(panel->currentState().str(), "");
    EXPECT_FALSE(panel->currentPage());
}

TEST_F(AirPanelTest, CardsWithoutTheirDataDoNothing) {
    // The panel has received neither deals nor offers at this point. Both clicks and the direct
    // call with a null bundle have to end without a page change and without a purchase event.
    Heard purchases(*panel, Panel::GET_GOLD_VIP_SUBSCRIPTION);
    click(*panel->normalCard());
    click(*panel->goldCard());
    panel->handleGoldBundleSelected(nullptr);
    EXPECT_EQ(panel->currentState().str(), "");
    EXPECT_TRUE(purchases.events.empty());
}

TEST_F(AirPanelTest, GoldCardByOffers) {
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<SubscriptionBundleAir>> offers;
        const char* state;
        bool purchase;
    };
    // A single offer that is not running is bought straight from the card, so the state stays
    // empty and only the event tells of it. Several offers need the subscription page to choose
    // from, and a single running one can only be cancelled. The running row has to stay last,
    // because the checks after the loop use the cancel page it leaves open.
    const Case cases[] = {
        {"one not running", {offer(1, 999)}, "", true},
        {"several", {offer(12, 6000), offer(1, 999)}, Panel::SUBSCRIPTIONS_STATE, false},
        {"one running", {offer(1, 999, "", 0, true)}, Panel::SUBSCRIPTION_CANCEL_CONFIRMATION_STATE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        panel->setCurrentState(Text());
        panel->setSubscriptionBundles(c.offers);
        // Created anew for each row, so the count covers this row's click alone.
        Heard purchases(*panel, Panel::GET_GOLD_VIP_SUBSCRIPTION);
        click(*panel->goldCard());
        EXPECT_EQ(panel->currentState().str(), c.state);
        ASSERT_EQ(purchases.events.size(), c.purchase ? 1u : 0u);
        if (c.purchase) {
            auto event = std::dynamic_pointer_cast<KalvoVMDataEvent>(purchases.events[0]);
            ASSERT_TRUE(event);
            // Compares pointers: the event has to carry the very offer that was set, not an equal
            // copy.
            EXPECT_EQ(event->data.as<SubscriptionBundleAir>(), c.offers[0]);
            EXPECT_FALSE(event->bubbles());
        }
    }
    // The running one reaches the cancel page, whose return leads to the subscription page.
    ASSERT_TRUE(panel->cancelConfirmationCanvas());
    EXPECT_EQ(panel->cancelConfirmationCanvas()->selectedBundle(), cases[2].offers[0]);
    click(*panel->cancelConfirmationCanvas()->backButtonConfirmation());
    EXPECT_EQ(panel->currentState().str(), Panel::SUBSCRIPTIONS_STATE);
}

TEST_F(AirPanelTest, SubscriptionPageTilesLeadOnAndItsResetReturnsToTheCards) {
    auto running = offer(6, 4999, "49,99 €", 0.333, true);
    auto other = offer(12, 6000, "60,00 €", 0.5);
    // The order fixes the tiles used below: other lands on bundleL and running on bundleM.
    panel->setSubscriptionBundles({other, running});
    panel->setVipStatus(Text("GOLD_VIP"));
    click(*panel->goldCard());
    client.ui().validate();
    auto page = panel->subscriptionPanel();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->subscriptionBundles().size(), 2u);
    EXPECT_EQ(page->vipStatus().str(), "GOLD_VIP");
    Heard purchases(*panel, Panel::GET_GOLD_VIP_SUBSCRIPTION);
    // Listens on the stage, above the panel. The tile's event bubbles, so without the panel
    // stopping it the choice would arrive here as well as being turned into a purchase.
    Heard selectedAbove(client.ui().stage(), AirSubscriptionBundleCanvas::BUNDLE_SELECTED);
    click(*page->bundleL());
    ASSERT_EQ(purchases.events.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<KalvoVMDataEvent>(purchases.events[0])->data.as<SubscriptionBundleAir>(),
              other);
    EXPECT_TRUE(selectedAbove.events.empty()) << "the choice stops at the panel";
    click(*page->bundleM());
    EXPECT_EQ(panel->currentState().str(), Panel::SUBSCRIPTION_CANCEL_CONFIRMATION_STATE);
    EXPECT_EQ(panel->selectedBundle(), running);
    click(*panel->cancelConfirmationCanvas()->closeButton());
    EXPECT_EQ(panel->currentState().str(), Panel::SUBSCRIPTIONS_STATE);
    // The close button looks at the user's own status, not at the GOLD_VIP given to the panel
    // above. With VIP it resets, which brings back the cards; with GOLD_VIP it would ask for the
    // whole dialog to close.
    setOwnStatus("VIP");
    click(*page->closeButton());
    EXPECT_EQ(panel->currentState().str(), "");
}

TEST_F(AirPanelTest, LinksOpenTheSupportPageOnlyAsWebAddress) {
    // Two offers make the gold card open the subscription page, which holds the second hint text.
    // The links agb and privacy lead to the same support address, so the link's own text does not
    // appear in the result.
    panel->setSubscriptionBundles({offer(12, 6000), offer(1, 999)});
    click(*panel->goldCard());
    client.ui().validate();
    Mapping::getInstance().supportUrl = Text("https://support.kalvo.test/");
    named<TextWithPseudoSelectorsInHTML>(*panel, "hintText")
        ->dispatchEvent(std::make_shared<platform::TextEvent>(Text(platform::TextEvent::LINK), Text("agb")));
    named<TextWithPseudoSelectorsInHTML>(*panel->subscriptionPanel(), "subscriptionHint")
        ->dispatchEvent(std::make_shared<platform::TextEvent>(Text(platform::TextEvent::LINK), Text("privacy")));
    // The address is replaced after the panel was built, and the click uses the new value. Since
    // it is no web address nothing is opened, and the log ends with the two earlier entries.
    Mapping::getInstance().supportUrl = Text("javascript:alert(1)");
    named<TextWithPseudoSelectorsInHTML>(*panel, "hintText")
        ->dispatchEvent(std::make_shared<platform::TextEvent>(Text(platform::TextEvent::LINK), Text("agb")));
    EXPECT_EQ(links->opened,
              (std::vector<std::string>{"https://support.kalvo.test/ _blank", "https://support.kalvo.test/ _blank"}));
}

TEST_F(AirPanelTest, StoreNameFollowsTheDevice) {
    EXPECT_EQ(panel->storeName().str(), "Google Play");
    // Changed while the panel is alive: the name is worked out from the current setting at each
    // call, not kept from construction.
    LoaderSettings::get().operatingSystem = "iPhone OS 17";
    EXPECT_EQ(panel->storeName().str(), "App Store");
}

// The full-screen fit through the installed pop-up manager, on the screen the GUI manager reports.
TEST(AirPanelFullScreen, FitsTheDeviceScreen) {
    struct Case {
        int w, h;
        bool landscape;
        bool widthFixed;
        double width, height, scale;
    };
    // The expected values follow from a base area of 360 x 640, turned to 640 x 360 in landscape,
    // with the smaller of the two ratios as scale. For 1080 x 2340 these are 3 and about 3.66, so
    // the width is fixed at 360 and the height becomes 2340 / 3 = 780. For 1536 x 2048 the height
    // decides: 2048 / 640 = 3.2 and 1536 / 3.2 = 480. At 720 x 1280 both ratios are 2, and the tie
    // counts as width not fixed.
    const Case cases[] = {{1080, 2340, false, true, 360, 780, 3},
                          {1536, 2048, false, false, 480, 640, 3.2},
                          {720, 1280, false, false, 360, 640, 2},
                          {2340, 1080, true, false, 780, 360, 3},
                          {2048, 1536, true, true, 640, 480, 3.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        kalvo::testing::UITestStage ui(c.w, c.h);
        ScaledPopUpManagerImpl::install(ui.runtime());
        if (!c.landscape) features::disable(features::landscape);
        ProxyRepository repository(&GeneratedCallProxy::make);
        KalvoFacade facade(std::make_shared<kalvo::testing::MapParameters>(), Value(), 0);
        auto gui = std::make_shared<DialogLayer>(ui.stage(), std::make_shared<CallLog>());
        gui->screenWidth = c.w;
        gui->screenHeight = c.h;
        // The panel's screen callback looks up this context, so it has to be registered, with the
        // row's screen size already set, before the panel is shown.
        facade.createContext(contexts::GuiManager, Text(), {}, {gui});
        auto sm = platform::SystemManager::create(ui.stagePtr());
        auto app = std::make_shared<platform::UIComponent>();
        sm->setApplication(app);
        auto* manager = ScaledPopUpManagerImpl::getInstance();
        ScaledPopUpManagerImpl::kalvo_internal::setup(*manager, sm);
        ui.runFrames(1);
        auto panel = std::make_shared<Panel>();
        // The screen as its mediator gives it: the GUI manager's.
        panel->setScreen([] { return std::optional<IGuiManager::Stub>(Contexts::get(contexts::GuiManager)); });
        manager->addPopUp(panel, nullptr, true);
        EXPECT_EQ(panel->portrait(), !c.landscape);
        EXPECT_EQ(panel->widthIsFixed(), c.widthFixed);
        EXPECT_DOUBLE_EQ(panel->width(), c.width);
        EXPECT_DOUBLE_EQ(panel->height(), c.height);
        EXPECT_DOUBLE_EQ(panel->scaleX(), c.scale);
        // Detaches the application while the stage and the managers of this row still exist; they
        // are destroyed right after, at the end of the loop body.
        sm->setApplication(nullptr);
    }
}

}  // namespace
}  // namespace kalvo::premiumMembership::testing
