/*
 * Tests the pages behind the gold card one by one: the offer tile, the panel that lays offers out
 * on three tiles, and the page that hands a running subscription over to the store for cancelling.
 * Bundles go in through setters, a validation pass turns them into texts, and the tests read the
 * labels or click and count events. Bundles are shared pointers, so several tests change one in
 * place and set it again to see it reread. Device and user status come from settings outside the
 * pages and are changed in the middle of a test.
 */
#include <gtest/gtest.h>

#include "module/premiumMembership/AppsFixture.h"
#include "module/premiumMembership/view/AirSubscriptionBundleCanvas.h"
#include "module/premiumMembership/view/AirSubscriptionCancelConfirmationCanvas.h"
#include "module/premiumMembership/view/AirSubscriptionMembershipPanel.h"
#include "platform/ui/containers/Canvas.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ui/Named.h"

using kalvo::testing::named;

namespace kalvo::premiumMembership::testing {
namespace {

using Bundle = std::shared_ptr<SubscriptionBundleAir>;

class StorePagesTest : public AppsTest {
protected:
    // The bundle is set once the tile is on the stage, and the validate call then works out the
    // texts. Reading labels without that pass could show old content.
    std::shared_ptr<AirSubscriptionBundleCanvas> tile(Bundle bundle) {
        auto t = client.ui().add(std::make_shared<AirSubscriptionBundleCanvas>());
        t->setBundle(std::move(bundle));
        client.ui().validate();
        return t;
    }
    // The extra canvas gives the panel a parent of its own, where a test can listen for events
    // that leave the panel.
    std::shared_ptr<AirSubscriptionMembershipPanel> panel(AirSubscriptionMembershipPanel::Bundles bundles) {
        auto holder = client.ui().add(std::make_shared<platform::Canvas>());
        auto p = std::make_shared<AirSubscriptionMembershipPanel>();
        holder->addChild(p);
        p->setSubscriptionBundles(std::move(bundles));
        client.ui().validate();
        return p;
    }
};

TEST_F(StorePagesTest, TileTextsFollowTheBundle) {
    struct Case {
        Bundle bundle;
        const char* headline;
        const char* description;
        const char* coins;
        bool active;
        bool isSmall;
    };
    // The price per month is the price in cents divided by the months and rounded to two places:
    // 2999 / 3 = 999.67 gives 10.00, 4999 / 6 = 833.17 gives 8.33. It is written with a point,
    // while the store's own price text is shown unchanged. A bundle made without a coin amount has
    // 100. Being small depends on the one-month period and not on whether the offer is running.
    const Case cases[] = {
        {offer(3, 2999, "29,99 €", 0.25, false, 300), "3 months", "29,99 € *\n10.00€ per month\nSave 25%", "300", false,
         false},
        {offer(6, 4999, "49,99 €", 0.333), "6 months", "49,99 € *\n8.33€ per month\nSave 34%", "100", false, false},
        {offer(12, 6000, "60,00 €", 0.07, false, 1200), "1 year", "60,00 € *\n5.00€ per month\nSave 7%", "1200", false,
         false},
        // The monthly offer: no saving, the store's price as the price per month.
        {offer(1, 999, "9,99 €"), "1 month", "\n9,99 € per month *", "100", false, true},
        // The running one: its management whatever its period, without the marks.
        {offer(6, 4999, "49,99 €", 0.333, true), "Manage", "\n6 months\n49,99 €", "100", true, false},
        {offer(1, 999, "9,99 €", 0, true), "Manage", "\n1 month\n9,99 €", "100", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headline);
        auto t = tile(c.bundle);
        EXPECT_EQ(named<platform::Label>(*t, "headlineLabel")->text().str(), c.headline);
        EXPECT_EQ(named<PatchedText>(*t, "descriptionText")->text().str(), c.description);
        EXPECT_EQ(t->coinsLabel()->text().str(), c.coins);
        EXPECT_EQ(t->active(), c.active);
        EXPECT_EQ(t->isSmall(), c.isSmall);
    }
}

TEST_F(StorePagesTest, SavingIsRoundedUpToWholePercent) {
    // Rounding up turns 33.3 into 34 and 56.1 into 57. The values 0.07, 0.14, 0.28 and 0.55 are
    // here because multiplying them by 100 in floating point lands a hair above the whole number;
    // a bare ceil would make 7.000000000000001 into 8.
    const std::pair<double, int32_t> cases[] = {{0.25, 25}, {0.333, 34}, {0.07, 7},   {0.14, 14},
                                                {0.28, 28}, {0.55, 55},  {0.561, 57}, {0, 0}};
    for (const auto& [saving, percent] : cases) {
        auto b = offer(6, 4999, "", saving);
        EXPECT_EQ(b->savingPercent(), percent) << saving;
    }
}

TEST_F(StorePagesTest, TileWorksItsTextsOutAnewAndEmptiesWithoutBundle) {
    auto b = offer(6, 4999, "49,99 €", 0.333);
    auto t = tile(b);
    // Changed in place, then set again: the pass reads the current fields.
    b->price = 6000;
    b->active = true;
    // The pointer is the one the tile already holds. A shortcut in setBundle that returned early
    // for an equal pointer would leave the old headline in place.
    t->setBundle(b);
    client.ui().validate();
    EXPECT_EQ(named<platform::Label>(*t, "headlineLabel")->text().str(), "Manage");
    EXPECT_TRUE(t->active());
    t->setBundle(nullptr);
    client.ui().validate();
    EXPECT_EQ(named<platform::Label>(*t, "headlineLabel")->text().str(), "");
    EXPECT_EQ(named<PatchedText>(*t, "descriptionText")->text().str(), "");
    EXPECT_EQ(t->coinsLabel()->text().str(), "");
    EXPECT_FALSE(t->active());
}

TEST_F(StorePagesTest, TileClickBubblesItsBundleAndAnEmptyTileStaysQuiet) {
    auto b = offer(3, 2999);
    auto p = panel({b});
    // Listens on the panel although the tile sends the event, so hearing it already depends on
    // bubbling.
    Heard heard(*p, AirSubscriptionBundleCanvas::BUNDLE_SELECTED);
    click(*p->bundleL());
    ASSERT_EQ(heard.events.size(), 1u);
    auto event = std::dynamic_pointer_cast<KalvoVMDataEvent>(heard.events[0]);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->data.as<SubscriptionBundleAir>(), b);
    EXPECT_TRUE(event->bubbles());
    EXPECT_TRUE(event->cancelable());
    // With a one-entry list the middle tile has no bundle. Its click must not send an event with
    // empty data, so the count stays at one.
    click(*p->bundleM());
    EXPECT_EQ(heard.events.size(), 1u);
}

TEST_F(StorePagesTest, ListFillsTheTilesLeftToRightAndHidesTheRest) {
    const Bundle all[] = {offer(12, 6000), offer(6, 4999), offer(3, 2999), offer(1, 999)};
    struct Case {
        size_t count;
        bool middleShown;
        bool smallShown;
    };
    for (const auto& c : {Case{1, false, false}, Case{2, true, false}, Case{3, true, true}, Case{4, true, true}}) {
        SCOPED_TRACE(c.count);
        // Takes the first count offers of the array. A fresh panel for each row matters, since
        // tiles filled by an earlier row would blur which ones this list reached.
        auto p = panel({all, all + c.count});
        EXPECT_EQ(p->bundleL()->bundle(), all[0]);
        EXPECT_EQ(p->bundleM()->visible(), c.middleShown);
        // Checked along with visible because a hidden tile that stayed in the layout would still
        // take up its space.
        EXPECT_EQ(p->bundleM()->includeInLayout(), c.middleShown);
        EXPECT_EQ(p->bundleS()->visible(), c.smallShown);
        EXPECT_EQ(p->bundleS()->includeInLayout(), c.smallShown);
        if (c.middleShown) {
            EXPECT_EQ(p->bundleM()->bundle(), all[1]);
        }
        // Only three tiles: the fourth offer is nowhere.
        if (c.smallShown) {
            EXPECT_EQ(p->bundleS()->bundle(), all[2]);
        }
    }
}

TEST_F(StorePagesTest, EmptyListKeepsTheTilesAndTheSameListRenewsThem) {
    auto b = offer(6, 4999, "49,99 €", 0.333);
    const AirSubscriptionMembershipPanel::Bundles list{b, offer(3, 2999)};
    auto p = panel(list);
    // An empty list is ignored and does not clear the tiles, unlike a null bundle set on a single
    // tile.
    p->setSubscriptionBundles({});
    client.ui().validate();
    EXPECT_EQ(p->bundleL()->bundle(), b);
    EXPECT_TRUE(p->bundleM()->visible());
    b->active = true;
    // Same list, same pointers, but one offer is now running. Setting it has to redo the tile
    // texts, so equality with the previous list is no reason to skip the work.
    p->setSubscriptionBundles(list);
    client.ui().validate();
    EXPECT_EQ(named<platform::Label>(*p->bundleL(), "headlineLabel")->text().str(), "Manage");
}

TEST_F(StorePagesTest, CloseButtonEndsTheDialogOnlyForALiveGoldVip) {
    struct Case {
        const char* status;
        bool closes;
    };
    // HIDDEN_GOLD is the row to watch: despite the gold in its name it resets like the others, and
    // GOLD_VIP alone closes.
    const Case cases[] = {
        {"NONE", false}, {"VIP", false}, {"HIDDEN", false}, {"HIDDEN_GOLD", false}, {"GOLD_VIP", true}};
    auto p = panel({offer(3, 2999)});
    auto holder = p->parent();
    ASSERT_TRUE(holder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Set after the page was made: the click reads the status of that moment.
        setOwnStatus(c.status);
        Heard resets(*p, AirSubscriptionMembershipPanel::RESET);
        Heard closesAbove(*holder, AirSubscriptionMembershipPanel::CLOSE);
        // Expected to stay empty in each row: a reset is meant for listeners on the panel itself
        // and does not bubble, whereas the close has to reach the parent.
        Heard resetsAbove(*holder, AirSubscriptionMembershipPanel::RESET);
        click(*p->closeButton());
        EXPECT_EQ(closesAbove.events.size(), c.closes ? 1u : 0u);
        EXPECT_EQ(resets.events.size(), c.closes ? 0u : 1u);
        EXPECT_TRUE(resetsAbove.events.empty());
    }
}

TEST_F(StorePagesTest, StoreKeyByDevice) {
    // The device name is matched without regard to case, as IPHONE shows. Anything that is not an
    // iPhone gets the Google key, desktop systems included.
    const std::pair<const char*, const char*> cases[] = {{"iPhone OS 16.1", "mobileStore_ios"},
                                                         {"IPHONE", "mobileStore_ios"},
                                                         {"Android 13", "mobileStore_google"},
                                                         {"Linux 6.1", "mobileStore_google"},
                                                         {"Windows 11", "mobileStore_google"}};
    for (const auto& [system, key] : cases) {
        LoaderSettings::get().operatingSystem = system;
        EXPECT_EQ(AirSubscriptionMembershipPanel::storeKey().str(), key) << system;
    }
    LoaderSettings::get().operatingSystem = "iPhone OS 16.1";
    EXPECT_EQ(AirSubscriptionMembershipPanel::storeName().str(), "App Store");
}

TEST_F(StorePagesTest, DurationWithoutOwnTextIsNamedByMonths) {
    // Twelve months are named as a year instead of "12 months". The method is static, so no tile
    // is needed.
    EXPECT_EQ(AirSubscriptionBundleCanvas::durationName(3).str(), "3 months");
    EXPECT_EQ(AirSubscriptionBundleCanvas::durationName(12).str(), "1 year");
}

TEST_F(StorePagesTest, CancelPageHandsOverOncePerShowingAndReturns) {
    auto store = installStore();
    auto page = client.ui().add(std::make_shared<AirSubscriptionCancelConfirmationCanvas>());
    page->setSelectedBundle(offer(6, 4999, "49,99 €", 0, true));
    client.ui().validate();
    Heard resets(*page, AirSubscriptionCancelConfirmationCanvas::RESET);
    // The first click hands over to the store and sends the reset. The second does neither, so a
    // double click cannot start the hand-over twice.
    click(*page->okButtonConfirmation());
    click(*page->okButtonConfirmation());
    EXPECT_EQ(store->externalChanges, 1);
    EXPECT_EQ(resets.events.size(), 1u);
    EXPECT_FALSE(std::dynamic_pointer_cast<Event>(resets.events[0])->bubbles());
    // Shown again: the hand-over is offered again.
    client.ui().stage().removeChild(page);
    client.ui().add(page);
    EXPECT_TRUE(page->okButtonConfirmation()->enabled());
    click(*page->okButtonConfirmation());
    EXPECT_EQ(store->externalChanges, 2);
    // Back and close return without handing over.
    click(*page->backButtonConfirmation());
    click(*page->closeButton());
    EXPECT_EQ(store->externalChanges, 2);
    // One reset from each of the two effective confirmations, one from back and one from close;
    // the repeated click added none.
    EXPECT_EQ(resets.events.size(), 4u);
}

TEST_F(StorePagesTest, CancelPageWithoutStoreStillReturns) {
    auto page = client.ui().add(std::make_shared<AirSubscriptionCancelConfirmationCanvas>());
    client.ui().validate();
    Heard resets(*page, AirSubscriptionCancelConfirmationCanvas::RESET);
    // Neither a store nor a bundle has been set up here. The confirmation still sends its reset,
    // so the user is not left stuck on the page.
    click(*page->okButtonConfirmation());
    EXPECT_EQ(resets.events.size(), 1u);
}

}  // namespace
}  // namespace kalvo::premiumMembership::testing
