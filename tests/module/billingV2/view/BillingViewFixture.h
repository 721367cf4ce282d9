#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "domain/Shared.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/billingV2/BillingFixture.h"
#include "module/billingV2/events/PaymentEvent.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/model/PaymentRecords.h"
#include "module/billingV2/view/IBillingViewHost.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/context/Contexts.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingMember.h"

namespace kalvo::billing::testing {

// Prices as "separator|currency|hundredths" (with "|noComma" when asked), so a sticker shows
// what it asked the converter for.
class RecordingConverter : public kalvo::testing::RecordingMember<IConverterUtil> {
public:
    explicit RecordingConverter(std::shared_ptr<CallLog> log) : RecordingMember("ConverterUtil", std::move(log)) {}
    Text getFormatedPrice(Text separator, Text currency, int32_t price, bool noComma) override {
        return Text(separator.str() + "|" + currency.str() + "|" + std::to_string(price) + (noComma ? "|noComma" : ""));
    }
};

// Collects the PaymentEvents of one type that a component fires, as they come.
struct HeardPayments {
    HeardPayments(platform::EventDispatcher& source, const char* type) {
        subscription = source.addEventListener(Text(type), [this](Event& e) {
            if (auto* payment = dynamic_cast<PaymentEvent*>(&e))
                events.push_back(std::static_pointer_cast<PaymentEvent>(payment->clone()));
        });
    }
    HeardPayments(const HeardPayments&) = delete;
    HeardPayments& operator=(const HeardPayments&) = delete;

    std::vector<std::shared_ptr<PaymentEvent>> events;
    Subscription subscription;
};

// What the billing mediator answers the window and its pages, from the client's contexts as it
// reads them: the signed-on user and the edition.
class ContextsBillingHost : public IBillingViewHost {
public:
    std::shared_ptr<IUserData> authUser() const override {
        auto users = Contexts::available(contexts::User);
        return users ? users->as<IUserHost>().authUser() : nullptr;
    }
    Text affiliate() const override {
        auto resources = Contexts::available(contexts::ResourceManager);
        return resources ? resources->as<IKalvoResourceManager>().affiliate() : Text();
    }
};

// A client on a stage with the layout and style managers, the signed-on user (current
// country DE, not paying, profile 4711), the price converter and the texts of the bundles
// "billing" and "toolbar".
class BillingViewTest : public ::testing::Test {
protected:
    static constexpr int32_t kOwnId = 4711;

    BillingViewTest() {
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        profile->setCurrentCountry(Text("DE"));
        record->setProfile(profile);
        record->setProfileId(kOwnId);
        client.user(std::make_shared<UserData>(record))
            .context(contexts::ConverterUtil, std::make_shared<RecordingConverter>(client.log()));
        addTexts("billing", {{"bundleSelectDescription", "Choose your coin bundle:"},
                             {"bestDeal", "Best deal"},
                             {"continue", "Continue"},
                             {"billing_openedLink", "The payment page opened. Not there?"},
                             {"billing_openedLink_notClosing", "The offer page opened. Closed too early?"},
                             {"openAgain", "Open again"},
                             {"mobileError", "Sorry, an error occurred. Please try again later."},
                             {"securePayment",
                              "Secure payment. <a href='event:agb'>Terms</a> <a href='event:back'>Withdrawal</a>"}});
        addTexts("toolbar", {{"currencySeperator", ","},
                             {"moreOptions", "More options"},
                             {"amountText_coins", "Coins"},
                             {"amountText_coins_one", "Coin"}});
    }
    ~BillingViewTest() override { MobileBillingProvider::install(nullptr); }

    void addTexts(const char* bundleName, const std::map<std::string, std::string>& texts) {
        client.texts(bundleName, texts);
    }

    static std::shared_ptr<CoinsBundleAbstract> bundle(int32_t id, int32_t coins, int32_t price,
                                                       const char* currency = "EUR") {
        auto b = std::make_shared<CoinsBundleAbstract>();
        b->setId(id);
        b->setCoins(coins);
        b->setPrice(price);
        b->setCurrencyCode(Text(currency));
        return b;
    }
    // An SMS bundle whose price is the digits of its price text, as the locale gives them.
    static std::shared_ptr<CoinsBundleSMS> smsBundle(int32_t coins, const char* priceText, const char* hint = "") {
        auto b = std::make_shared<CoinsBundleSMS>(CoinsBundleAbstract());
        b->setCoins(coins);
        std::string digits;
        for (const char c : std::string(priceText))
            if (c >= '0' && c <= '9') digits += c;
        b->setPrice(std::stoi(digits));
        b->smsPrice = Text(priceText);
        b->teaserHint = Text(hint);
        return b;
    }
    static std::shared_ptr<ArrayCollection> listOf(const std::vector<std::shared_ptr<Object>>& items) {
        ValueList values;
        for (const auto& item : items) values.push_back(Value(item));
        return std::make_shared<ArrayCollection>(std::move(values));
    }
    static std::vector<int32_t> coinsOf(const ArrayCollection& list) {
        std::vector<int32_t> out;
        for (const auto& item : list.items())
            out.push_back(item.asPtr<CoinsBundleAbstract>() ? item.asPtr<CoinsBundleAbstract>()->coins() : -1);
        return out;
    }

    kalvo::testing::ClientUnderTest client{kalvo::testing::ClientUnderTest::OnStage{900, 640}};
    kalvo::testing::UITestStage& ui = client.ui();
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    // What the window and the pages are given by their mediator.
    std::shared_ptr<ContextsBillingHost> host = std::make_shared<ContextsBillingHost>();
};

}  // namespace kalvo::billing::testing
