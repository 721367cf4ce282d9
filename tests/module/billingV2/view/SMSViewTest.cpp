/*
 * Shows the SMS payment page on a stage and follows it from choosing a country to paying. The page
 * lists its countries even without bundles; the bundles are looked up by country code and may
 * arrive later. A bundle with a link sends a payment event and shows the reopen hint for a while,
 * one without a link opens the details of what to send where, and a country without bundles pays
 * nothing. Many steps are clicks at stage positions, so a part must be laid out by a frame before
 * it can be hit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "domain/content/DictionaryCollection.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/view/BillingViewFixture.h"
#include "module/billingV2/view/SMSView.h"
#include "platform/display/Sprite.h"
#include "platform/render/PngCodec.h"
#include "platform/ui/containers/ClassInfoFor.h"
#include "platform/value/ClassObject.h"
#include "support/client/RecordingMember.h"
#include "support/render/RenderSupport.h"
#include "support/ui/Named.h"

using kalvo::testing::named;

namespace kalvo::billing::testing {
namespace {

// A flag picture of one colour, 26 x 18.
template <uint32_t Colour>
class SolidFlag : public platform::Sprite {
public:
    static constexpr uint32_t COLOUR = Colour;
    SolidFlag() {
        graphics().beginFill(Colour);
        graphics().drawRect(0, 0, 26, 18);
        graphics().endFill();
    }
    // Each colour gets its own class description, built on first use. The name tells only 0xD02020
    // from the rest, so a third colour would also be called "test.flags::Blue"; the drawing test
    // finds flags by the "test.flags" part.
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(platform::componentClassInit<SolidFlag>(
            Colour == 0xD02020 ? "test.flags::Red" : "test.flags::Blue", platform::Sprite::classInfoStatic()));
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};
using RedFlag = SolidFlag<0xD02020>;
using BlueFlag = SolidFlag<0x2040C0>;

// The SMS keys of a few countries: Denmark and Austria pay on a provider page, Switzerland and
// Poland by short number, Poland's second bundle with a row of its own, France with "pour".
class SMSViewTest : public BillingViewTest {
protected:
    SMSViewTest() {
        // Each bundle is set whole: the texts of the page beside those of the window.
        addTexts("billing", {{"continue", "Continue"},
                             {"bestDeal", "Best deal"},
                             {"billing_openedLink", "The payment page opened. Not there?"},
                             {"openAgain", "Open again"},
                             {"countrySelect", "Choose a country:"},
                             {"back", "Back"},
                             {"sendTo", "to {0}"},
                             {"DK_smsRow", "<u>{0}</u> for <u>{1}</u> per text message"},
                             {"CH_smsRow", "<u>{0}</u> für <u>{1}</u> pro SMS"},
                             {"CH_sendForCoins_1", "60"},
                             {"CH_sendForCoins_price_1", "CHF 3.00"},
                             {"CH_sendToNumber_1", "911"},
                             {"PL_smsRow", "<u>{0}</u> za <u>{1}</u>"},
                             {"PL_smsRow_2", "{0} special {1}"},
                             {"PL_sendForCoins_2", "80"},
                             {"PL_sendForCoins_price_2", "9 PLN"},
                             {"FR_smsRow", "<u>{0}</u> pour <u>{1}</u> par SMS"},
                             {"FR_sendForCoins_1", "40"},
                             {"FR_sendForCoins_price_1", "3,00 €"},
                             {"OTHER_smsRow", "This payment method is not available in your country."}});
        // A country is named by "Country" plus its code. There are more countries here than with
        // bundles, because the page lists its own countries and sorts them by these names.
        std::map<std::string, std::string> names = {
            {"CountryOTHER", "Other"},       {"CountryAT", "Österreich"},  {"CountryAR", "Argentinien"},
            {"CountryBE", "Belgien"},        {"CountryBR", "Brasilien"},   {"CountryCA", "Kanada"},
            {"CountryCH", "Schweiz"},        {"CountryDE", "Deutschland"}, {"CountryDK", "Dänemark"},
            {"CountryES", "Spanien"},        {"CountryFR", "Frankreich"},  {"CountryGB", "Großbritannien"},
            {"CountryGR", "Griechenland"},   {"CountryID", "Indonesien"},  {"CountryIT", "Italien"},
            {"CountryNO", "Norwegen"},       {"CountryPL", "Polen"},       {"CountrySE", "Schweden"},
            {"CountryTR", "Türkei"},         {"CountryTH", "Thailand"},    {"CountryMY", "Malaysia"},
            {"CountryMX", "Mexiko"},         {"CountryHR", "Kroatien"},    {"billing_send", "Send"},
            {"billing_smsPrefix", "KV "},    {"currencySeperator", ","},   {"amountText_coins", "Coins"},
            {"amountText_coins_one", "Coin"}};
        addTexts("toolbar", names);
        // The page learns its edition from this recording resource manager, so it has to be in
        // place before a page is shown.
        client.context(contexts::ResourceManager, resources);
    }

    // An empty link makes a bundle that is paid by short number. The number picks the texts:
    // bundle 2 of Poland takes "PL_sendForCoins_2" and "PL_sendForCoins_price_2", so its row shows
    // "9 PLN" and not the price of 800 set here.
    static std::shared_ptr<CoinsBundleSMS> sms(int32_t number, int32_t coins, const char* link, bool other = false) {
        auto b = std::make_shared<CoinsBundleSMS>(CoinsBundleAbstract());
        b->bundleNumber = number;
        b->setCoins(coins);
        b->setPrice(coins * 10);
        b->linkToOpen = Text(link);
        b->isOtherCountry = other;
        return b;
    }
    // Builds what the page takes as its bundles: one entry per country, keyed by its countryCode.
    // A country with an empty vector still gets an entry, which isn't the same as leaving it out.
    static std::shared_ptr<DictionaryCollection> keyed(
        const std::vector<std::pair<const char*, std::vector<std::shared_ptr<CoinsBundleSMS>>>>& countries) {
        auto all = std::make_shared<DictionaryCollection>(Text("countryCode"));
        for (const auto& [code, bundles] : countries) {
            auto country = std::make_shared<CountryBundles>(Text(code));
            for (const auto& b : bundles) country->bundles->addItem(Value(b));
            all->addItem(Value(country));
        }
        return all;
    }
    // Makes new bundles on each call, so pages shown in a loop don't share any. The bundle under
    // "OTHER" has a link and is marked as another country's, and the page shows it in a state of
    // its own.
    std::shared_ptr<DictionaryCollection> standardBundles() {
        return keyed(
            {{"DK", {sms(1, 100, "/kalvo-web/payment/boku/orderCoins.do?coinsBundleId=14000"), sms(2, 300, "/dk2")}},
             {"AT", {sms(1, 50, "/at1")}},
             {"CH", {sms(1, 60, "")}},
             {"PL", {sms(1, 40, ""), sms(2, 80, "")}},
             {"FR", {sms(1, 40, "")}},
             {"OTHER", {sms(1, 10, "/other", true)}}});
    }
    // Without an argument the page is shown with no bundles at all, so its country list and
    // preselection can be checked alone.
    std::shared_ptr<SMSView> showPage(std::shared_ptr<ArrayCollection> bundles = nullptr) {
        auto page = std::make_shared<SMSView>();
        page->setHost(host);
        page->setWidth(600);
        page->setHeight(400);
        if (bundles) page->setBundleCollectionSMS(std::move(bundles));
        ui.add(page);
        ui.runFrames(2);
        return page;
    }
    // Sets the country on the page without a click. A code the page doesn't offer changes nothing
    // and raises no failure.
    void select(SMSView& page, const char* code) {
        for (const auto& c : page.countries())
            if (c->countryCode == code) page.setSelectedCountry(c);
        ui.runFrames(2);
    }
    // The click goes to a position on the stage, 6 pixels in from the object's origin on both
    // axes, and so reaches whatever lies there. The object has to be laid out and uncovered.
    void click(const DisplayObject& object) {
        const auto at = object.localToGlobal({6, 6});
        ui.click(at.x, at.y);
    }

    // Built after the base class, whose client gives the log, and before the constructor's body,
    // which registers it.
    std::shared_ptr<kalvo::testing::RecordingMember<IKalvoResourceManager>> resources =
        std::make_shared<kalvo::testing::RecordingMember<IKalvoResourceManager>>("ResourceManager", client.log());
};

TEST_F(SMSViewTest, TheCountryListIsSortedWithOtherLastAndPreselectsThePaymentCountry) {
    struct Case {
        const char* current;
        const char* home;
        const char* edition;
        const char* selected;
        bool turkeyOffered;
    };
    // The "fenlo" edition offers no Turkey, so a user from there ends at "OTHER", as does one from
    // the US, which the list doesn't hold.
    for (const Case& c : {Case{"UNKNOWN", "AT", "", "AT", true}, Case{"TR", "", "fenlo", "OTHER", false},
                          Case{"US", "", "", "OTHER", true}, Case{"DK", "", "", "DK", true}}) {
        SCOPED_TRACE(std::string(c.current) + "/" + c.home + "/" + c.edition);
        profile->setCurrentCountry(Text(c.current));
        profile->setCountry(Text(c.home));
        resources->recorded().answer("affiliate", Value(Text(c.edition)));
        auto page = showPage();
        ASSERT_TRUE(page->selectedCountry());
        EXPECT_EQ(page->selectedCountry()->countryCode.str(), c.selected);
        EXPECT_EQ(named<CountryChooserButton>(*page, "flagButton")->countryCode().str(), c.selected);
        std::vector<std::string> names;
        bool turkey = false;
        for (const auto& country : page->countries()) {
            names.push_back(country->countryName.str());
            turkey = turkey || country->countryCode == "TR";
        }
        EXPECT_EQ(turkey, c.turkeyOffered);
        EXPECT_EQ(names.back(), "Other");
        // The loop stops before the last name. "Other" would sort between Österreich and Polen, so
        // it's last by rule and not by name. A result below 0 also rules out a name listed twice.
        for (std::size_t i = 1; i + 1 < names.size(); ++i)
            EXPECT_LT(SMSView::sortText(Text(names[i - 1]), Text(names[i])), 0) << names[i - 1] << " / " << names[i];
        // Österreich sorts as "osterreich": after Norwegen, before Polen.
        const auto at = std::find(names.begin(), names.end(), "Österreich");
        ASSERT_NE(at, names.end());
        EXPECT_EQ(*(at - 1), "Norwegen");
        EXPECT_EQ(*(at + 1), "Polen");
        EXPECT_EQ(named<CountryTile>(*page, "countryTile")->buttons().size(), names.size());
        ui.stage().removeChild(page);
    }
}

TEST_F(SMSViewTest, ALinkedBundleAsksToOpenItsLinkWithAFreshSMSProvider) {
    profile->setCurrentCountry(Text("DK"));
    auto page = showPage(standardBundles());
    HeardPayments payments(*page, PaymentEvent::DO_PAYMENT);
    ASSERT_TRUE(page->selectedBundle());
    EXPECT_EQ(page->selectedBundle()->bundleNumber, 2) << "the teasers preselect the second of the list";
    page->setSelectedBundle(page->bundleCollection()->getItemAt(0).as<CoinsBundleSMS>());
    click(*page->continueButton());
    ASSERT_EQ(payments.events.size(), 1u);
    const auto& provider = payments.events[0]->paymentProvider();
    EXPECT_EQ(provider->paymentMethod().str(), PaymentMethods::SMS);
    EXPECT_EQ(provider->paymentURL().str(), "/kalvo-web/payment/boku/orderCoins.do?coinsBundleId=14000");
    EXPECT_EQ(payments.events[0]->coinsBundle(), page->selectedBundle());
    EXPECT_TRUE(payments.events[0]->bubbles());
    EXPECT_EQ(page->currentState().str(), SMSView::REOPEN_STATE);

    // The hint pays again with another fresh provider; the window's reset ends it at once.
    ui.runFrames(1);
    click(*named<ReopenHintCanvas>(*page, "reopenHint")->payPalOpenAgainButton());
    ASSERT_EQ(payments.events.size(), 2u);
    EXPECT_NE(payments.events[1]->paymentProvider(), provider);
    // The reset has to cancel the timer as well as the state, or the old timer could cut short the
    // hint of a later payment.
    page->resetState();
    EXPECT_EQ(page->currentState().str(), "");
    EXPECT_FALSE(page->reopenTimerPending());
    click(*page->continueButton());
    ui.loop().advance(SMSView::REOPEN_HINT_MS);
    EXPECT_EQ(page->currentState().str(), "");
}

TEST_F(SMSViewTest, AShortNumberBundleShowsWhatToSendWhere) {
    struct Case {
        const char* country;
        int bundle;  // index in the country's list
        const char* priceRow;
        const char* french;  // null: the SMS+ marks are hidden
    };
    // {0} is the coins text with the word "Coins", {1} the price text. Poland's second bundle uses
    // "PL_smsRow_2" in place of "PL_smsRow". In the French case the part of the row after "pour",
    // the price and "par SMS", is shown a second time in a text of its own.
    for (const Case& c : {Case{"CH", 0, "<u>60 Coins</u> für <u>CHF 3.00</u> pro SMS", nullptr},
                          Case{"PL", 1, "80 Coins special 9 PLN", nullptr},
                          Case{"FR", 0, "<u>40 Coins</u> pour <u>3,00 €</u> par SMS", "<u>3,00 €</u> par SMS"}}) {
        SCOPED_TRACE(c.country);
        auto page = showPage(standardBundles());
        select(*page, c.country);
        page->setSelectedBundle(page->bundleCollection()->getItemAt(c.bundle).as<CoinsBundleSMS>());
        // These bundles have no link, so the button opens the details and not a payment page.
        click(*page->continueButton());
        ui.runFrames(2);
        EXPECT_EQ(page->currentState().str(), SMSView::DETAIL_STATE);
        const auto& box = *named<SMSDetailBox>(*page, "detailBox");
        EXPECT_TRUE(box.visible());
        EXPECT_EQ(box.priceLabel()->htmlText().str(), c.priceRow);
        EXPECT_EQ(named<PatchedText>(box, "frenchSMSPlusText")->visible(), c.french != nullptr);
        EXPECT_EQ(named<LazyImage>(box, "smsplusLogo")->visible(), c.french != nullptr);
        // A null expectation must not reach the comparison, which would read it as a string.
        if (c.french) {
            EXPECT_EQ(named<PatchedText>(box, "frenchSMSPlusText")->htmlText().str(), c.french);
        }
        click(*page->backButton());
        EXPECT_EQ(page->currentState().str(), "");
        ui.stage().removeChild(page);
    }
}

TEST_F(SMSViewTest, TheSendTextShowsPrefixProfileIdAndNumberLarge) {
    auto page = showPage(standardBundles());
    select(*page, "CH");
    // The text is set directly, without opening the details. "KV " is the prefix from the toolbar
    // texts, 4711 the profile's id, and 911 comes from "CH_sendToNumber_1" through the bundle's
    // number 1.
    named<SMSDetailBox>(*page, "detailBox")
        ->setSMSText(Text("CH"), *page->bundleCollection()->getItemAt(0).as<CoinsBundleSMS>());
    EXPECT_EQ(named<PatchedText>(*page, "detailBox/sendToLabel")->htmlText().str(),
              "Send <font size='24' color='#0068CF'>KV 4711</font> to <font size='24'>911</font>");
}

TEST_F(SMSViewTest, BundlesArrivingLaterFillTheSelectedCountryAndOtherShowsItsState) {
    profile->setCurrentCountry(Text("AT"));
    // Austria is selected from the profile though no bundles exist yet, which is why there's a
    // country to fill when they arrive.
    auto page = showPage();
    EXPECT_FALSE(page->bundleCollection());
    page->setBundleCollectionSMS(standardBundles());
    ui.runFrames(2);
    ASSERT_TRUE(page->bundleCollection());
    EXPECT_EQ(page->teaserView()->bundleCollection(), page->bundleCollection());
    EXPECT_EQ(page->selectedBundle()->bundleNumber, 1);

    // For the other countries the resting state is MO_PAY_STATE. Their bundle has a link, so the
    // button starts the reopen hint, and when the timer ends the page returns to that state and
    // not to the empty one.
    select(*page, "OTHER");
    EXPECT_TRUE(page->selectedBundle()->isOtherCountry);
    EXPECT_EQ(page->currentState().str(), SMSView::MO_PAY_STATE);
    click(*page->continueButton());
    EXPECT_EQ(page->currentState().str(), SMSView::REOPEN_STATE);
    ui.loop().advance(SMSView::REOPEN_HINT_MS);
    EXPECT_EQ(page->currentState().str(), SMSView::MO_PAY_STATE);

    // Another method's bundles hold no country: the hidden page shows none.
    page->setBundleCollectionSMS(listOf({bundle(1, 100, 200)}));
    EXPECT_FALSE(page->bundleCollection());
}

TEST_F(SMSViewTest, TheFlagButtonOpensTheTileAndAClickedCountryIsSelected) {
    auto page = showPage(standardBundles());
    // The path leads to the button inside the chooser, which has the same name as the chooser
    // itself.
    click(*named<uikit::Button>(*page, "flagButton/flagButton"));
    EXPECT_TRUE(named<platform::Canvas>(*page, "countriesCanvas")->visible());
    EXPECT_TRUE(named<CountryChooserButton>(*page, "flagButton")->isOpen());
    // The tile has only just opened, so its buttons get frames to settle before one is clicked.
    ui.runFrames(2);
    std::shared_ptr<SMSCountryListButton> switzerland;
    for (const auto& b : named<CountryTile>(*page, "countryTile")->buttons())
        if (b->countryData()->countryCode == "CH") switzerland = b;
    ASSERT_TRUE(switzerland);
    click(*switzerland);
    EXPECT_EQ(page->selectedCountry()->countryCode.str(), "CH");
    EXPECT_FALSE(named<platform::Canvas>(*page, "countriesCanvas")->visible());
    EXPECT_FALSE(named<CountryChooserButton>(*page, "flagButton")->isOpen());

    // Leaving the screen closes an open tile.
    click(*named<uikit::Button>(*page, "flagButton/flagButton"));
    EXPECT_TRUE(named<platform::Canvas>(*page, "countriesCanvas")->visible());
    ui.stage().removeChild(page);
    EXPECT_FALSE(named<platform::Canvas>(*page, "countriesCanvas")->visible());
}

TEST_F(SMSViewTest, ACountryWithoutBundlesForgetsThePreviousCountrysBundleAndSaysSMSIsNotAvailable) {
    // "OTHER" without bundles, as the shipped texts give it, and Sweden without keys at all.
    for (const char* empty : {"OTHER", "SE"}) {
        SCOPED_TRACE(empty);
        profile->setCurrentCountry(Text("DK"));
        auto page = showPage(keyed({{"DK", {sms(1, 100, "/dk1"), sms(2, 300, "/dk2")}}, {"OTHER", {}}}));
        HeardPayments payments(*page, PaymentEvent::DO_PAYMENT);
        ASSERT_TRUE(page->selectedBundle()) << "Denmark's teasers preselect a bundle";
        // Chooses as a user does, by opening the tile and clicking a button, so the page's own
        // handling of the click is part of the path.
        auto choose = [&](const char* code) {
            click(*named<uikit::Button>(*page, "flagButton/flagButton"));
            ui.runFrames(2);
            for (const auto& b : named<CountryTile>(*page, "countryTile")->buttons())
                if (b->countryData()->countryCode == code) click(*b);
            ui.runFrames(2);
        };
        choose(empty);
        ASSERT_EQ(page->selectedCountry()->countryCode.str(), empty);
        // If Denmark's bundle stayed selected, the button below would pay "/dk2" for a country
        // that has none.
        EXPECT_FALSE(page->selectedBundle());
        EXPECT_EQ(page->currentState().str(), SMSView::MO_PAY_STATE);
        EXPECT_TRUE(named<platform::Canvas>(*page, "detailBoxMoPAy")->visible());
        click(*page->continueButton());
        EXPECT_TRUE(payments.events.empty()) << "nothing is paid for a country without bundles";

        // Back in Denmark its own bundle is chosen and paid.
        choose("DK");
        // With 300 coins "/dk2" is the second bundle, so the teasers choose it again on the way
        // back.
        ASSERT_TRUE(page->selectedBundle());
        EXPECT_EQ(page->currentState().str(), "");
        click(*page->continueButton());
        ASSERT_EQ(payments.events.size(), 1u);
        EXPECT_EQ(payments.events[0]->paymentProvider()->paymentURL().str(), "/dk2");
        ui.stage().removeChild(page);
    }
}

TEST_F(SMSViewTest, TheDrawnTileShowsEachFlagOnItsButtonAndTheNumberRowShowsInTheDetails) {
    auto flags = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("LibAssets_flags"));
    // Flags are registered as classes because one is drawn in two places, on the tile and on the
    // chooser, and a display object has a single parent.
    flags->set(Text("flag_AT"), Value(std::make_shared<platform::ClassObject>(RedFlag::classInfoStatic())));
    flags->set(Text("flag_CH"), Value(std::make_shared<platform::ClassObject>(BlueFlag::classInfoStatic())));
    platform::ResourceManager::getInstance().addResourceBundle(flags);
    profile->setCurrentCountry(Text("AT"));
    auto page = showPage(standardBundles());
    click(*named<uikit::Button>(*page, "flagButton/flagButton"));
    ui.runFrames(3);
    auto shot = ui.render();
    platform::testing::keepScreenshot(*shot, "sms-country-tile");
    // Captures shot by reference, so after the second render it reads the new picture. The point
    // is given in the part's own coordinates, and the mask drops the alpha byte.
    auto colourAt = [&](const DisplayObject& part, double x, double y) {
        const auto at = part.localToGlobal({x, y});
        return shot->getPixel(static_cast<int>(at.x), static_cast<int>(at.y)) & 0xFFFFFF;
    };
    for (const auto& button : named<CountryTile>(*page, "countryTile")->buttons()) {
        const Text& code = button->countryData()->countryCode;
        if (code != "AT" && code != "CH") continue;
        SCOPED_TRACE(code.str());
        ASSERT_TRUE(button->visible());
        // The flag is the button's first picture child, at the left.
        DisplayObject* flag = nullptr;
        // A button may hold other sprites, so the flag is known by its class name.
        for (int i = 0; i < button->numChildren(); ++i)
            if (dynamic_cast<platform::Sprite*>(button->getChildAt(i).get()) &&
                button->getChildAt(i)->classInfo().qualifiedName().find("test.flags") != std::string_view::npos)
                flag = button->getChildAt(i).get();
        ASSERT_TRUE(flag);
        // 13, 9 is the middle of the 26 x 18 flag, so a small shift from rounding still lands on
        // it.
        EXPECT_EQ(colourAt(*flag, 13, 9), code == "AT" ? RedFlag::COLOUR : BlueFlag::COLOUR);
    }

    // Switzerland's short number, chosen on the tile: the details show the number row.
    for (const auto& button : named<CountryTile>(*page, "countryTile")->buttons())
        if (button->countryData()->countryCode == "CH") click(*button);
    ui.runFrames(2);
    ASSERT_EQ(page->selectedCountry()->countryCode.str(), "CH");
    click(*page->continueButton());
    ui.runFrames(3);
    shot = ui.render();
    platform::testing::keepScreenshot(*shot, "sms-detail");
    EXPECT_EQ(colourAt(*named<LazyImage>(*page, "flagButton/flagImage"), 13, 9), BlueFlag::COLOUR)
        << "the chooser shows the choice";
    const auto& label = *named<PatchedText>(*page, "detailBox/sendToLabel");
    // With no width the search below would run zero times and tell nothing about the colour.
    ASSERT_GT(label.width(), 0);
    // Somewhere on the send row the number's blue shows.
    bool blue = false;
    // Goes column by column and stops at the first exact match. Blended pixels at the edges of
    // letters don't count, so the text needs one pixel of the full 0x0068CF, the colour set in its
    // font tag.
    for (int x = 0; x < static_cast<int>(label.width()) && !blue; ++x)
        for (int y = 0; y < static_cast<int>(label.height()) && !blue; ++y) blue = colourAt(label, x, y) == 0x0068CF;
    EXPECT_TRUE(blue);
}

}  // namespace
}  // namespace kalvo::billing::testing
