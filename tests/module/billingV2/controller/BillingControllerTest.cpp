/*
 * Tests how the billing controller loads coin bundles for the selected payment method and hands a
 * payment on to the page, the web view or a browser window. setProvider() changes the selection in
 * the shared proxy and, if asked to load, fills a cache per method from the remote service, the
 * localised texts or the app store. Remote and store replies are given by hand through the
 * recorded responders, so a test decides when and in which order they arrive. doPayment() is
 * checked through the recorders of the fixture, and the last tests cover the legal pages and the
 * choice of the method list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/external/FirebaseWebDimensions.h"
#include "domain/content/DictionaryCollection.h"
#include "module/billingV2/BillingFixture.h"
#include "module/billingV2/controller/BillingController.h"
#include "module/billingV2/model/BillingProxy.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/model/PaymentRecords.h"
#include "platform/value/Coerce.h"

namespace kalvo::billing::testing {
namespace {

using M = PaymentMethods;

class BillingControllerTest : public BillingFixture {
protected:
    // The base fixture is fully built by now, so the client is ready. The controller gets its
    // proxy first, and then both are registered together as the billing context.
    BillingControllerTest() {
        controller->billingProxy = proxy;
        client.context(contexts::Billing, proxy, controller);
    }
    std::vector<std::string> operations() const {
        std::vector<std::string> out;
        for (const auto& call : rpc->calls) out.push_back(call.destination + "." + call.operation);
        return out;
    }
    // Keeps the ids in the order given, so a reversed list in a test comes from the controller and
    // not from here.
    static Value reply(std::vector<int32_t> ids) {
        auto list = std::make_shared<ArrayCollection>();
        for (int32_t id : ids) list->addItem(Value(bundle(id)));
        return Value(list);
    }
    static std::vector<int32_t> ids(const std::shared_ptr<ArrayCollection>& list) {
        std::vector<int32_t> out;
        // A missing list and an empty one both give an empty vector. Tests that care about the
        // difference compare the pointer with nullptr themselves.
        if (list)
            for (const auto& item : list->items()) out.push_back(item.as<CoinsBundleAbstract>()->id());
        return out;
    }

    std::shared_ptr<BillingProxy> proxy = std::make_shared<BillingProxy>();
    std::shared_ptr<BillingController> controller = std::make_shared<BillingController>();
};

TEST_F(BillingControllerTest, ABundleReplyIsCachedReversedAndAFaultAsksAgain) {
    auto paypal = provider(M::PAYPAL);
    controller->setProvider(paypal, true);
    EXPECT_EQ(proxy->selectedProvider(), paypal);
    EXPECT_EQ(proxy->coinBundlesForChoosenMethod(), nullptr) << "none while loading";
    ASSERT_EQ(operations(), std::vector<std::string>{"PaymentService.getCoinsBundlesForPayPal"});
    // The request stays open until this line answers it, which is what makes the loading state
    // above visible. The reply 1, 2, 3 is stored as 3, 2, 1.
    rpc->calls[0].responder->result(reply({1, 2, 3}));
    EXPECT_EQ(ids(proxy->coinBundlesForChoosenMethod()), (std::vector<int32_t>{3, 2, 1}));

    // Selected again, even as a new record of the method: the cache answers.
    controller->setProvider(provider(M::PAYPAL), true);
    // provider() returns a new object for the same method, so the cache has to go by the method
    // and not by the record.
    EXPECT_EQ(rpc->calls.size(), 1u);
    EXPECT_EQ(ids(proxy->coinBundlesForChoosenMethod()), (std::vector<int32_t>{3, 2, 1}));

    // A failed request leaves nothing behind, so the next selection asks again.
    auto paysafe = provider(M::PAYSAFE);
    controller->setProvider(paysafe, true);
    // Unlike a reply, a fault stores nothing: selecting the same provider again sends call number
    // three, where a stored empty list would have stopped it.
    rpc->calls[1].responder->fault(Value(Text("down")));
    EXPECT_EQ(proxy->coinBundlesForChoosenMethod(), nullptr);
    controller->setProvider(paysafe, true);
    EXPECT_EQ(operations().back(), "PaymentService.getCoinsBundlesForPaySafeCard");
    EXPECT_EQ(rpc->calls.size(), 3u);

    // Without load only the selection changes.
    controller->setProvider(provider(M::VIVA), false);
    EXPECT_EQ(rpc->calls.size(), 3u);
}

TEST_F(BillingControllerTest, ALateReplyIsCachedUnderItsMethodButShownOnlyWhileItsProviderIsSelected) {
    auto paypal = provider(M::PAYPAL);
    controller->setProvider(paypal, true);
    controller->setProvider(provider(M::PAYSAFE), true);
    // Answers the first request while the second is still open. The PayPal list goes into the
    // cache, but the selected method has none yet, so the shown list stays null.
    rpc->calls[0].responder->result(reply({5, 6}));
    EXPECT_EQ(proxy->coinBundlesForChoosenMethod(), nullptr);
    EXPECT_EQ(ids(proxy->loadedCoinsBundles(M::PAYPAL)), (std::vector<int32_t>{6, 5}));

    // The social network's credits name their method as the one argument.
    controller->setProvider(provider(M::FACEBOOK_PAY_PAL), true);
    ASSERT_EQ(rpc->calls.size(), 3u);
    EXPECT_EQ(rpc->calls[2].operation, "getCoinsBundlesForFacebookCredits");
    // The operation name alone does not tell which of the network's methods is meant, so the
    // method goes along as an argument.
    ASSERT_EQ(rpc->calls[2].args.size(), 1u);
    EXPECT_EQ(rpc->calls[2].args[0].asText(), Text(M::FACEBOOK_PAY_PAL));
}

TEST_F(BillingControllerTest, SmsBundlesComeFromTheLocaleNewestNumberFirstWithTheDomainLabel) {
    // The fixture's user is on domain 2, which both "at" and "de" map to here; the label expected
    // in the link below is "de".
    Mapping::getInstance().domainMappings = {{"com", 1}, {"at", 2}, {"de", 2}};
    // Each text key is made of country, field and bundle number. Together they are all the SMS
    // data there is, since this method makes no remote call.
    addTexts("billing", {{"DK_openURL_1", "/kalvo-web/payment/boku/orderCoins.do?coinsBundleId=14000&d={0}"},
                         {"DK_sendForCoins_1", "60"},
                         {"DK_sendForCoins_price_1", "10 DKK"},
                         {"DK_openURL_2", "/kalvo-web/payment/boku/orderCoins.do?coinsBundleId=14001"},
                         {"DK_sendForCoins_2", "130"},
                         {"DK_sendForCoins_price_2", "20 DKK"},
                         {"DK_billingHint_2", "per text"},
                         {"AT_openURL_1", "/kalvo-web/payment/kanzaroo/orderCoins.do?coinsBundleId=13009"},
                         {"AT_sendForCoins_1", "100"},
                         {"AT_sendForCoins_price_1", "5,00 €"},
                         // A gap ends the country: bundle 3 is never read.
                         {"AT_openURL_3", "/never"},
                         {"CH_sendToNumber_1", "9292"},
                         {"CH_sendForCoins_1", "80"},
                         {"CH_sendForCoins_price_1", "CHF 3.00"},
                         {"sendTo", "an {0}"}});
    controller->setProvider(provider(M::SMS), true);
    EXPECT_TRUE(rpc->calls.empty()) << "the SMS marker operation is never called";
    auto countries = std::dynamic_pointer_cast<DictionaryCollection>(proxy->coinBundlesForChoosenMethod());
    ASSERT_NE(countries, nullptr);
    EXPECT_EQ(countries, proxy->loadedCoinsBundles(M::SMS));
    // The last item collects the other countries and is there even without bundles of its own, so
    // code that walks the list has to cope with an empty group.
    auto last = countries->getItemAt(countries->length() - 1).as<CountryBundles>();
    EXPECT_EQ(last->countryCode, Text("OTHER"));
    EXPECT_EQ(last->bundles->length(), 0u);

    // Looks a country up by its code and not by its position, so the checks don't depend on the
    // order of the countries.
    auto bundlesOf = [&](const char* code) { return countries->itemByKey(Value(Text(code))).as<CountryBundles>(); };
    auto dk = bundlesOf("DK");
    ASSERT_EQ(dk->bundles->length(), 2u);
    // The higher number stands first: index 0 is bundle 2 with 130 coins, index 1 is bundle 1 with
    // 60.
    auto second = dk->bundles->getItemAt(0).as<CoinsBundleSMS>();
    auto first = dk->bundles->getItemAt(1).as<CoinsBundleSMS>();
    EXPECT_EQ(second->bundleNumber, 2);
    EXPECT_EQ(second->coins(), 130);
    // The price is the number left when everything but the digits is dropped, so "20 DKK" gives 20
    // while "5,00 €" below gives 500.
    EXPECT_EQ(second->price(), 20);
    EXPECT_EQ(second->billingHint, Text("per text"));
    // No teaser text was supplied, and an absent text stays null instead of turning into an empty
    // one.
    EXPECT_TRUE(second->teaserHint.isNull());
    // The {0} in the text has been filled with the domain label. The link is still a path here; it
    // meets the base address only when the payment is opened.
    EXPECT_EQ(first->linkToOpen, Text("/kalvo-web/payment/boku/orderCoins.do?coinsBundleId=14000&d=de"));
    EXPECT_EQ(first->smsPrice, Text("10 DKK"));
    EXPECT_FALSE(first->isOtherCountry);

    auto at = bundlesOf("AT");
    ASSERT_EQ(at->bundles->length(), 1u);
    EXPECT_EQ(at->bundles->getItemAt(0).as<CoinsBundleSMS>()->price(), 500);
    // This country has a number to text instead of a link, so the link is null and the number is
    // set into the "sendTo" text: "an {0}" with 9292 gives "an 9292".
    auto ch = bundlesOf("CH")->bundles->getItemAt(0).as<CoinsBundleSMS>();
    EXPECT_TRUE(ch->linkToOpen.isNull());
    EXPECT_EQ(ch->sendToNumber, Text("an 9292"));
    EXPECT_EQ(ch->price(), 300);
    // A country without any texts still has its entry, with an empty list.
    EXPECT_EQ(bundlesOf("FR")->bundles->length(), 0u);
}

// The coins text is read as a decimal integer; a missing text, or one without a leading number,
// leaves the bundle's coins unknown instead of making it a bundle of 0 coins.
TEST_F(BillingControllerTest, AnSmsBundleWithoutACoinsNumberHasUnknownCoins) {
    const struct {
        const char* coins;  // none: no text at all
        bool known;
        int32_t value;
    } cases[] = {{"60", true, 60},    {" 25", true, 25}, {"70 Coins", true, 70}, {"0", true, 0},
                 {nullptr, false, 0}, {"", false, 0},    {"many", false, 0},     {"99999999999", false, 0}};
    std::map<std::string, std::string> texts;
    const std::size_t count = std::size(cases);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        // Each bundle gets a number to text, including the one without a coins text. That keeps
        // the numbering free of gaps, as a gap would end the country there and cut off the cases
        // behind it.
        texts["DK_sendToNumber_" + n] = "1212";
        if (cases[i].coins) texts["DK_sendForCoins_" + n] = cases[i].coins;
    }
    addTexts("billing", texts);
    controller->setProvider(provider(M::SMS), true);
    auto countries = std::dynamic_pointer_cast<DictionaryCollection>(proxy->coinBundlesForChoosenMethod());
    ASSERT_NE(countries, nullptr);
    auto dk = countries->itemByKey(Value(Text("DK"))).as<CountryBundles>();
    ASSERT_EQ(dk->bundles->length(), count);
    for (std::size_t i = 0; i < count; ++i) {
        // The highest number comes first.
        auto bundle = dk->bundles->getItemAt(count - 1 - i).as<CoinsBundleSMS>();
        SCOPED_TRACE(cases[i].coins ? cases[i].coins : "(no text)");
        EXPECT_EQ(bundle->coinsKnown, cases[i].known);
        // An unknown amount still reads as 0, so coinsKnown is the only way to tell it from a real
        // 0.
        EXPECT_EQ(bundle->coins(), cases[i].value);
    }
}

TEST_F(BillingControllerTest, PriceDigitsReadEveryDigitOfTheShownPrice) {
    const struct {
        const char* shown;
        uint32_t price;
    } cases[] = {{"2,00 €", 200}, {"CHF 3.00", 300}, {"10 DKK", 10}, {"free", 0}, {"", 0}, {"1.250,50 kr", 125050}};
    for (const auto& c : cases) EXPECT_EQ(BillingController::priceDigits(c.shown), c.price) << c.shown;
}

TEST_F(BillingControllerTest, StoreProductsAreAskedOnceAndAFaultCachesAnEmptyListWithTheErrorOnTheSelectedMethod) {
    auto store = std::make_shared<RecordingStore>();
    // The store has to be in place before the provider is selected, since the selection itself
    // sends the product request.
    MobileBillingProvider::install(store);
    auto google = provider(M::MOBILE_GOOGLE);
    controller->setProvider(google, true);
    ASSERT_EQ(store->productRequests.size(), 1u);
    auto products = makeArray({RecordingStore::product(1, 100, "0,99 €"), RecordingStore::product(2, 300, "2,49 €")});
    store->productRequests[0]->result(Value(products));
    // Store products keep their order, in contrast to the replies of the remote service, which are
    // reversed.
    EXPECT_EQ(ids(proxy->coinBundlesForChoosenMethod()), (std::vector<int32_t>{1, 2})) << "in the store's order";
    controller->setProvider(provider(M::MOBILE_GOOGLE), true);
    EXPECT_EQ(store->productRequests.size(), 1u);

    // A fault while another method is selected: the list is cached, the error flag left alone.
    auto ios = provider(M::MOBILE_IOS);
    controller->setProvider(ios, true);
    auto paypal = provider(M::PAYPAL);
    // Selecting without loading moves the selection away while the product request of the iOS
    // method is still open, so the fault below meets a method that is no longer selected.
    controller->setProvider(paypal, false);
    store->productRequests[1]->fault(Value(Text("cancelled")));
    EXPECT_FALSE(ios->hasLoadingError());
    EXPECT_FALSE(paypal->hasLoadingError());
    // A store fault leaves an empty list in the cache, where a fault of the remote service leaves
    // none. Null means not loaded and length 0 means loaded with nothing in it.
    ASSERT_NE(proxy->loadedCoinsBundles(M::MOBILE_IOS), nullptr);
    EXPECT_EQ(proxy->loadedCoinsBundles(M::MOBILE_IOS)->length(), 0u);
    EXPECT_EQ(proxy->coinBundlesForChoosenMethod(), nullptr);
}

TEST_F(BillingControllerTest, WithoutAStoreTheStoreMethodShowsAnEmptyListAndItsError) {
    auto google = provider(M::MOBILE_GOOGLE);
    // No store is installed, so there is nothing to wait for: the empty list and the error flag
    // are there as soon as the call returns.
    controller->setProvider(google, true);
    EXPECT_TRUE(google->hasLoadingError());
    ASSERT_NE(proxy->coinBundlesForChoosenMethod(), nullptr);
    EXPECT_EQ(proxy->coinBundlesForChoosenMethod()->length(), 0u);
}

// Page means the hosting page is available, Desktop means it isn't but a web view bridge exists,
// and Browser means neither.
enum class Where { Page, Desktop, Browser };

// What one payment does where the client runs: the page functions, the web view's calls, the
// browser windows and the analytics pages.
TEST_F(BillingControllerTest, APaymentIsHandedOnAsItsMethodAndThePlatformRequire) {
    // An empty opened or tracked means that nothing at all may be recorded there. The two are
    // independent: a payment may be tracked without opening anything, as with ULMAROSK in the
    // browser, or open without being tracked, as with FACEBOOK_OFFERS.
    const struct {
        const char* method;
        std::optional<int32_t> bundle;
        Where where;
        std::string opened;  // "page: ...", "view: <operation> <page> <width>x<height> [values]", "browser: ..."
        std::string tracked;
    } cases[] = {
        {M::PAYPAL, 17, Where::Page, "page: client_orderCoins https://pay.kalvo.test/paypal?coinsBundleId=17",
         "trackPage /Payment/paypal/Tab/17"},
        {M::PAYPAL, 17, Where::Desktop, "view: openPayment https://pay.kalvo.test/paypal?coinsBundleId=17 875x600",
         "trackPage /Payment/paypal/Tab/17"},
        {M::PAYPAL, 17, Where::Browser, "browser: https://pay.kalvo.test/paypal?coinsBundleId=17 _blank",
         "trackPage /Payment/paypal/Tab/17"},
        // A method that pays bundles opens nothing without one: never a literal "{0}".
        {M::PAYPAL, std::nullopt, Where::Page, "", ""},
        {M::PAYMENT_WALL, std::nullopt, Where::Page,
         "page: client_orderCoins https://pay.kalvo.test/paymentWall?partner=noBanner",
         "trackPage /Payment/paymentWall"},
        {M::SPONSOR_PAY_FREE_COINS, std::nullopt, Where::Browser,
         "browser: https://pay.kalvo.test/sponsorPay?uid=7 _blank", "trackPage /Payment/sponsorPayFreeCoins"},
        {M::SORVAT, std::nullopt, Where::Page, "page: sorvatOpenPayment", "trackPage /Payment/sorvat"},
        {M::SORVAT, std::nullopt, Where::Desktop, "view: openPayment https://pay.kalvo.test/sorvat 875x600",
         "trackPage /Payment/sorvat"},
        {M::JASP_EUROGABKI, 9, Where::Page, "page: Kalvo.Virality.orderCoins 9",
         "trackPage /Payment/jaspEurogabki/Tab/9"},
        {M::WEXA_VOTES, 9, Where::Desktop, "view: openVirality orderCoins 875x600 9",
         "trackPage /Payment/wexaVotes/Tab/9"},
        {M::ULMAROSK, 9, Where::Browser, "", "trackPage /Payment/ulmarosk/Tab/9"},
        {M::ULMAROSK, std::nullopt, Where::Page, "", ""},
        {M::SOCIAL_NETWORK_OFFERS, std::nullopt, Where::Page, "page: Kalvo.Virality.offers",
         "trackPage /Payment/socialNetworkOffers"},
        {M::SOCIAL_NETWORK_OFFERS, std::nullopt, Where::Desktop, "view: openVirality offers 875x600",
         "trackPage /Payment/socialNetworkOffers"},
        {M::FACEBOOK_CREDIT_CARD, 4, Where::Page, "page: fb_orderCoins 4 [object Object]", ""},
        {M::FACEBOOK_OFFERS, std::nullopt, Where::Page, "page: fb_creditsOffers null", ""},
        {M::FACEBOOK_CREDIT_CARD, 4, Where::Desktop, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + (c.bundle ? " bundle " + std::to_string(*c.bundle) : " no bundle"));
        // The cases share one page and one log, so the records are emptied before each; otherwise
        // the exact comparisons below would see the calls of earlier cases.
        page->calls.clear();
        page->navigations.clear();
        log->clear();
        page->pageAvailable = c.where == Where::Page;
        // A new bridge for each desktop case; in the other cases the pointer is null because the
        // previous round reset it.
        if (c.where == Where::Desktop) bridge = std::make_shared<RecordingFirebaseBridge>();

        // The provider is made anew for each case, so nothing one payment leaves on it reaches the
        // next. No bundle in the table becomes a null pointer here.
        controller->doPayment(provider(c.method), c.bundle ? bundle(*c.bundle) : nullptr);

        std::vector<std::string> opened;
        for (const auto& line : pageCalls()) opened.push_back("page: " + line);
        if (bridge)
            for (const auto& call : bridge->calls) {
                std::string line = "view: " + call.operation + " " + call.page;
                if (call.dimensions)
                    line += " " + std::to_string(call.dimensions->getWebWidth(2000)) + "x" +
                            std::to_string(call.dimensions->getWebHeight(2000));
                for (const auto& v : call.values) line += " " + platform::toDisplayText(v).str();
                opened.push_back(line);
            }
        for (const auto& n : page->navigations) opened.push_back("browser: " + n.url + " " + n.window);
        // All three routes are collected into one list and compared as a whole, so a payment that
        // opened twice, or by a second route as well, would fail.
        EXPECT_EQ(opened, c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
        EXPECT_EQ(log->of("trackPage"),
                  c.tracked.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.tracked});
        // A bridge left standing would turn the next browser case into a desktop one, as with the
        // second and third rows of the table.
        if (bridge) {
            bridge->tearDown(true);
            bridge.reset();
        }
    }
}

TEST_F(BillingControllerTest, APaymentLeavesFullScreenFirstAndSiteLinksOpenAgainstTheBaseAddress) {
    useBrowserOnly();
    declareFullScreen(true);
    // An SMS bundle's link is a path of the operator's site.
    auto sms = provider(M::SMS);
    // The base address ends in a slash and this path starts with one; the address expected below
    // has a single slash where they meet.
    sms->setPaymentURL(Text("/kalvo-web/payment/boku/orderCoins.do?coinsBundleId=14000"));
    controller->doPayment(sms, bundle(0));
    // Exactly one toggle: since toggling flips the state, a second one would bring full screen
    // back.
    EXPECT_EQ(log->count("toggleFullscreen"), 1u);
    EXPECT_FALSE(fullScreen->on);
    ASSERT_EQ(page->navigations.size(), 1u);
    EXPECT_EQ(page->navigations[0].url,
              "https://www.kalvo.test/kalvo-web/payment/boku/orderCoins.do?coinsBundleId=14000");

    // Anything but a web address or a path of the own site is refused.
    for (const char* refused : {"javascript:alert(1)", "//evil.test/x", "file:///etc/passwd"}) {
        // This method opens without a bundle, as the table above shows, so the address alone is
        // what stops these payments. "//evil.test/x" starts with a slash like a path of the site
        // but names another host, which is why looking at the first character isn't enough.
        auto other = provider(M::PAYMENT_WALL);
        other->setPaymentURL(Text(refused));
        controller->doPayment(other, nullptr);
    }
    // Still the one navigation of the SMS payment, so none of the three addresses was opened.
    EXPECT_EQ(page->navigations.size(), 1u);
}

TEST_F(BillingControllerTest, TermsAndWithdrawalNoticeOpenInThePageOverlayWithTheTargetEncoded) {
    addTexts("toolbar", {{"agbLink", "https://www.kalvo.test/agb?lang=de&v=2"}});
    // The same key in a second locale named after an affiliate. The page opened depends on the
    // affiliate at the time of the call.
    addTexts("toolbar", {{"agbLink", "https://partner.test/terms"}}, "tamsel");
    controller->openAGB();
    controller->openBack();
    // Changing the answer between two calls on the same controller shows that the affiliate is
    // read anew for each call and not kept from the first.
    resources->recorded().answer("affiliate", Value(Text("tamsel")));
    controller->openAGB();
    // The target travels as the value of the url parameter, so its own separators have to be
    // encoded. With a plain "&" in "?lang=de&v=2", the v=2 would become a parameter of the overlay
    // page and be lost to the target.
    EXPECT_EQ(pageCalls(), (std::vector<std::string>{
                               "client_overlay https://www.kalvo.test/kalvo-web/overlay/overlay.do?url="
                               "https%3A%2F%2Fwww.kalvo.test%2Fagb%3Flang%3Dde%26v%3D2",
                               "client_overlay https://www.kalvo.test/kalvo-web/overlay/overlay.do?url="
                               "%2F%2Fwww.kalvo.de%2Fhinweis-auf-ruecktrittsrecht-fuer-die-nutzung-in-oesterreich",
                               "client_overlay https://www.kalvo.test/kalvo-web/overlay/overlay.do?url="
                               "https%3A%2F%2Fpartner.test%2Fterms"}));
    // Outside a page there is no overlay.
    page->pageAvailable = false;
    controller->openAGB();
    controller->openBack();
    // Three calls came from the page part of the test, so an unchanged count means that neither
    // page was handed over.
    EXPECT_EQ(page->calls.size(), 3u);
}

TEST_F(BillingControllerTest, TheMethodListIsTheSocialNetworksOnItsCanvasPage) {
    facebook->recorded().answer("isFacebookCanvas", Value(true));
    // The canvas answer has to be in place first, because the list is chosen while the model is
    // being initialised.
    controller->initializeModel();
    ASSERT_EQ(proxy->paymentMethodList()->length(), 1u);
    EXPECT_EQ(proxy->firstProvider()->paymentMethod(), Text(M::FACEBOOK_CREDITS));

    facebook->recorded().answer("isFacebookCanvas", Value(false));
    // A second call on the same controller replaces the list: the first provider is now SMS and no
    // longer the credits of the social network.
    controller->initializeModel();
    EXPECT_GT(proxy->paymentMethodList()->length(), 1u);
    EXPECT_EQ(proxy->firstProvider()->paymentMethod(), Text(M::SMS)) << "the German list starts with SMS";
}

}  // namespace
}  // namespace kalvo::billing::testing
