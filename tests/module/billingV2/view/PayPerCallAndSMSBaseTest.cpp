/*
 * Checks the helpers a payment page uses to name, order and choose countries, and the button that
 * shows the chosen one. The name tests call static functions on tables of cases. The tests built
 * on BillingViewTest take their profile, host and stage from that fixture: they write the profile
 * or the resources first, then ask for the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "module/billingV2/view/BillingViewFixture.h"
#include "module/billingV2/view/CountryChooserButton.h"
#include "module/billingV2/view/PayPerCallAndSMSBase.h"
#include "platform/display/MouseEvent.h"
#include "support/ui/Named.h"

using kalvo::testing::named;

namespace kalvo::billing::testing {
namespace {

using Base = PayPerCallAndSMSBase;

TEST(CountryNames, DiacriticsFoldToPlainLowerCaseVowels) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Vowels with an acute, a grave or two dots lose the mark, while ß, ñ, ç and å keep their form
    // and are only lowered: "Curaçao Åland" gives "curaçao åland".
    for (const Case& c :
         {Case{"Österreich", "osterreich"}, Case{"ÄÉÍÓÚàèìòù", "aeiouaeiou"}, Case{"Großbritannien", "großbritannien"},
          Case{"España", "españa"}, Case{"Curaçao Åland", "curaçao åland"}, Case{"Türkei", "turkei"}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Base::replaceDiacritics(Text(c.in)).str(), c.out);
    }
}

TEST(CountryNames, SortFoldsBeforeComparing) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Both names are folded first: Ägypten compares as "agypten", whose g comes before the l of
    // "albanien". Since ñ isn't folded to n, "Ñandú" sorts even after "Zypern".
    for (const Case& c :
         {Case{"Ägypten", "Albanien", -1}, Case{"Österreich", "Pakistan", -1}, Case{"Pakistan", "Österreich", 1},
          Case{"Ägypten", "agypten", 0}, Case{"Zypern", "Ñandú", -1}}) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(Base::sortText(Text(c.a), Text(c.b)), c.order);
    }
}

class PaymentCountryTest : public BillingViewTest {};

TEST_F(PaymentCountryTest, TheUsersCountryFallsBackToHomeThenUS) {
    struct Case {
        const char* current;
        const char* home;
        const char* expected;
    };
    // An empty code and "UNKNOWN" both count as no country, so the last two cases end at "US".
    for (const Case& c : {Case{"DE", "FR", "DE"}, Case{"UNKNOWN", "FR", "FR"}, Case{"", "AT", "AT"},
                          Case{"UNKNOWN", "UNKNOWN", "US"}, Case{"", "", "US"}}) {
        SCOPED_TRACE(std::string(c.current) + "/" + c.home);
        profile->setCurrentCountry(Text(c.current));
        profile->setCountry(Text(c.home));
        EXPECT_EQ(Base::getUserCountry(host->authUser()).str(), c.expected);
    }
}

TEST_F(PaymentCountryTest, TheChooserShowsTheFlagOfItsCountryAndItsOpenList) {
    auto flag = std::make_shared<Object>();
    auto bundle = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("LibAssets_flags"));
    // The flag is found under "flag_" plus the country code, and the bundle is registered before
    // the chooser asks for it.
    bundle->set(Text("flag_AT"), Value(flag));
    platform::ResourceManager::getInstance().addResourceBundle(bundle);
    auto chooser = std::make_shared<CountryChooserButton>();
    int clicks = 0;
    auto heard = chooser->addEventListener(Text(platform::MouseEvent::CLICK), [&clicks](Event&) { ++clicks; });
    ui.add(chooser);
    chooser->setCountryCode(Text("AT"));
    chooser->setIsOpen(true);
    ui.runFrames(1);
    EXPECT_EQ(named<LazyImage>(*chooser, "flagImage")->source().asPtr<Object>(), flag.get());
    EXPECT_TRUE(named<uikit::Button>(*chooser, "flagButton")->selected());
    // A click on the flag reaches the button below it.
    const auto at = named<LazyImage>(*chooser, "flagImage")->localToGlobal({8, 8});
    ui.click(at.x, at.y);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace kalvo::billing::testing
