/*
 * Puts the pay-per-call page on a stage with hand-made bundles and checks which country and bundle
 * it picks and what its pay action does. Bundles go into one container per country, the containers
 * into a list in reversed server order, and that list into the page, which turns it back and
 * chooses by the user's profile. The profile is therefore set before the page is shown. What a
 * payment does depends on the bundle's class: it sends an event, shows a PIN, or does nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "domain/Shared.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/model/PaymentRecords.h"
#include "module/billingV2/view/BillingViewFixture.h"
#include "module/billingV2/view/PayPerCallView.h"
#include "platform/remoting/FaultEvent.h"
#include "support/ui/Named.h"

using kalvo::testing::named;

namespace kalvo::billing::testing {
namespace {

// The class given as Kind decides how the page treats the bundle; the fields are set alike for all
// of them. The price is twice the coins: 200 coins cost 400, the number expected later in the
// German extra text.
template <class Kind>
std::shared_ptr<CoinsBundlePayByCall> byCall(int32_t id, int32_t coins, const char* country) {
    auto b = std::make_shared<Kind>();
    b->setId(id);
    b->setCoins(coins);
    b->setPrice(coins * 2);
    b->setCurrencyCode(Text("EUR"));
    b->setCountryCode(Text(country));
    return b;
}

// The container gets no country code of its own; its country can be told only from the bundles
// inside. An empty container therefore yields no entry in the page's country list.
std::shared_ptr<ListContainer> container(const std::vector<std::shared_ptr<CoinsBundlePayByCall>>& bundles) {
    auto c = std::make_shared<ListContainer>();
    auto list = std::make_shared<ArrayCollection>();
    for (const auto& b : bundles) list->addItem(Value(std::static_pointer_cast<Object>(b)));
    c->setList(list);
    return c;
}

// The containers as the model holds them: the server's order reversed.
std::shared_ptr<ArrayCollection> asModelHolds(const std::vector<std::shared_ptr<ListContainer>>& serverOrder) {
    // With the fixture's serverOrder this gives Austria, the empty container, Germany, then the
    // other countries. Only the outer list is new: the containers are shared, so what a page does
    // to them shows in serverOrder.
    auto list = std::make_shared<ArrayCollection>();
    for (auto it = serverOrder.rbegin(); it != serverOrder.rend(); ++it)
        list->addItem(Value(std::static_pointer_cast<Object>(*it)));
    return list;
}

// Holds the bundles the tests compare by pointer. A page writes into them, as it changes the code
// "CX" to "OTHER", and their lists get sorted. gtest builds a new fixture for each test, so no
// such change carries over.
class PayPerCallViewTest : public BillingViewTest {
protected:
    PayPerCallViewTest() {
        addTexts("toolbar", {{"currencySeperator", ","},
                             {"CountryDE", "Deutschland"},
                             {"CountryAT", "Österreich"},
                             {"CountryCH", "Schweiz"},
                             {"CountryOTHER", "Other countries"},
                             {"billing_phoneAdditionalDescr_DE", "Per call {0}"}});
        client.rpc<PaymentService>();
    }

    // The host, size and bundles are in place before the page joins the stage. A test that needs
    // bundles to arrive later calls setBundleCollectionPayPerCall again on the page it got back.
    std::shared_ptr<PayPerCallView> showPage(const std::shared_ptr<ArrayCollection>& bundles) {
        auto page = std::make_shared<PayPerCallView>();
        page->setHost(host);
        page->setWidth(600);
        page->setHeight(400);
        page->setBundleCollectionPayPerCall(bundles);
        ui.add(page);
        ui.runFrames(2);
        return page;
    }
    void selectBundle(PayPerCallView& page, const std::shared_ptr<CoinsBundlePayByCall>& bundle) {
        page.setSelectedBundle(bundle);
        ui.runFrames(1);
    }
    std::vector<std::string> codes(const PayPerCallView& page) const {
        std::vector<std::string> out;
        for (const auto& c : page.countries()) out.push_back(c->countryCode.str());
        return out;
    }

    // The coins run 100, 300, 200, so the second bundle by coins is de3 and not de2, the second in
    // the list.
    std::shared_ptr<CoinsBundlePayByCall> de1 = byCall<CoinsBundleDaoPay>(1, 100, "DE");
    std::shared_ptr<CoinsBundlePayByCall> de2 = byCall<CoinsBundleDaoPay>(2, 300, "DE");
    std::shared_ptr<CoinsBundlePayByCall> de3 = byCall<CoinsBundleDaoPay>(3, 200, "DE");
    std::shared_ptr<CoinsBundlePayByCall> otherA = byCall<CoinsBundleKanzaloo>(7, 50, "CX");
    std::shared_ptr<CoinsBundlePayByCall> otherB = byCall<CoinsBundleKanzaloo>(8, 20, "CX");
    std::shared_ptr<CoinsBundlePayByCall> at = byCall<CoinsBundleMit>(9, 80, "AT");
    // In the server's order: the other countries first, so only the page puts them last.
    std::vector<std::shared_ptr<ListContainer>> serverOrder{container({otherA, otherB}), container({de1, de2, de3}),
                                                            container({}), container({at})};
};

TEST_F(PayPerCallViewTest, CountriesKeepTheServersOrderWithTheOtherCountriesLastAndPreselectThePaymentCountry) {
    struct Case {
        const char* current;
        const char* home;
        bool withOther;
        const char* selected;
    };
    // US is not in the list, so it ends at "OTHER" where that entry exists and at the first
    // country, "DE", where it doesn't. An unknown current country with no home one also counts as
    // US.
    for (const Case& c :
         {Case{"DE", "", true, "DE"}, Case{"UNKNOWN", "AT", true, "AT"}, Case{"UNKNOWN", "", true, "OTHER"},
          Case{"", "", false, "DE"}, Case{"US", "", true, "OTHER"}}) {
        SCOPED_TRACE(std::string(c.current) + "/" + c.home + (c.withOther ? "" : " without others"));
        profile->setCurrentCountry(Text(c.current));
        profile->setCountry(Text(c.home));
        auto containers = serverOrder;
        if (!c.withOther) containers.erase(containers.begin());
        auto held = asModelHolds(containers);
        // Austria's container, the last in the server's order, is first here. A page that reversed
        // this list in place would show the countries the wrong way round on its next visit.
        const auto heldFirst = held->getItemAt(0);
        auto page = showPage(held);
        EXPECT_EQ(codes(*page), c.withOther ? (std::vector<std::string>{"DE", "AT", "OTHER"})
                                            : (std::vector<std::string>{"DE", "AT"}));
        ASSERT_TRUE(page->selectedCountry());
        EXPECT_EQ(page->selectedCountry()->countryCode.str(), c.selected);
        EXPECT_EQ(named<CountryChooserButton>(*page, "flagButton")->countryCode().str(), c.selected);
        EXPECT_EQ(named<CountryTile>(*page, "countryTile")->buttons().size(), page->countries().size());
        // The model's list keeps its order for the next visit.
        EXPECT_TRUE(strictEquals(held->getItemAt(0), heldFirst));
        ui.stage().removeChild(page);
    }
    // The other countries' entry is named by its code, and every bundle of it carries "OTHER".
    auto page = showPage(asModelHolds(serverOrder));
    EXPECT_EQ(page->countries().back()->countryName.str(), "Other countries");
    EXPECT_EQ(otherA->countryCode().str(), "OTHER");
    EXPECT_EQ(otherB->countryCode().str(), "OTHER");
}

TEST_F(PayPerCallViewTest, ACountryShowsItsListAndSelectsTheSecondBundleByCoinsOrItsOnlyOne) {
    profile->setCurrentCountry(Text("DE"));
    auto page = showPage(asModelHolds(serverOrder));
    ASSERT_TRUE(page->bundleCollection());
    EXPECT_EQ(page->bundleCollection(), serverOrder[1]->list()) << "the container's list itself";
    // The container was filled with 100, 300, 200 and is the same list object, so showing the
    // country sorts it in place. The second of the sorted list is de3 with 200 coins.
    EXPECT_EQ(coinsOf(*page->bundleCollection()), (std::vector<int32_t>{100, 200, 300}));
    EXPECT_EQ(page->selectedBundle(), de3);
    EXPECT_EQ(page->currentState().str(), PayPerCallView::PAY_PER_DAO_STATE);
    EXPECT_EQ(named<PatchedText>(*page, "additionalInfo")->htmlText().str(), "Per call ,|EUR|400");

    // No frame runs between choosing a country and the check, so the bundle has to change within
    // setSelectedCountry itself.
    for (const auto& country : page->countries())
        if (country->countryCode == "AT") page->setSelectedCountry(country);
    EXPECT_EQ(page->selectedBundle(), at);
    EXPECT_FALSE(named<platform::Canvas>(*page, "countriesCanvas")->visible());
    // The other countries, once sorted by the teasers, still find their bundle.
    page->setSelectedCountry(page->countries().back());
    EXPECT_EQ(page->selectedBundle(), otherA);
    EXPECT_EQ(PayPerCallView::getAdditionalInfoText(nullptr), Text());
}

TEST_F(PayPerCallViewTest, AMitBundleSendsTheProfileIdAndItsPayActionDoesNothing) {
    profile->setCurrentCountry(Text("AT"));
    auto page = showPage(asModelHolds(serverOrder));
    HeardPayments payments(*page, PaymentEvent::DO_PAYMENT);
    ASSERT_EQ(page->selectedBundle(), at);
    EXPECT_EQ(page->idToSend().str(), std::to_string(kOwnId) + "#");
    // None of the other outcomes may follow: no payment event, no detail or reopen state, no call
    // to the server.
    page->pay();
    EXPECT_TRUE(payments.events.empty());
    EXPECT_EQ(page->currentState().str(), "");
    EXPECT_TRUE(client.rpcCalls().calls.empty());
}

TEST_F(PayPerCallViewTest, AKanzalooBundleShowsTheServersPinOnlyForTheBundleStillSelected) {
    // Austria's only bundle needs no PIN, so showing the page sends no request before the listener
    // below is attached, and the count of events starts at the first Kanzaloo bundle.
    profile->setCurrentCountry(Text("AT"));
    auto page = showPage(asModelHolds(serverOrder));
    // The page asks for the PIN with a bubbling request its mediator answers; it calls no server.
    HeardPayments pins(*page, PaymentEvent::PIN_REQUESTED);
    selectBundle(*page, otherA);
    ASSERT_EQ(pins.events.size(), 1u);
    EXPECT_EQ(pins.events[0]->coinsBundle(), otherA);
    EXPECT_TRUE(pins.events[0]->bubbles());
    EXPECT_TRUE(client.rpcCalls().calls.empty());
    EXPECT_EQ(page->idToSend().str(), "");
    // The answer names the bundle it belongs to, which is how the page can tell a late answer from
    // one for the selected bundle.
    page->pinArrived(otherA, Value(Text("5511")));
    EXPECT_EQ(page->idToSend().str(), "5511");
    page->pay();
    EXPECT_EQ(page->currentState().str(), PayPerCallView::DETAIL_STATE);
    EXPECT_TRUE(named<platform::Canvas>(*page, "detailBox")->visible());
    EXPECT_EQ(named<PatchedText>(*page, "idToSendLabel")->text().str(), "5511");

    // "-1" issues none; a late PIN of the bundle left behind is dropped; a fault changes nothing.
    selectBundle(*page, otherB);
    EXPECT_EQ(page->currentState().str(), "");
    ASSERT_EQ(pins.events.size(), 2u);
    EXPECT_EQ(pins.events[1]->coinsBundle(), otherB);
    page->pinArrived(otherB, Value(Text(PayPerCallView::NO_PIN)));
    EXPECT_EQ(page->idToSend().str(), "");
    page->pinArrived(otherA, Value(Text("9999")));
    EXPECT_EQ(page->idToSend().str(), "");
    page->pinFailed(Value(std::make_shared<FaultEvent>(
        std::make_shared<platform::Fault>(Text("Server.Error"), Text("no PIN today")), nullptr, nullptr)));
    EXPECT_EQ(page->idToSend().str(), "");
    // Neither "-1" nor the fault closes the matter: a PIN that comes afterwards for the selected
    // bundle is still taken.
    page->pinArrived(otherB, Value(Text("4242")));
    EXPECT_EQ(page->idToSend().str(), "4242");
    EXPECT_TRUE(client.rpcCalls().calls.empty());
}

TEST_F(PayPerCallViewTest, AProviderPageBundleOpensItsProviderShowsTheHintAndReturnsAfterTenSeconds) {
    struct Case {
        std::shared_ptr<CoinsBundlePayByCall> bundle;
        const char* method;
        const char* stateAfter;
    };
    // Only the DaoPay bundle has a state of its own to return to; the other two go back to the
    // empty state. As each list holds a single bundle, the page selects it without help.
    for (const Case& c :
         {Case{byCall<CoinsBundleDaoPay>(21, 10, "CH"), PaymentMethods::DAOPAY, PayPerCallView::PAY_PER_DAO_STATE},
          Case{byCall<CoinsBundleMopayByCall>(22, 10, "CH"), PaymentMethods::MOPAY, ""},
          Case{byCall<CoinsBundleKanzarooByCall>(23, 10, "CH"), PaymentMethods::KANZAROO, ""}}) {
        SCOPED_TRACE(c.method);
        profile->setCurrentCountry(Text("CH"));
        auto page = showPage(asModelHolds({container({c.bundle})}));
        HeardPayments payments(*page, PaymentEvent::DO_PAYMENT);
        ASSERT_EQ(page->selectedBundle(), c.bundle);
        EXPECT_EQ(page->currentState().str(), c.stateAfter);
        page->pay();
        ASSERT_EQ(payments.events.size(), 1u);
        EXPECT_EQ(payments.events[0]->paymentProvider()->paymentMethod().str(), c.method);
        EXPECT_EQ(payments.events[0]->coinsBundle(), c.bundle);
        EXPECT_TRUE(payments.events[0]->bubbles());
        EXPECT_EQ(page->currentState().str(), PayPerCallView::REOPEN_STATE);
        // The second payment comes 6000 ms into the hint and sends its own event but doesn't
        // restart the timer. The rest of REOPEN_HINT_MS counts from the first payment, so with ten
        // seconds the hint ends 4000 ms after the second.
        ui.loop().advance(6000);
        page->pay();
        ui.loop().advance(PayPerCallView::REOPEN_HINT_MS - 6000);
        EXPECT_EQ(payments.events.size(), 2u);
        EXPECT_EQ(page->currentState().str(), c.stateAfter) << "ten seconds after the first pay action";
        ui.stage().removeChild(page);
    }
}

TEST_F(PayPerCallViewTest, OtherMethodsListsAreIgnoredAndAnEmptyListKeepsTheCountryButNoBundle) {
    profile->setCurrentCountry(Text("DE"));
    auto page = showPage(asModelHolds(serverOrder));
    // This list holds a bare bundle and no containers, so the page keeps what it had.
    page->setBundleCollectionPayPerCall(listOf({bundle(1, 100, 200)}));
    EXPECT_EQ(codes(*page), (std::vector<std::string>{"DE", "AT", "OTHER"}));
    EXPECT_EQ(page->selectedBundle(), de3);

    // A list without the user's country keeps the country chosen before.
    for (const auto& country : page->countries())
        if (country->countryCode == "AT") page->setSelectedCountry(country);
    auto ch = byCall<CoinsBundleDaoPay>(31, 10, "CH");
    auto at2 = byCall<CoinsBundleMit>(32, 10, "AT");
    // Switzerland comes first here, so a fall back to the first country would show up. Austria
    // stays because it was the country chosen, but the bundle must be the new list's at2, not the
    // old at.
    page->setBundleCollectionPayPerCall(asModelHolds({container({ch}), container({at2})}));
    EXPECT_EQ(codes(*page), (std::vector<std::string>{"CH", "AT"}));
    EXPECT_EQ(page->selectedCountry()->countryCode.str(), "AT");
    EXPECT_EQ(page->selectedBundle(), at2) << "the country's bundle of the new list";

    // An empty list isn't ignored like the foreign one: it clears the countries and the bundle,
    // and with no bundle pay() sends nothing.
    page->setBundleCollectionPayPerCall(std::make_shared<ArrayCollection>());
    EXPECT_TRUE(page->countries().empty());
    EXPECT_EQ(page->selectedCountry()->countryCode.str(), "AT");
    EXPECT_FALSE(page->selectedBundle());
    HeardPayments payments(*page, PaymentEvent::DO_PAYMENT);
    page->pay();
    EXPECT_TRUE(payments.events.empty());
}

TEST_F(PayPerCallViewTest, TheFlagButtonOpensTheTileAndLeavingTheScreenClosesIt) {
    profile->setCurrentCountry(Text("DE"));
    auto page = showPage(asModelHolds(serverOrder));
    const auto at = named<CountryChooserButton>(*page, "flagButton")->localToGlobal({6, 6});
    ui.click(at.x, at.y);
    EXPECT_TRUE(named<platform::Canvas>(*page, "countriesCanvas")->visible());
    EXPECT_TRUE(named<CountryChooserButton>(*page, "flagButton")->isOpen());
    // Paying starts the hint's timer while the tile is open, so removing the page has two things
    // to undo: it closes the tile, and it cancels the timer and restores the DaoPay state at once.
    page->pay();
    ASSERT_EQ(page->currentState().str(), PayPerCallView::REOPEN_STATE);
    ui.stage().removeChild(page);
    EXPECT_FALSE(named<platform::Canvas>(*page, "countriesCanvas")->visible());
    EXPECT_FALSE(page->reopenTimerPending());
    EXPECT_EQ(page->currentState().str(), PayPerCallView::PAY_PER_DAO_STATE);
}

}  // namespace
}  // namespace kalvo::billing::testing
