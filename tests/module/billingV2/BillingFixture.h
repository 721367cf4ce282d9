/*
 * Builds a client around the billing code in which each neighbour is a recording double, so a test
 * can read back what was asked, opened and tracked. The constructor fills the user's links and
 * profile, registers the doubles as contexts and creates the application on a recording page. The
 * analytics, full-screen, Facebook, resource and profile doubles share the client's log, while
 * page and remote calls are kept by their own recorders. Where a payment opens depends on two
 * things a test can change: whether the page is available and whether a bridge exists.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/features/FeatureHost.h"
#include "core/http/HttpHost.h"
#include "core/mapping/Mapping.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/Shared.gen.h"
#include "domain/profile/CommonLinkInfo.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/services/CallerServices.gen.h"
#include "framework/billing/MobileBillingProvider.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/model/PaymentProviderList.h"
#include "platform/display/Stage.h"
#include "platform/value/Coerce.h"
#include "support/RecordingFirebaseBridge.h"
#include "support/RecordingPageHost.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingStore.h"

namespace kalvo::billing::testing {

using kalvo::testing::ClientUnderTest;
using kalvo::testing::RecordingFirebaseBridge;
using kalvo::testing::RecordingMember;
using kalvo::testing::RecordingPageHost;
using kalvo::testing::RecordingRPCManager;
using kalvo::testing::RecordingStore;

// The full-screen member of the GUI manager: toggling records and flips its state.
class FullScreenState : public RecordingMember<IFullScreenManager> {
public:
    // The name given here is the one the double records under.
    explicit FullScreenState(std::shared_ptr<CallLog> log) : RecordingMember("FullScreenController", std::move(log)) {}
    // Reading and setting the state go past the base class and leave no record, so a test can
    // prepare the state without adding to the log.
    bool isFullScreen() override { return on; }
    void setIsFullScreen(bool value) override { on = value; }
    void toggleFullscreen() override {
        // The base call does the recording and has to stay, since this override replaces it; the
        // line after it adds the change of state that later reads see.
        RecordingMember::toggleFullscreen();
        on = !on;
    }
    bool on = false;
};

// The neighbours of "com.kalvo::Billing" in one client: the signed-on user with a common link
// per provider host and the base address, the remote-call manager's "PaymentService", the
// analytics, the full-screen state, the Facebook controller and the resource manager, all
// recording into one log; the hosting page (on unless a case turns it off) and, on request,
// the desktop web view.
class BillingFixture : public ::testing::Test {
protected:
    BillingFixture() {
        // A desktop client in a web page.
        features::disable(features::mobile);
        links->setPayPalUrl(Text("https://pay.kalvo.test/paypal"));
        links->setPaymentWallUrl(Text("https://pay.kalvo.test/paymentWall"));
        links->setSorvatUrl(Text("https://pay.kalvo.test/sorvat"));
        // This address already has a query, unlike the other provider links, and is expected to
        // open just as it stands. PayPal's, for one, gets "?coinsBundleId=17" added.
        links->setSponsorPayUrl(Text("https://pay.kalvo.test/sponsorPay?uid=7"));
        links->setBaseUrl(Text("https://www.kalvo.test/"));
        profile->setCurrentCountry(Text("DE"));
        record->setProfile(profile);
        // The domain number is looked up in the mapping that a test supplies; with "de" mapped to
        // 2, links to the operator's site carry "de".
        record->setCurrentDomain(2);
        record->setCommonLinkInfo(links);
        // The record is complete, with profile and links, before the user is built from it.
        client.user(std::make_shared<UserData>(record))
            .rpc<PaymentService>()
            .context(contexts::Analytics, analytics)
            .context(contexts::FacebookController, facebook)
            .context(contexts::ResourceManager, resources)
            .context(contexts::ProfileManager, profiles);
        // Default answers for a German player. A test may answer the same name again later to
        // change what the next call gets.
        profiles->recorded().answer("getPaymentCountryVal", Value(Text("DE")));
        resources->recorded().answer("affiliate", Value(Text("kalvo_de")));
        app = std::make_shared<Application>(std::make_shared<Stage>(800, 600), std::map<std::string, std::string>{},
                                            page);
        globals = KalvoVMGlobals::create(app, nullptr, nullptr);
        // Uses the same page as the application, so turning the page off in a test affects both.
        client.facade().getContextManager().setHttpHost(std::make_shared<HttpHost>(page));
    }
    ~BillingFixture() override {
        // The store is installed through a static function and would outlast the fixture, so it is
        // taken out here; each test therefore starts without a store.
        MobileBillingProvider::install(nullptr);
        // A test that already reset the bridge leaves a null pointer, hence the check.
        if (bridge) bridge->tearDown(true);
        bridge.reset();
    }

    // The full-screen member of "com.kalvo::GuiManager", when a case needs it.
    void declareFullScreen(bool on) {
        // The state is set before the double is registered. Tests that don't call this run without
        // a full-screen member from this fixture.
        fullScreen->on = on;
        client.context(contexts::GuiManager, fullScreen);
    }
    void useDesktopWebView() {
        page->pageAvailable = false;
        // The page has to be off as well, because the bridge stands for a client running outside a
        // web page.
        bridge = std::make_shared<RecordingFirebaseBridge>();
    }
    void useBrowserOnly() { page->pageAvailable = false; }

    // Builds a new list for each call, so asking twice for one method gives two separate records.
    // Hold on to the pointer when a test compares the selected provider or reads its error flag.
    std::shared_ptr<PaymentProvider> provider(std::string_view method) const {
        return PaymentProviderList(links).getPaymentProvider(method);
    }
    static std::shared_ptr<CoinsBundleAbstract> bundle(int32_t id, int32_t coins = 100) {
        auto b = std::make_shared<CoinsBundleAbstract>();
        b->setId(id);
        b->setCoins(coins);
        return b;
    }
    void addTexts(const char* bundleName, const std::map<std::string, std::string>& texts,
                  const char* locale = "en_US") {
        client.texts(bundleName, texts, locale);
    }
    // The page functions called, as "name arg arg".
    std::vector<std::string> pageCalls() const {
        // Arguments are joined by single spaces as display text: an object reads "[object Object]"
        // and a null "null". A call without arguments is just its name.
        std::vector<std::string> out;
        for (const auto& call : page->calls) {
            std::string line = call.function;
            for (const auto& arg : call.args) line += " " + platform::toDisplayText(arg).str();
            out.push_back(line);
        }
        return out;
    }

    // Has to stay the first member. Members are initialised in the order they are declared: log
    // comes from the client, and the recording doubles below take log in turn.
    ClientUnderTest client;
    // The log every recording neighbour writes to, and what the services were asked.
    std::shared_ptr<CallLog> log = client.log();
    kalvo::testing::RecordingRPCManager* rpc = &client.rpcCalls();
    std::shared_ptr<CommonLinkInfo> links = std::make_shared<CommonLinkInfo>();
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<RecordingMember<IAnalytics>> analytics =
        std::make_shared<RecordingMember<IAnalytics>>("Analytics", log);
    std::shared_ptr<FullScreenState> fullScreen = std::make_shared<FullScreenState>(log);
    std::shared_ptr<RecordingMember<IFacebookController>> facebook =
        std::make_shared<RecordingMember<IFacebookController>>("FacebookController", log);
    std::shared_ptr<RecordingMember<IKalvoResourceManager>> resources =
        std::make_shared<RecordingMember<IKalvoResourceManager>>("ResourceManager", log);
    std::shared_ptr<RecordingMember<IProfileHost>> profiles =
        std::make_shared<RecordingMember<IProfileHost>>("ProfileHost", log);
    std::shared_ptr<RecordingPageHost> page = std::make_shared<RecordingPageHost>();
    // Null means there is no desktop web view. A test that creates one can leave it to the
    // destructor to tear down.
    std::shared_ptr<RecordingFirebaseBridge> bridge;
    std::shared_ptr<Application> app;
    std::shared_ptr<KalvoVMGlobals> globals;
};

}  // namespace kalvo::billing::testing
