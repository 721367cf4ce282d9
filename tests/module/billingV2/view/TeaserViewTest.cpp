/*
 * Feeds bundle lists to a TeaserView on a test stage and checks what the row of teasers shows:
 * order, discounts, preselection, best-deal badge, stickers and finally drawn pixels. The fixture
 * puts the view on the stage and records its BUNDLE_SELECTED events, so a test can compare the
 * selected teaser with what was announced. Setting a list sorts that same list object by coins,
 * which is why expectations read it back after the call. Tests that pass several lists to one view
 * clear the recorded events where a count must start from zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "domain/Shared.gen.h"
#include "domain/support/BaseInterfaces.h"
#include "module/billingV2/view/BestDealTeaser.h"
#include "module/billingV2/view/BillingArt.h"
#include "module/billingV2/view/BillingViewFixture.h"
#include "module/billingV2/view/TeaserView.h"
#include "platform/render/PngCodec.h"
#include "platform/value/Object.h"
#include "support/render/RenderSupport.h"
#include "support/ui/Named.h"

using kalvo::testing::allNamed;
using kalvo::testing::named;

namespace kalvo::billing::testing {
namespace {

class TeaserViewTest : public BillingViewTest {
protected:
    // Member initializers run before this body, so the view already exists when it is put on the
    // stage.
    TeaserViewTest() { ui.add(view); }

    // Discounts of the visible teasers in slot order. Teasers stay in the view while hidden, so
    // without the visibility check a shorter list would also yield values of unused slots.
    std::vector<int32_t> discounts() const {
        std::vector<int32_t> out;
        for (const auto& teaser : view->teasers())
            if (teaser->visible()) out.push_back(teaser->discountPercent());
        return out;
    }
    // The coins of the selected teaser, -1 for none.
    int32_t selectedCoins() const {
        for (const auto& teaser : view->teasers())
            if (teaser->isSelected()) return teaser->data()->coins();
        return -1;
    }
    // One entry per announcement, so the vector checks both how often the view announced and what.
    // An event without a bundle counts as -1 instead of being dropped.
    std::vector<int32_t> announcedCoins() const {
        std::vector<int32_t> out;
        for (const auto& e : heard.events) out.push_back(e->coinsBundle() ? e->coinsBundle()->coins() : -1);
        return out;
    }

    std::shared_ptr<TeaserView> view = std::make_shared<TeaserView>();
    // Must be declared after the view: members are initialised in declaration order and this one
    // takes a reference to it.
    HeardPayments heard{*view, PaymentEvent::BUNDLE_SELECTED};
};

// One locale's offer and what the teasers must make of it. The discounts are in ascending order of
// coins, whatever order the bundles are given in.
struct Row {
    const char* country;
    std::vector<std::pair<int32_t, const char*>> bundles;  // coins and price text, in the locale's order
    std::vector<int32_t> discounts;
    int32_t badgeCoins;
    const char* firstPrice;  // the sticker of the smallest bundle
};

TEST_F(TeaserViewTest, SmsBundlesGetTheirDiscountsTheBadgeAndTheSecondBundlePreselected) {
    // A discount is the gain in coins per price over the smallest bundle, rounded to a whole
    // percent. For AT the base is 100 / 2 = 50 coins per euro; 820 / 15 = 54.67 gives 9.3, shown
    // as 9, and 2950 / 50 = 59 gives 18. For DK the base is 60 / 10 = 6, and 365 / 50 = 7.3 gives
    // 21.7, shown as 22.
    const std::vector<Row> rows = {
        {"AT",
         {{100, "2,00 €"}, {260, "5,00 €"}, {820, "15,00 €"}, {1750, "30,00 €"}, {2950, "50,00 €"}},
         {0, 4, 9, 17, 18},
         2950,
         "2,00 €"},
        // Given in descending order of coins: shown ascending.
        {"DK",
         {{750, "100 DKK"}, {365, "50 DKK"}, {210, "30 DKK"}, {130, "20 DKK"}, {60, "10 DKK"}},
         {0, 8, 17, 22, 25},
         750,
         "10 DKK"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.country);
        // The view is shared by all rows, so the previous row's announcement has to go before the
        // count below means anything.
        heard.events.clear();
        std::vector<std::shared_ptr<Object>> items;
        for (const auto& [coins, price] : row.bundles) items.push_back(smsBundle(coins, price));
        auto list = listOf(items);
        view->setBundleCollection(list);
        ui.runFrames(1);

        EXPECT_EQ(discounts(), row.discounts);
        // Stops the test before a slot of -1 is cast to an unsigned index far outside the teasers.
        ASSERT_GE(view->bestDealSlot(), 0);
        const auto& best = view->teasers()[static_cast<std::size_t>(view->bestDealSlot())];
        EXPECT_EQ(best->data()->coins(), row.badgeCoins);
        EXPECT_TRUE(std::dynamic_pointer_cast<BestDealTeaser>(best->extraTeaser()));
        // Read after the list was set, so index 1 is the second smallest bundle: 260 coins for AT,
        // 130 for DK, although DK lists 365 second.
        EXPECT_EQ(selectedCoins(), coinsOf(*list)[1]);
        // Comparing with a one-element vector also proves that the preselection is announced
        // exactly once.
        EXPECT_EQ(announcedCoins(), std::vector<int32_t>{coinsOf(*list)[1]});
        // The list itself is in the order shown, for every holder of it.
        const auto order = coinsOf(*list);
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
        // For DK the smallest bundle comes last in the input, so its "10 DKK" in slot 0 shows that
        // the stickers follow the sorted order too.
        EXPECT_EQ(view->teasers()[0]->priceSticker()->price(), Text(row.firstPrice));
    }
}

TEST_F(TeaserViewTest, EdgeListsSelectAndBadgeAsTheirSizeSays) {
    // One list with its expected outcome. A selected value of -1 means that no teaser is selected
    // and nothing is announced.
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<Object>> items;
        std::vector<int32_t> discounts;
        int32_t selected;
        int bestSlot;  // -1: no badge
    };
    // Clearing the flag is what makes the amount unknown. Its 0 coins alone would sort it first,
    // yet the case below expects it after 60 and 130.
    auto unknownCoins = smsBundle(0, "1 DKK");
    unknownCoins->coinsKnown = false;
    // In the case with the free bundle the base moves on to the next one, 200 / 400 = 0.5 coins
    // per unit of price; 400 / 400 = 1 is twice that, hence 100. In the case of equal rates every
    // bundle gives 0.5, so no discount decides and the badge falls to slot 0, while the selection
    // is still the second bundle by coins.
    const std::vector<Case> cases = {
        {"one bundle: selected, no badge", {bundle(1, 100, 200)}, {0}, 100, -1},
        {"an SMS bundle of unknown coins goes last, without a discount",
         {unknownCoins, smsBundle(60, "10 DKK"), smsBundle(130, "20 DKK")},
         {0, 8, 0},
         130,
         1},
        {"all alike per coin: badge on the smallest",
         {bundle(1, 200, 400), bundle(2, 100, 200), bundle(3, 300, 600)},
         {0, 0, 0},
         200,
         0},
        {"a free bundle shows 0 and is no base",
         {bundle(1, 100, 0), bundle(2, 200, 400), bundle(3, 400, 400)},
         {0, 0, 100},
         200,
         2},
        {"empty", {}, {}, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.events.clear();
        view->setBundleCollection(listOf(c.items));
        EXPECT_EQ(discounts(), c.discounts);
        EXPECT_EQ(selectedCoins(), c.selected);
        EXPECT_EQ(view->bestDealSlot(), c.bestSlot);
        int badges = 0;
        // Adds one for each teaser that carries an extra teaser. The view is reused from case to
        // case, so a badge left over from an earlier list would raise the sum.
        for (const auto& teaser : view->teasers()) badges += teaser->extraTeaser() != nullptr;
        EXPECT_EQ(badges, c.bestSlot < 0 ? 0 : 1);
        // The empty list must stay silent; any other list announces its preselection once, even
        // when it holds a single bundle.
        EXPECT_EQ(announcedCoins().size(), c.selected < 0 ? 0u : 1u);
    }
}

// Seven items meet five teasers. The cut comes after the sort: the 600 coin bundle is given first
// but is the one bundle with coins that gets no teaser.
TEST_F(TeaserViewTest, FiveTeasersAtMostTheFirstByCoinsAndItemsWithoutCoinsLast) {
    auto odd = std::make_shared<Object>();
    auto list = listOf({bundle(1, 600, 600), odd, bundle(2, 100, 200), bundle(3, 500, 500), bundle(4, 200, 300),
                        bundle(5, 300, 400), bundle(6, 400, 450)});
    view->setBundleCollection(list);

    // The list keeps all seven items, so the limit applies to the teasers and not to the
    // collection. The -1 stands for the item without coins.
    EXPECT_EQ(coinsOf(*list), (std::vector<int32_t>{100, 200, 300, 400, 500, 600, -1}));
    std::vector<int32_t> shown;
    for (const auto& teaser : view->teasers()) {
        ASSERT_TRUE(teaser->visible());
        shown.push_back(teaser->data()->coins());
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{100, 200, 300, 400, 500}));
}

TEST_F(TeaserViewTest, GroupsAreIgnoredAndAnAbsentListHidesAll) {
    auto bundles = listOf({bundle(1, 100, 200), bundle(2, 200, 300)});
    view->setBundleCollection(bundles);
    // Drops the announcement of the real list, so the check at the end covers both the ignored
    // groups and the absent list.
    heard.events.clear();
    // The per-country groups of the SMS method reach the teasers too: they keep what they show.
    view->setBundleCollection(listOf({std::make_shared<CountryBundles>(Text("AT"))}));
    // Compares pointers: the view still holds the earlier list object, not an equal copy.
    EXPECT_EQ(view->bundleCollection(), bundles);
    EXPECT_TRUE(view->teasers()[1]->visible());

    view->setBundleCollection(nullptr);
    for (const auto& teaser : view->teasers()) {
        EXPECT_FALSE(teaser->visible());
        EXPECT_FALSE(teaser->isSelected());
    }
    EXPECT_TRUE(heard.events.empty());
}

TEST_F(TeaserViewTest, AClickSelectsOnceAndTheSameListAgainReannouncesTheSecond) {
    auto list = listOf({bundle(1, 100, 200), bundle(2, 200, 300), bundle(3, 300, 400)});
    view->setBundleCollection(list);
    ui.runFrames(1);
    auto& third = *view->teasers()[2];
    // The stage takes clicks in global coordinates, so a point inside the teaser is converted
    // first.
    const auto at = third.localToGlobal({20, 20});
    ui.click(at.x, at.y);
    ui.click(at.x, at.y);
    // The 200 is the preselection and the 300 the first click. The second click hits a teaser that
    // is already selected and announces nothing.
    EXPECT_EQ(announcedCoins(), (std::vector<int32_t>{200, 300}));
    EXPECT_EQ(selectedCoins(), 300);
    // Class descriptors are compared by address, which tells which background class a teaser uses
    // without drawing it.
    EXPECT_EQ(&view->teasers()[1]->backgroundClass(), &PaymentBundleInactive::classInfoStatic());
    EXPECT_EQ(&third.backgroundClass(), &PaymentBundleSelected::classInfoStatic());

    // Choosing the same method again shows the list anew: the second bundle once more.
    view->setBundleCollection(list);
    // Setting the identical list object is not skipped as unchanged: it moves the selection from
    // 300 back to 200 and announces that.
    EXPECT_EQ(announcedCoins(), (std::vector<int32_t>{200, 300, 200}));
    EXPECT_EQ(selectedCoins(), 200);
}

TEST_F(TeaserViewTest, StickersAndHintsFollowTheBundleKind) {
    auto plain = bundle(1, 100, 250, "EUR");
    auto store = std::make_shared<CoinsBundleMobile>();
    store->setCoins(200);
    store->mobilePrice = Text("€2.99");
    auto hinted = smsBundle(300, "5,00 €", "plus network fees");
    view->setBundleCollection(listOf({plain, store, hinted}));
    ui.runFrames(1);

    const auto& teasers = view->teasers();
    // The expected text carries the currency code and the price number as it was set, 250. The
    // other two kinds bring a ready price text, which must appear unchanged.
    EXPECT_EQ(teasers[0]->priceSticker()->price(), Text(",|EUR|250"));
    EXPECT_EQ(teasers[1]->priceSticker()->price(), Text("€2.99"));
    EXPECT_EQ(teasers[2]->priceSticker()->price(), Text("5,00 €"));
    for (const auto& teaser : {teasers[0], teasers[1], teasers[2]}) {
        EXPECT_EQ(teaser->priceSticker()->fontStyle(), Text("blackFontBold"));
        EXPECT_DOUBLE_EQ(teaser->priceSticker()->rotation(), PaymentTeaser::STICKER_ROTATION);
        EXPECT_FALSE(teaser->priceSticker()->hasCoinsInfo());
    }
    EXPECT_EQ(teasers[0]->coinsLabel()->htmlText(), Text("<font size='18'>100</font> Coins"));
    // Looks for a list of matches because the label must be absent here; the teaser with a hint is
    // checked for presence before its text is read.
    EXPECT_TRUE(allNamed<platform::Label>(*teasers[0], "hintLine").empty());
    ASSERT_TRUE(named<platform::Label>(*teasers[2], "hintLine"));
    EXPECT_EQ(named<platform::Label>(*teasers[2], "hintLine")->text(), Text("plus network fees"));
    EXPECT_EQ(teasers[0]->discountBanner()->discountPercent(), 0);

    // The hint line goes with a bundle of another kind.
    view->setBundleCollection(listOf({bundle(1, 100, 250), bundle(2, 200, 400), bundle(3, 300, 500)}));
    ui.runFrames(1);
    EXPECT_TRUE(allNamed<platform::Label>(*teasers[2], "hintLine").empty());
}

// A kind of bundle whose price drops a zero fraction.
class NoCommaBundle : public CoinsBundleAbstract, public ICoinsBundleNoComma {};

// The bundles are given in ascending order of coins, so teaser indexes match the order in which
// they are built here.
TEST_F(TeaserViewTest, StickerPricesOfTheWireKinds) {
    auto credits = std::make_shared<CoinsBundleFacebookCredits>();
    credits->setCoins(100);
    credits->setPrice(999);
    credits->setCurrencyCode(Text("USD"));
    // This bundle has two prices, 999 USD and 4500 DKK; the sticker must show the local pair.
    credits->setLocalCurrency(Text("DKK"));
    credits->setLocalPrice(4500);
    auto portal = std::make_shared<CoinsBundleBromVesklar>();
    portal->setCoins(200);
    portal->setPrice(1500);
    portal->setCurrencyCode(Text("EUR"));
    auto noComma = std::make_shared<NoCommaBundle>();
    noComma->setCoins(300);
    noComma->setPrice(2000);
    noComma->setCurrencyCode(Text("EUR"));
    auto byCall = std::make_shared<CoinsBundleDaoPay>();
    byCall->setCoins(400);
    byCall->setPrice(3000);
    byCall->setCurrencyCode(Text("CHF"));
    view->setBundleCollection(listOf({credits, portal, noComma, byCall}));
    ui.runFrames(1);

    const auto& teasers = view->teasers();
    // Credits in the local currency, the portal's price as digits, the marker kind without a zero
    // fraction, a pay-per-call bundle as any other.
    EXPECT_EQ(teasers[0]->priceSticker()->price(), Text(",|DKK|4500"));
    EXPECT_EQ(teasers[1]->priceSticker()->price(), Text("1500"));
    EXPECT_EQ(teasers[2]->priceSticker()->price(), Text(",|EUR|2000|noComma"));
    EXPECT_EQ(teasers[3]->priceSticker()->price(), Text(",|CHF|3000"));
}

TEST_F(TeaserViewTest, TheDrawnRowShowsTheSelectedBackgroundUnderSlotOneAndTheBadgeAtItsPlace) {
    // The rates are 0.5, 0.52 and 0.59 coins per unit of price, so the badge belongs to slot 2
    // while slot 1 is preselected. Selection and badge thus fall on different teasers and can be
    // told apart in the picture.
    view->setBundleCollection(listOf({bundle(1, 100, 200), bundle(2, 260, 500), bundle(3, 2950, 5000)}));
    ui.runFrames(3);
    auto shot = ui.render();
    platform::testing::keepScreenshot(*shot, "billing-teasers");
    // A point of the teaser's background below its coin amount and beside its ribbon.
    auto background = [&](std::size_t slot) {
        const auto at = view->teasers()[slot]->localToGlobal({100, 120});
        // The mask keeps the three colour bytes and drops the alpha byte, as the colour constants
        // have none.
        return shot->getPixel(static_cast<int>(at.x), static_cast<int>(at.y)) & 0xFFFFFF;
    };
    EXPECT_EQ(background(0), PaymentBundleInactive::COLOR);
    EXPECT_EQ(background(1), PaymentBundleSelected::COLOR);
    EXPECT_EQ(background(2), PaymentBundleInactive::COLOR);

    ASSERT_EQ(view->bestDealSlot(), 2);
    const auto& best = *view->teasers()[2];
    // The badge's star, centred in its square at (55, 50) of the teaser.
    const auto centre =
        best.localToGlobal({BestDealTeaser::X + BestDealStar::SIZE / 2, BestDealTeaser::Y + BestDealStar::SIZE / 2});
    EXPECT_EQ(shot->getPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)) & 0xFFFFFF, BestDealStar::COLOR);
    // Four pixels left of the badge's square, at the height of its centre, there must be no star
    // colour. Together with the centre check this catches a badge that is drawn too far left or
    // too large.
    const auto before = best.localToGlobal({BestDealTeaser::X - 4, BestDealTeaser::Y + BestDealStar::SIZE / 2});
    EXPECT_NE(shot->getPixel(static_cast<int>(before.x), static_cast<int>(before.y)) & 0xFFFFFF, BestDealStar::COLOR);
}

}  // namespace
}  // namespace kalvo::billing::testing
