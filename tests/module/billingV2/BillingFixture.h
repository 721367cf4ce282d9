#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/features/FeatureHost.h"
#include "core/http/HttpHost.h"
#include "core/mapping/Mapping.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/profile/CommonLinkInfo.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/services/CallerServices.gen.h"
#include "framework/billing/MobileBillingProvider.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/model/PaymentProviderList.h"
#include "platform/display/Stage.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "support/RecordingFirebaseBridge.h"
#include "support/RecordingPageHost.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingServiceRpc.h"
#include "support/client/RecordingStore.h"

namespace kalvo::billing::testing {

using kalvo::testing::RecordingFirebaseBridge;
using kalvo::testing::RecordingMember;
using kalvo::testing::RecordingPageHost;
using kalvo::testing::RecordingRPCManager;
using kalvo::testing::RecordingStore;

// The full-screen member of the GUI manager: toggling records and flips its state.
class FullScreenState : public ControllerMediator, public IFullScreenManager::Unbuilt {
public:
    explicit FullScreenState(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    Text getMediatorName() const override { return Text("FullScreenController"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IFullScreenManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    bool isFullScreen() override { return on; }
    void setIsFullScreen(bool value) override { on = value; }
    void toggleFullscreen() override {
        log_->append("toggleFullscreen");
        on = !on;
    }
    bool on = false;

private:
    std::shared_ptr<CallLog> log_;
};

// The neighbours of "com.kalvo::Billing" in one client: the signed-on user with a common link
// per provider host and the base address, the remote-call manager's "PaymentService", the
// analytics, the full-screen state, the Facebook controller and the resource manager, all
// recording into one log; the hosting page (on unless a case turns it off) and, on request,
// the desktop web view.
class BillingFixture : public kalvo::testing::CoreTest {
protected:
    BillingFixture() {
        registerPlatformTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerDomainTypeBridges(TypeBridges::of(runtime));
        // A desktop client in a web page.
        features::host().disableFeature("mobile");
        links->setPayPalUrl(Text("https://pay.kalvo.test/paypal"));
        links->setPaymentWallUrl(Text("https://pay.kalvo.test/paymentWall"));
        links->setSorvatUrl(Text("https://pay.kalvo.test/sorvat"));
        links->setSponsorPayUrl(Text("https://pay.kalvo.test/sponsorPay?uid=7"));
        links->setBaseUrl(Text("https://www.kalvo.test/"));
        profile->setCurrentCountry(Text("DE"));
        record->setProfile(profile);
        record->setCurrentDomain(2);
        record->setCommonLinkInfo(links);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(std::make_shared<UserData>(record));
        facade->createContext(Text("com.kalvo::User"), Text(), {}, {host});
        facade->createContext(Text("com.kalvo::RPCManager"), Text(), {},
                              {std::make_shared<kalvo::testing::RecordingServiceRpc<PaymentService>>(rpc)});
        facade->createContext(Text("com.google::Analytics"), Text(), {}, {analytics});
        facade->createContext(Text("com.kalvo.facebook::FacebookController"), Text(), {}, {facebook});
        facade->createContext(Text("com.kalvo::ResourceManager"), Text(), {}, {resources});
        facade->createContext(Text("com.kalvo::ProfileManager"), Text(), {}, {profiles});
        profiles->recorded().answer("getPaymentCountryVal", Value(Text("DE")));
        resources->recorded().answer("affiliate", Value(Text("kalvo_de")));
        app = std::make_shared<Application>(std::make_shared<Stage>(800, 600), std::map<std::string, std::string>{},
                                            page);
        globals = KalvoVMGlobals::create(app, nullptr, nullptr);
        manager().setHttpHost(std::make_shared<HttpHost>(page));
    }
    ~BillingFixture() override {
        MobileBillingProvider::install(nullptr);
        if (bridge) bridge->tearDown(true);
        bridge.reset();
    }

    // The full-screen member of "com.kalvo::GuiManager", when a case needs it.
    void declareFullScreen(bool on) {
        fullScreen->on = on;
        facade->createContext(Text("com.kalvo::GuiManager"), Text(), {}, {fullScreen});
    }
    void useDesktopWebView() {
        page->pageAvailable = false;
        bridge = std::make_shared<RecordingFirebaseBridge>();
    }
    void useBrowserOnly() { page->pageAvailable = false; }

    std::shared_ptr<PaymentProvider> provider(std::string_view method) const {
        return PaymentProviderList(links).getPaymentProvider(method);
    }
    static std::shared_ptr<CoinsBundleAbstract> bundle(int32_t id, int32_t coins = 100) {
        auto b = std::make_shared<CoinsBundleAbstract>();
        b->setId(id);
        b->setCoins(coins);
        return b;
    }
    static void addTexts(const char* bundleName, const std::map<std::string, std::string>& texts,
                         const char* locale = "en_US") {
        auto b = std::make_shared<platform::ResourceBundle>(Text(locale), Text(bundleName));
        for (const auto& [key, text] : texts) b->set(Text(key), Value(Text(text)));
        ResourceManager::getInstance().addResourceBundle(b);
    }
    // The page functions called, as "name arg arg".
    std::vector<std::string> pageCalls() const {
        std::vector<std::string> out;
        for (const auto& call : page->calls) {
            std::string line = call.function;
            for (const auto& arg : call.args) line += " " + platform::toDisplayText(arg).str();
            out.push_back(line);
        }
        return out;
    }

    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<CommonLinkInfo> links = std::make_shared<CommonLinkInfo>();
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<RecordingRPCManager> rpc = std::make_shared<RecordingRPCManager>();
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
    std::shared_ptr<RecordingFirebaseBridge> bridge;
    std::shared_ptr<Application> app;
    std::shared_ptr<KalvoVMGlobals> globals;
};

}  // namespace kalvo::billing::testing
