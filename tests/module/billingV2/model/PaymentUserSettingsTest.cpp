#include <gtest/gtest.h>

#include <memory>

#include "callproxy/CallLog.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/features/FeatureHost.h"
#include "core/loader/LoaderSettings.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/profile/CommonLinkInfo.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/billingV2/model/PaymentCountryModel.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "support/client/CoreTest.h"

namespace kalvo::billing {
namespace {

// A context member that answers its interface from the test's script.
template <class I>
class Answering : public ControllerMediator, public Recording<I> {
public:
    explicit Answering(const char* name) : name_(name) {}
    Text getMediatorName() const override { return name_; }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&I::desc}; }

private:
    Text name_;
};

// The signed-on user of edition "bromvesklar" on domain 11, in Turkey by the profile cache, in a
// client of the edition "fenlo" with Facebook connected.
class ClientSettings : public testing::CoreTest {
protected:
    ClientSettings() {
        profile->setAffiliate(Text("bromvesklar"));
        profile->setCurrentCountry(Text("TR"));
        record->setProfile(profile);
        record->setCurrentDomain(11);
        record->setCommonLinkInfo(links);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(std::make_shared<UserData>(record));
        facade->createContext(Text("com.kalvo::User"), Text(), {}, {host});
        profiles->recorded().answer("getPaymentCountryVal", Value(Text("TR")));
        resources->recorded().answer("affiliate", Value(Text("fenlo")));
        facebook->recorded().answer("isFacebookConnected", Value(true));
    }
    void declareNeighbours() {
        facade->createContext(Text("com.kalvo::ProfileManager"), Text(), {}, {profiles});
        facade->createContext(Text("com.kalvo::ResourceManager"), Text(), {}, {resources});
        facade->createContext(Text("com.kalvo.facebook::FacebookController"), Text(), {}, {facebook});
    }

    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<CommonLinkInfo> links = std::make_shared<CommonLinkInfo>();
    std::shared_ptr<Answering<IProfileHost>> profiles = std::make_shared<Answering<IProfileHost>>("ProfileHost");
    std::shared_ptr<Answering<IKalvoResourceManager>> resources =
        std::make_shared<Answering<IKalvoResourceManager>>("ResourceManager");
    std::shared_ptr<Answering<IFacebookController>> facebook =
        std::make_shared<Answering<IFacebookController>>("FacebookController");
};

TEST_F(ClientSettings, ReadsTheSignedOnUserTheEditionThePlatformAndFacebook) {
    declareNeighbours();
    features::host().disableFeature("mobile");
    const auto settings = PaymentUserSettings::ofClient();
    EXPECT_EQ(settings.paymentCountry, Text("TR"));
    EXPECT_EQ(settings.profileAffiliate, Text("bromvesklar"));
    EXPECT_EQ(settings.currentCountry, Text("TR"));
    EXPECT_EQ(settings.currentDomain, 11);
    EXPECT_EQ(settings.clientEdition, Text("fenlo"));
    EXPECT_TRUE(settings.facebookConnected);
    EXPECT_FALSE(settings.mobile);
    EXPECT_FALSE(settings.iphone);
    EXPECT_EQ(settings.commonLinks, links);
    // The fenlo edition's own list, whatever the profile's edition and Facebook say.
    EXPECT_EQ(PaymentCountryModel(settings).paymentMethodsForUser(),
              (std::vector<std::string_view>{PaymentMethods::FENLO, PaymentMethods::PAYMENT_WALL,
                                             PaymentMethods::FENLO_MOBILE, PaymentMethods::PAYSAFE,
                                             PaymentMethods::SPONSOR_PAY_FREE_COINS}));
}

TEST_F(ClientSettings, MobileDevicesAreToldApartByTheirSystem) {
    declareNeighbours();
    features::host().enableFeature("mobile");
    for (const char* system : {"iPhone OS 17.2", "Android 14", "Linux"}) {
        LoaderSettings::get().operatingSystem = system;
        const auto settings = PaymentUserSettings::ofClient();
        EXPECT_TRUE(settings.mobile) << system;
        EXPECT_EQ(settings.iphone, std::string_view(system).starts_with("iPhone")) << system;
    }
}

TEST_F(ClientSettings, WithoutTheNeighboursThePaymentCountryFallsBackToTheUs) {
    features::host().disableFeature("mobile");
    const auto settings = PaymentUserSettings::ofClient();
    EXPECT_EQ(settings.paymentCountry, Text("US"));
    EXPECT_FALSE(settings.facebookConnected);
    EXPECT_EQ(settings.currentDomain, 11);
    EXPECT_EQ(PaymentCountryModel(settings).paymentMethodsForUser().front(), PaymentMethods::BROM_VESKLAR);
}

}  // namespace
}  // namespace kalvo::billing
