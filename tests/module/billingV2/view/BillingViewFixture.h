#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/Shared.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/billingV2/BillingFixture.h"
#include "module/billingV2/event/PaymentEvent.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/model/PaymentRecords.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/CoreTest.h"
#include "support/ui/UITestStage.h"

namespace kalvo::billing::testing {

// Prices as "separator|currency|hundredths" (with "|noComma" when asked), so a sticker shows
// what it asked the converter for.
class RecordingConverter : public ControllerMediator, public IConverterUtil::Unbuilt {
public:
    Text getMediatorName() const override { return Text("ConverterUtil"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IConverterUtil::desc}; }
    void initialize() override {}
    void dispose() override {}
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

// A stage with the layout and style managers, the client facade, the signed-on user (current
// country DE, not paying, profile 4711), the price converter and the texts of the bundles
// "billing" and "toolbar".
class BillingViewTest : public ::testing::Test {
protected:
    static constexpr int32_t kOwnId = 4711;

    BillingViewTest() {
        repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
        facade = std::make_unique<KalvoFacade>(std::make_shared<kalvo::testing::MapParameters>(), Value(), 0);
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        profile->setCurrentCountry(Text("DE"));
        record->setProfile(profile);
        record->setProfileId(kOwnId);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(std::make_shared<UserData>(record));
        facade->createContext(Text("com.kalvo::User"), Text(), {}, {host});
        facade->createContext(Text("com.kalvo.utils::ConverterUtil"), Text(), {},
                              {std::make_shared<RecordingConverter>()});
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
    ~BillingViewTest() override {
        MobileBillingProvider::install(nullptr);
        facade.reset();
        repository.reset();
    }

    static void addTexts(const char* bundleName, const std::map<std::string, std::string>& texts) {
        auto b = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text(bundleName));
        for (const auto& [key, text] : texts) b->set(Text(key), Value(Text(text)));
        platform::ResourceManager::getInstance().addResourceBundle(b);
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

    kalvo::testing::UITestStage ui{900, 640};
    std::unique_ptr<ProxyRepository> repository;
    std::unique_ptr<KalvoFacade> facade;
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
};

}  // namespace kalvo::billing::testing
