/*
 * Checks how PaymentUserSettings::ofClient gathers its values from the running client and how
 * PaymentCountryModel then picks the payment methods. The fixture prepares a signed-on user and
 * three recorded neighbours, but registers the neighbours only when a test asks for it. Feature
 * flags and loader settings lie outside the fixture, so each test sets the ones it depends on
 * before it calls ofClient.
 */
#include <gtest/gtest.h>

#include <memory>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/features/FeatureHost.h"
#include "core/loader/LoaderSettings.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "domain/profile/CommonLinkInfo.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/billingV2/model/PaymentCountryModel.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingMember.h"

namespace kalvo::billing {
namespace {

using testing::ClientUnderTest;
using testing::RecordingMember;

// The signed-on user of edition "bromvesklar" on domain 11, in Turkey by the profile cache, in a
// client of the edition "fenlo" with Facebook connected.
class ClientSettings : public ::testing::Test {
protected:
    ClientSettings() {
        // The profile's edition differs on purpose from the "fenlo" that the resource manager
        // answers, so a test can tell which of the two a setting was read from.
        profile->setAffiliate(Text("bromvesklar"));
        profile->setCurrentCountry(Text("TR"));
        record->setProfile(profile);
        record->setCurrentDomain(11);
        record->setCommonLinkInfo(links);
        // The record is filled before it is wrapped and handed to the client, so the user is
        // complete from the moment the client knows it.
        client.user(std::make_shared<UserData>(record));
        profiles->recorded().answer("getPaymentCountryVal", Value(Text("TR")));
        resources->recorded().answer("affiliate", Value(Text("fenlo")));
        facebook->recorded().answer("isFacebookConnected", Value(true));
    }
    // Kept out of the constructor so that a test can run without these contexts and see the
    // fallback values.
    void declareNeighbours() {
        client.context(contexts::ProfileManager, profiles)
            .context(contexts::ResourceManager, resources)
            .context(contexts::FacebookController, facebook);
    }

    // Must stay the first member: the recording members below take client.log() in their
    // initializers, and members are initialized in the order of declaration.
    ClientUnderTest client;
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<CommonLinkInfo> links = std::make_shared<CommonLinkInfo>();
    std::shared_ptr<RecordingMember<IProfileHost>> profiles =
        std::make_shared<RecordingMember<IProfileHost>>("ProfileHost", client.log());
    std::shared_ptr<RecordingMember<IKalvoResourceManager>> resources =
        std::make_shared<RecordingMember<IKalvoResourceManager>>("ResourceManager", client.log());
    std::shared_ptr<RecordingMember<IFacebookController>> facebook =
        std::make_shared<RecordingMember<IFacebookController>>("FacebookController", client.log());
};

TEST_F(ClientSettings, ReadsTheSignedOnUserTheEditionThePlatformAndFacebook) {
    declareNeighbours();
    // The flag is not held by the fixture, and another test here enables it, so it is set
    // explicitly instead of relying on the order of the tests.
    features::disable(features::mobile);
    const auto settings = PaymentUserSettings::ofClient();
    EXPECT_EQ(settings.paymentCountry, Text("TR"));
    EXPECT_EQ(settings.profileAffiliate, Text("bromvesklar"));
    EXPECT_EQ(settings.currentCountry, Text("TR"));
    EXPECT_EQ(settings.currentDomain, 11);
    EXPECT_EQ(settings.clientEdition, Text("fenlo"));
    EXPECT_TRUE(settings.facebookConnected);
    EXPECT_FALSE(settings.mobile);
    EXPECT_FALSE(settings.iphone);
    // The settings must carry the links object set on the user record, which the provider table
    // later needs to build addresses.
    EXPECT_EQ(settings.commonLinks, links);
    // The fenlo edition's own list, whatever the profile's edition and Facebook say.
    EXPECT_EQ(PaymentCountryModel(settings).paymentMethodsForUser(),
              (std::vector<std::string_view>{PaymentMethods::FENLO, PaymentMethods::PAYMENT_WALL,
                                             PaymentMethods::FENLO_MOBILE, PaymentMethods::PAYSAFE,
                                             PaymentMethods::SPONSOR_PAY_FREE_COINS}));
}

TEST_F(ClientSettings, MobileDevicesAreToldApartByTheirSystem) {
    declareNeighbours();
    features::enable(features::mobile);
    for (const char* system : {"iPhone OS 17.2", "Android 14", "Linux"}) {
        // The system name is read from one shared settings object, so it has to be set before each
        // ofClient call. Of the three names only "iPhone OS 17.2" makes iphone true, while all
        // three count as mobile because of the feature flag.
        LoaderSettings::get().operatingSystem = system;
        const auto settings = PaymentUserSettings::ofClient();
        EXPECT_TRUE(settings.mobile) << system;
        EXPECT_EQ(settings.iphone, std::string_view(system).starts_with("iPhone")) << system;
    }
}

// Without the contexts nobody answers for the payment country, so "US" is expected although the
// profile says "TR". Values from the user record, such as domain 11, are still read.
TEST_F(ClientSettings, WithoutTheNeighboursThePaymentCountryFallsBackToTheUs) {
    features::disable(features::mobile);
    const auto settings = PaymentUserSettings::ofClient();
    EXPECT_EQ(settings.paymentCountry, Text("US"));
    EXPECT_FALSE(settings.facebookConnected);
    EXPECT_EQ(settings.currentDomain, 11);
    // With no resource manager to report "fenlo", the list no longer starts with FENLO but with
    // the method matching the profile's edition "bromvesklar".
    EXPECT_EQ(PaymentCountryModel(settings).paymentMethodsForUser().front(), PaymentMethods::BROM_VESKLAR);
}

}  // namespace
}  // namespace kalvo::billing
