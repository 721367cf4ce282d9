/*
 * Puts a tab bar on the test stage, fills it with payment methods and checks how it pages,
 * selects, announces and draws them. A test hands the bar a list of PaymentProvider objects, runs
 * frames so that the rows are built, then reads back the visible renderers, the entries and the
 * recorded PAYMENT_PROVIDER_SELECTED events. Preselection, paging and clicks are expected to
 * announce a method, while marking one from outside and rebuilding the entries are expected to
 * stay silent. Methods are named by their index in PaymentMethods::ALL, so page arithmetic can be
 * read straight from the expectations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/model/PaymentTabData.h"
#include "module/billingV2/view/BillingArt.h"
#include "module/billingV2/view/BillingTeaserListItemRenderer.h"
#include "module/billingV2/view/BillingToggleButtonBar.h"
#include "module/billingV2/view/BillingViewFixture.h"
#include "platform/value/ClassObject.h"
#include "support/ui/Named.h"

using kalvo::testing::named;

namespace kalvo::billing::testing {
namespace {

class BillingToggleButtonBarTest : public BillingViewTest {
protected:
    // The members are initialised before this body runs, so heard is already subscribed when the
    // bar joins the stage.
    BillingToggleButtonBarTest() { ui.add(bar); }

    // n methods, named by their place: the first n of the method table.
    static std::shared_ptr<ArrayCollection> methods(std::size_t n) {
        // n must not exceed the length of PaymentMethods::ALL, which is indexed without a check;
        // 13 is the largest count used here.
        std::vector<std::shared_ptr<Object>> providers;
        for (std::size_t i = 0; i < n; ++i)
            providers.push_back(std::make_shared<PaymentProvider>(Text(PaymentMethods::ALL[i])));
        return listOf(providers);
    }
    std::vector<std::string> announced() const { return announcedBy(heard); }
    // Keeps arrival order and repeats, so comparing the result also checks how often a method was
    // announced.
    static std::vector<std::string> announcedBy(const HeardPayments& heard) {
        std::vector<std::string> out;
        for (const auto& e : heard.events) out.push_back(e->paymentProvider()->paymentMethod().str());
        return out;
    }
    // The methods of the tabs the list shows, top first.
    std::vector<std::string> shownTabs() const {
        // Rows whose data is not a PaymentTabData are skipped, so the size counts tabs rather than
        // renderers. A row of another renderer class makes the reference cast throw std::bad_cast.
        std::vector<std::string> out;
        for (const auto& row : bar->tabList()->visibleRenderers())
            if (auto* tab = dynamic_cast<BillingTeaserListItemRenderer&>(*row).data().asPtr<PaymentTabData>())
                out.push_back(tab->teaserProvider()->paymentMethod().str());
        return out;
    }
    static std::string method(std::size_t i) { return std::string(PaymentMethods::ALL[i]); }

    // Must stay declared before heard, whose initialiser dereferences it.
    std::shared_ptr<BillingToggleButtonBar> bar = std::make_shared<BillingToggleButtonBar>();
    HeardPayments heard{*bar, PaymentEvent::PAYMENT_PROVIDER_SELECTED};
};

TEST_F(BillingToggleButtonBarTest, PagesOfSixTabsShowTheButtonsThatLeadOnAndPreselectTheirFirstTab) {
    struct Page {
        bool previous;
        bool next;
        std::size_t first;  // the index of the page's first tab
        std::size_t tabs;
    };
    struct Case {
        std::size_t methods;
        std::vector<Page> pages;
    };
    // The counts sit on the page boundaries: 6 fills one page and needs no button, 7 spills a
    // single tab, 12 fills two pages, and 13 gives a middle page with both buttons and a last page
    // starting at index 12.
    const std::vector<Case> cases = {
        {6, {{false, false, 0, 6}}},
        {7, {{false, true, 0, 6}, {true, false, 6, 1}}},
        {12, {{false, true, 0, 6}, {true, false, 6, 6}}},
        {13, {{false, true, 0, 6}, {true, true, 6, 6}, {true, false, 12, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.methods) + " methods");
        bar = std::make_shared<BillingToggleButtonBar>();
        // The fixture's heard stays with the bar it was built on, so the new bar needs its own
        // recorder, attached before the fill to catch the first preselection.
        HeardPayments paged(*bar, PaymentEvent::PAYMENT_PROVIDER_SELECTED);
        ui.add(bar);
        bar->setAvailableTabs(methods(c.methods));
        ui.runFrames(2);
        std::vector<std::string> expected;
        for (std::size_t p = 0; p < c.pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p));
            if (p > 0) {
                bar->nextPage();
                ui.runFrames(2);
            }
            const auto& page = c.pages[p];
            EXPECT_EQ(bar->currentPage(), static_cast<int32_t>(p));
            EXPECT_EQ(named<uikit::Button>(*bar, "previousPageButton")->visible(), page.previous);
            EXPECT_EQ(named<uikit::Button>(*bar, "nextPageButton")->visible(), page.next);
            // The list moves down to make room for the previous button and sits at 0 without it.
            EXPECT_DOUBLE_EQ(bar->tabList()->y(), page.previous ? BillingToggleButtonBar::PREVIOUS_BUTTON_ROOM : 0);
            // Paging announces the first tab of the new page at once.
            expected.push_back(method(page.first));
            // The whole history is compared, so a duplicate announcement fails too. With 13
            // methods it ends as the methods 0, 6 and 12.
            EXPECT_EQ(announcedBy(paged), expected);
            const auto tabs = shownTabs();
            // Stops here on a wrong count, since front() on an empty vector is undefined.
            ASSERT_EQ(tabs.size(), page.tabs);
            EXPECT_EQ(tabs.front(), method(page.first));
            EXPECT_EQ(bar->selectedProvider()->paymentMethod().str(), method(page.first));
        }
        bar->parent()->removeChild(bar);
    }
}

TEST_F(BillingToggleButtonBarTest, MarkingAMethodOfAnotherPageTurnsThereSilently) {
    bar->setAvailableTabs(methods(13));
    ui.runFrames(2);
    bar->nextPage();
    // No frame runs between the two turns, and the middle page's first tab, index 6, is missing
    // from the announcements expected below.
    bar->nextPage();
    ui.runFrames(2);
    ASSERT_EQ(announced(), (std::vector<std::string>{method(0), method(12)}));

    // The window resets the selected method to the first one on closing.
    bar->markPaymentMethodActive(Text(method(0)));
    ui.runFrames(2);
    EXPECT_EQ(bar->currentPage(), 0);
    EXPECT_FALSE(named<uikit::Button>(*bar, "previousPageButton")->visible());
    EXPECT_EQ(shownTabs().front(), method(0));
    EXPECT_EQ(bar->selectedProvider()->paymentMethod().str(), method(0));
    EXPECT_EQ(announced().size(), 2u) << "the reset turns back without announcing";

    // With six tabs to a page, index 8 lies on page 1 (8 / 6) in row 2 (8 - 6); selectedIndex
    // counts within the page.
    bar->markPaymentMethodActive(Text(method(8)));
    ui.runFrames(2);
    EXPECT_EQ(bar->currentPage(), 1);
    EXPECT_EQ(bar->tabList()->selectedIndex(), 2);
    EXPECT_EQ(announced().size(), 2u);
}

TEST_F(BillingToggleButtonBarTest, AClickAnnouncesItsTabAndTheRowsDrawTheirState) {
    addTexts("toolbar", {{"billingTitle_" + method(5), "The sixth method"}});
    bar->setAvailableTabs(methods(7));
    ui.runFrames(2);
    const auto rows = bar->tabList()->visibleRenderers();
    auto& sixth = dynamic_cast<BillingTeaserListItemRenderer&>(*rows.at(5));
    // ui.click takes stage coordinates, so a point inside the row is converted first.
    const auto at = sixth.localToGlobal({30, 30});
    ui.click(at.x, at.y);
    ui.click(at.x, at.y);
    ui.runFrames(1);
    // Choosing the selected tab again is announced again.
    EXPECT_EQ(announced(), (std::vector<std::string>{method(0), method(5), method(5)}));
    EXPECT_EQ(sixth.toolTip(), Text("The sixth method"));
    // Comparing addresses checks for the very same class info object. The first row, preselected
    // by the fill, must have fallen back to the inactive background.
    EXPECT_EQ(&sixth.backgroundClass(), &SideTabSelected::classInfoStatic());
    EXPECT_EQ(&dynamic_cast<BillingTeaserListItemRenderer&>(*rows.at(0)).backgroundClass(),
              &SideTabInactive::classInfoStatic());
}

TEST_F(BillingToggleButtonBarTest, TabPicturesComeFromTheToolbarBundleBoaCompraByCountry) {
    // Built by hand because addTexts takes strings, while these entries hold classes.
    auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("toolbar"));
    texts->set(Text("teaser_paypal_topUpImage"), classValue(SideTabHover::classInfoStatic()));
    texts->set(Text("teaser_boaCompraCard_BR_topUpImage"), classValue(SideTabHover::classInfoStatic()));
    platform::ResourceManager::getInstance().addResourceBundle(texts);
    // The Boa Compra key above contains BR, so the country has to leave the fixture's DE before
    // the tabs are filled.
    profile->setCurrentCountry(Text("BR"));
    bar->setAvailableTabs(listOf({std::make_shared<PaymentProvider>(Text(PaymentMethods::PAYPAL)),
                                  std::make_shared<PaymentProvider>(Text(PaymentMethods::BOA_COMPRA_CARD)),
                                  std::make_shared<PaymentProvider>(Text(PaymentMethods::PAYSAFE))}));
    ui.runFrames(2);

    std::vector<bool> pictured;
    for (const auto& entry : bar->entries()->items())
        pictured.push_back(!entry.asPtr<PaymentTabData>()->teaserIcon().isUndefined());
    EXPECT_EQ(pictured, (std::vector<bool>{true, true, false}));
    const auto rows = bar->tabList()->visibleRenderers();
    EXPECT_TRUE(dynamic_cast<BillingTeaserListItemRenderer&>(*rows.at(0)).icon());
    EXPECT_FALSE(dynamic_cast<BillingTeaserListItemRenderer&>(*rows.at(2)).icon()) << "background alone";
}

TEST_F(BillingToggleButtonBarTest, PagingKeepsTheEntriesAndALocaleChangeBuildsThemAnew) {
    bar->setAvailableTabs(methods(7));
    ui.runFrames(2);
    EXPECT_EQ(named<uikit::Button>(*bar, "nextPageButton")->label(), Text("More options"));
    // Holding the pointer keeps the first collection alive, so a rebuilt one cannot reuse its
    // address and pass for the same.
    const auto built = bar->entries();
    bar->nextPage();
    ui.runFrames(2);
    EXPECT_EQ(bar->entries(), built);

    addTexts("toolbar", {{"moreOptions", "Further ways to pay"}});
    platform::ResourceManager::getInstance().dispatchEvent(std::make_shared<Event>(Text("change")));
    ui.runFrames(2);
    EXPECT_NE(bar->entries(), built);
    EXPECT_EQ(bar->entries()->length(), 7u);
    EXPECT_EQ(named<uikit::Button>(*bar, "nextPageButton")->label(), Text("Further ways to pay"));
    // The selected tab and its page stay, and nothing is announced for the rebuild.
    EXPECT_EQ(bar->currentPage(), 1);
    EXPECT_EQ(bar->selectedProvider()->paymentMethod().str(), method(6));
    // The two are the fill's preselection and the turn to page 1, whose first tab is index 6.
    EXPECT_EQ(announced().size(), 2u);
}

TEST_F(BillingToggleButtonBarTest, AnEmptyListShowsNoTabsAndPreselectsNothing) {
    bar->setAvailableTabs(listOf({}));
    ui.runFrames(2);
    EXPECT_TRUE(shownTabs().empty());
    EXPECT_TRUE(heard.events.empty());
    EXPECT_FALSE(named<uikit::Button>(*bar, "nextPageButton")->visible());
}

}  // namespace
}  // namespace kalvo::billing::testing
