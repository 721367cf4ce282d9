/*
 * Carries a coin purchase from the list of payment methods to the opened payment page or dialog.
 * initializeModel fills the model with the user's methods; setProvider then selects one and shows
 * its bundles, from the model's cache or from the service, the locale texts or the app store.
 * Loaded lists go into that cache under the method's id, and replies that arrive late reach the
 * visible list only while their method is still selected. doPayment works from the provider and
 * bundle it is handed and picks the way out by method and by whether a hosting page or a desktop
 * bridge is present. The model must be in place first: without it, loading does nothing.
 */
#include "module/billingV2/controller/BillingController.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/external/FirebaseBridge.h"
#include "core/external/FirebaseWebDimensions.h"
#include "core/external/HostingPage.h"
#include "core/http/HttpHost.h"
#include "core/http/IHttpHost.h"
#include "core/mapping/Mapping.h"
#include "domain/Shared.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/CommonLinkInfo.api.h"
#include "domain/services/CallerServices.gen.h"
#include "framework/billing/MobileBillingProvider.h"
#include "module/billingV2/Billing.texts.h"
#include "module/billingV2/model/BillingProxy.h"
#include "module/billingV2/model/PaymentCountryModel.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/model/PaymentRecords.h"
#include "module/billingV2/view/BillingTexts.h"
#include "platform/log/Swallow.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Error.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::billing {

namespace {

using M = PaymentMethods;

// Doubles as the text key prefix of the last country group and as the mark that sets
// isOtherCountry on its bundles.
constexpr std::string_view kOther = "OTHER";
// Edition used for the terms link when the resource manager is absent or reports no affiliate.
constexpr std::string_view kDefaultEdition = "kalvo_de";

// These methods are ordered through the virality calls in doPayment instead of through a provider
// address, and they need a bundle id.
bool isVirality(std::string_view method) {
    return method == M::JASP_EUROGABKI || method == M::WEXA_VOTES || method == M::ULMAROSK;
}

bool isStore(std::string_view method) {
    return method == M::MOBILE_GOOGLE || method == M::MOBILE_IOS;
}

// Null and empty count alike here; openAGB tests isNull directly where the difference matters.
bool empty(const Text& text) {
    return text.isNull() || text.empty();
}

// The leading decimal integer of a text (blanks and a sign before it allowed, anything after it
// ignored); none when it has no digits there or does not fit.
std::optional<int32_t> decimalInteger(std::string_view text) {
    // std::from_chars skips no blanks and rejects a leading plus, so both are removed first; a
    // minus it reads itself. " +120 Coins" gives 120, while "Coins 120" and a number beyond
    // int32_t give none.
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);
    if (text.starts_with('+')) text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return std::nullopt;
    return value;
}

std::string replaced(std::string text, std::string_view what, std::string_view with) {
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // placeholder cannot loop. The placeholder must not be empty.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The list of a server reply (the result of its result event, or the bare value): an observable
// list, or a plain array made into one.
std::shared_ptr<ArrayCollection> replyList(const Value& answer) {
    // A reply of any other type, null included, becomes an empty list, so callers never have to
    // test the result for null.
    const Value reply = platform::resultOf(answer);
    if (auto list = reply.as<ArrayCollection>()) return list;
    if (auto array = reply.as<Array>()) return std::make_shared<ArrayCollection>(array);
    return std::make_shared<ArrayCollection>();
}

// None means no bundle was chosen, which keeps a bundle whose id is 0 distinct from a missing one.
std::optional<int32_t> bundleIdOf(const std::shared_ptr<CoinsBundleAbstract>& bundle) {
    if (!bundle) return std::nullopt;
    return bundle->id();
}

}  // namespace

void BillingController::initialize() {
    // A model that was already handed in is kept. If the facade has none of the right type the
    // pointer stays null, which the loading methods check for.
    if (!billingProxy && facade())
        billingProxy = std::dynamic_pointer_cast<BillingProxy>(facade()->retrieveProxy(Text(BillingProxy::NAME)));
}

void BillingController::dispose() {
    // Replies still under way after this find no model and return without touching anything.
    billingProxy.reset();
}

std::shared_ptr<ICommonLinkInfo> BillingController::commonLinks() const {
    // Null when there is no user host or no signed-in user; callers then treat the base address as
    // empty.
    auto users = available<IUserHost>(contexts::User);
    auto user = users ? users->authUser() : nullptr;
    return user ? user->commonLinkInfo() : nullptr;
}

void BillingController::initializeModel() {
    if (!billingProxy) return;
    // The canvas check comes first because that page gets its own method list, built from the
    // common links; the ordinary country model is then never consulted.
    auto facebook = available<IFacebookController>(contexts::FacebookController);
    if (facebook && facebook->isFacebookCanvas()) {
        PaymentCountryModelFacebook model(commonLinks());
        billingProxy->setPaymentMethodList(model.getPaymentMethodsForUser());
        return;
    }
    PaymentCountryModel model(PaymentUserSettings::ofClient());
    billingProxy->setPaymentMethodList(model.getPaymentMethodsForUser());
}

void BillingController::setProvider(std::shared_ptr<PaymentProvider> provider, bool load) {
    if (!billingProxy) return;
    // The visible bundles are cleared before the provider changes, so the previous method's
    // bundles do not stand under the new one while a request is running. A null provider simply
    // leaves nothing selected.
    billingProxy->setCoinBundlesForChoosenMethod(nullptr);
    billingProxy->setSelectedProvider(provider);
    if (!load || !provider) return;
    // A cached list is already in display order and is shown as it is; reversing it here would
    // turn it back.
    if (auto cached = billingProxy->loadedCoinsBundles(provider->paymentMethod().view())) {
        billingProxy->setCoinBundlesForChoosenMethod(cached);
        return;
    }
    const std::string_view method = provider->paymentMethod().view();
    if (method == M::SMS) {
        buildSmsBundles();
    } else if (isStore(method)) {
        requestStoreProducts(provider);
    } else {
        requestBundles(provider);
    }
}

void BillingController::requestBundles(const std::shared_ptr<PaymentProvider>& provider) {
    auto service = remote<PaymentService>();
    if (!service) return;
    const Text operation = provider->bundleRequestMethodName();
    // The provider travels with the responder, so the reply is filed under the method that asked
    // for it even if the user has selected another one meanwhile.
    auto answer = responder(&BillingController::bundlesArrived, nullptr, provider);
    try {
        // This operation alone is given an argument, the payment method's id; the others are
        // invoked with none.
        if (operation.view() == FACEBOOK_CREDITS_OPERATION) {
            const Value method[] = {Value(provider->paymentMethod())};
            service->invoke(operation.view(), answer, method);
        } else {
            service->invoke(operation.view(), answer, {});
        }
    } catch (const Error&) {
        // A method table entry naming no operation of the stub: the method shows no bundles.
        swallow(log(), "no bundle operation " + operation.str() + " for " + provider->paymentMethod().str(),
                platform::LogEventLevel::WARN);
    }
}

void BillingController::bundlesArrived(const std::shared_ptr<PaymentProvider>& provider, const Value& reply) {
    if (!billingProxy) return;
    // The list is reversed in place, once per reply, and the same object then serves both the
    // cache and the page.
    auto list = replyList(reply);
    // The server sends the bundles smallest first; the pages show them the other way round.
    std::reverse(list->source()->items().begin(), list->source()->items().end());
    // Caching does not depend on the selection: a late reply still saves the next request for its
    // method. Showing does, and it compares provider objects, not method ids.
    billingProxy->setLoadedCoinsBundles(provider->paymentMethod().view(), list);
    if (billingProxy->selectedProvider() == provider) billingProxy->setCoinBundlesForChoosenMethod(list);
}

uint32_t BillingController::priceDigits(std::string_view shown) {
    // Separators and currency signs are skipped, not interpreted, so "4,99 €" runs 4, 49, 499,
    // while "5 €" gives just 5. The result therefore compares prices only where they are written
    // with the same number of decimals. Very long digit strings wrap around, as unsigned
    // arithmetic does.
    uint32_t price = 0;
    for (char c : shown)
        if (c >= '0' && c <= '9') price = price * 10 + static_cast<uint32_t>(c - '0');
    return price;
}

void BillingController::buildSmsBundles() {
    // The label of the user's domain stands for "{0}" in the links: the last matching row wins.
    std::string label;
    // Without a signed-in user or a matching row the label stays empty, and "{0}" is then simply
    // removed from the links.
    if (auto users = available<IUserHost>(contexts::User))
        if (auto user = users->authUser())
            for (const auto& row : Mapping::getInstance().domainMappings)
                if (static_cast<int64_t>(row.data) == static_cast<int64_t>(user->currentDomain())) label = row.label;

    // The codes are copied to strings because they are joined into text keys below; the catch-all
    // group goes last.
    std::vector<std::string> countries;
    for (std::string_view code : PaymentCountryModel::countriesSmsAvailable()) countries.emplace_back(code);
    countries.emplace_back(kOther);

    auto all = std::make_shared<DictionaryCollection>(Text("countryCode"));
    const Text sendTo = texts::billing::sendTo();
    for (const auto& code : countries) {
        auto country = std::make_shared<CountryBundles>(Text(code));
        ValueList bundles;
        // The locale texts carry no count, so numbering starts at 1 and stops at the first number
        // with neither a link nor a short number. For "OTHER" the second pass looks up
        // "OTHER_openURL_2" and "OTHER_sendToNumber_2"; if both are missing, a third entry is not
        // reached.
        for (int32_t n = 1;; ++n) {
            const std::string number = std::to_string(n);
            const Text link = findText(texts::billing::BUNDLE, code + "_openURL_" + number);
            const Text shortNumber = findText(texts::billing::BUNDLE, code + "_sendToNumber_" + number);
            if (empty(link) && empty(shortNumber)) break;
            auto bundle = std::make_shared<CoinsBundleSMS>(CoinsBundleAbstract());
            // A missing or unreadable coins text leaves the coins unknown, not 0.
            const std::optional<int32_t> coins =
                decimalInteger(findText(texts::billing::BUNDLE, code + "_sendForCoins_" + number).view());
            bundle->setCoins(coins.value_or(0));
            bundle->coinsKnown = coins.has_value();
            // The price is kept twice: as the text to show, and as the plain number read from its
            // digits.
            bundle->smsPrice = findText(texts::billing::BUNDLE, code + "_sendForCoins_price_" + number);
            bundle->setPrice(static_cast<int32_t>(priceDigits(bundle->smsPrice.view())));
            bundle->bundleNumber = n;
            bundle->isOtherCountry = code == kOther;
            // The hints are optional: where the locale has none, the bundle keeps the value it was
            // constructed with.
            if (Text hint = findText(texts::billing::BUNDLE, code + "_billingHint_" + number); !empty(hint))
                bundle->billingHint = hint;
            if (Text hint = findText(texts::billing::BUNDLE, code + "_teaserHint_" + number); !empty(hint))
                bundle->teaserHint = hint;
            // A link wins over a short number when both exist, so a bundle gets one of the two.
            // Without a "send to" sentence the bare short number is shown.
            if (!empty(link))
                bundle->linkToOpen = Text(replaced(link.str(), "{0}", label));
            else
                bundle->sendToNumber =
                    Text(replaced(empty(sendTo) ? std::string("{0}") : sendTo.str(), "{0}", shortNumber.view()));
            bundles.push_back(Value(bundle));
        }
        // Entries numbered 1, 2, 3 are listed as 3, 2, 1, matching the order of the service's
        // bundles; bundleNumber keeps the number from the text key.
        std::reverse(bundles.begin(), bundles.end());
        for (auto& bundle : bundles) country->bundles->addItem(std::move(bundle));
        // A country without any texts is added too, with an empty bundle list.
        all->addItem(Value(country));
    }
    // All countries are cached as one list under the SMS method, so later selections do not read
    // the texts again.
    billingProxy->setLoadedCoinsBundles(M::SMS, all);
    auto selected = billingProxy->selectedProvider();
    if (selected && selected->paymentMethod().view() == M::SMS) billingProxy->setCoinBundlesForChoosenMethod(all);
}

void BillingController::requestStoreProducts(const std::shared_ptr<PaymentProvider>& provider) {
    // No store (the desktop, a web page): an empty list and the page's error, never a call.
    auto store = MobileBillingProvider::instance();
    // storeAnswered takes the method from this field, as its arguments do not name it, so it must
    // be set before both the immediate failure and the request.
    storeMethod_ = provider->paymentMethod();
    if (!store) {
        storeAnswered(true, Value());
        return;
    }
    // Both outcomes end in the same method; the bound flag tells a result (false) from a failure
    // (true).
    store->requestProducts(makeResponder(weakly(&BillingController::storeAnswered, false),
                                         weakly(&BillingController::storeAnswered, true)));
}

void BillingController::storeAnswered(bool failed, const Value& products) {
    if (!billingProxy) return;
    auto selected = billingProxy->selectedProvider();
    // Compared by method id, unlike bundlesArrived, because only the id was remembered.
    const bool stillSelected = selected && selected->paymentMethod() == storeMethod_;
    auto list = failed ? std::make_shared<ArrayCollection>() : replyList(products);
    // The error is marked before the empty list is published below, so whoever reacts to the new
    // list already finds the flag set.
    if (failed && stillSelected) selected->setHasLoadingError(true);
    billingProxy->setLoadedCoinsBundles(storeMethod_.view(), list);
    if (stillSelected) billingProxy->setCoinBundlesForChoosenMethod(list);
}

void BillingController::leaveFullScreen() {
    auto gui = available<IFullScreenManager>(contexts::GuiManager);
    if (!gui) return;
    try {
        if (gui->isFullScreen()) gui->toggleFullscreen();
    } catch (const Error&) {
        // A GUI manager without its full-screen member: the client is not in full screen.
        swallow(log(), "full screen state not available");
    }
}

void BillingController::track(const Text& page) {
    if (auto analytics = available<IAnalytics>(contexts::Analytics)) analytics->trackPage(page);
}

Text BillingController::analyticsPage(std::string_view paymentMethod, std::optional<int32_t> bundleId) {
    std::string page = "/Payment/" + std::string(paymentMethod);
    // Only a missing id drops the tab part; an id of 0 still gives "/Tab/0".
    if (bundleId) page += "/Tab/" + std::to_string(*bundleId);
    return Text(page);
}

Text BillingController::absolute(const Text& address) const {
    // The flag decides whether a path of the own site is accepted. A full address passes
    // unchanged, anything not even acceptable as a path gives an empty text, and a path is joined
    // to the base without doubling the slash: a base ending in "/" plus "/pay" has one slash
    // between them. The joined result is checked again as a full address.
    if (PaymentProvider::isOpenableAddress(address.view(), false)) return address;
    if (!PaymentProvider::isOpenableAddress(address.view(), true)) return Text();
    auto links = commonLinks();
    const Text base = links ? links->baseUrl() : Text();
    if (empty(base)) return Text();
    std::string joined = base.str();
    while (!joined.empty() && joined.back() == '/') joined.pop_back();
    joined += address.view();
    return PaymentProvider::isOpenableAddress(joined, false) ? Text(joined) : Text();
}

// Outside a page: the desktop web view at the provider's size, else a new browser window.
void BillingController::openOutside(const PaymentProvider& provider, const Text& address) {
    const Text target = absolute(address);
    if (empty(target)) {
        log().warn("no address to open for {0}", {Value(provider.paymentMethod())});
        return;
    }
    // The desktop bridge takes precedence; the browser window is used only without it, and nothing
    // opens when there is no HTTP host either.
    if (auto bridge = FirebaseBridge::instance()) {
        bridge->openPayment(target, provider.webDimensions());
        return;
    }
    if (auto context = facade(); context && context->httpHost()) context->httpHost()->openLink(target.view(), "_blank");
}

void BillingController::doPayment(std::shared_ptr<PaymentProvider> provider,
                                  std::shared_ptr<CoinsBundleAbstract> bundle) {
    // Runs before the provider is even checked, so full screen ends on a call without a provider
    // too.
    leaveFullScreen();
    if (!provider) return;
    const Text method = provider->paymentMethod();
    const std::string_view id = method.view();
    const auto bundleId = bundleIdOf(bundle);
    auto page = HostingPage::current();
    auto bridge = FirebaseBridge::instance();
    log().info("payment with {0}, bundle {1}", {Value(method), bundleId ? Value(*bundleId) : Value::null()});

    // The special cases return one by one, and their order matters: what reaches the end is paid
    // through the provider's address. In each case that knows both ways, the hosting page is
    // preferred to the desktop bridge.
    if (isVirality(id)) {
        if (!bundleId) return;
        const Value args[] = {Value(*bundleId)};
        if (page)
            HostingPage::callQuietly("Kalvo.Virality.orderCoins", args);
        else if (bridge)
            bridge->openVirality(Text("orderCoins"), FixedFirebaseWebDimensions::VIRALITY(), args);
        track(analyticsPage(id, bundleId));
        return;
    }
    if (id == M::SOCIAL_NETWORK_OFFERS) {
        if (page)
            HostingPage::callQuietly("Kalvo.Virality.offers", {});
        else if (bridge)
            bridge->openVirality(Text("offers"), FixedFirebaseWebDimensions::VIRALITY());
        track(analyticsPage(id));
        return;
    }
    // Chosen by the provider's class, not its id, so every method built on that class stays out of
    // the address handling below. This branch records no analytics page.
    if (auto* facebook = dynamic_cast<PaymentProviderFacebook*>(provider.get())) {
        // The social network's dialogs exist only in its page.
        const Value param = facebook->facebookParam() ? Value(facebook->facebookParam()) : Value::null();
        if (!page) return;
        if (id == M::FACEBOOK_OFFERS) {
            const Value args[] = {param};
            HostingPage::callQuietly("fb_creditsOffers", args);
        } else if (bundleId) {
            // The bundle id comes first, then the parameter, which is null when the provider has
            // none. Without a bundle nothing is ordered.
            const Value args[] = {Value(*bundleId), param};
            HostingPage::callQuietly("fb_orderCoins", args);
        }
        return;
    }
    // Only the call without a bundle is special: the page has its own opener for it. With a bundle
    // this method goes the general way below.
    if (!bundleId && id == M::SORVAT) {
        if (page) {
            HostingPage::callQuietly("sorvatOpenPayment", {});
        } else if (auto address = provider->addressFor(std::nullopt, true)) {
            openOutside(*provider, *address);
        }
        track(analyticsPage(id));
        return;
    }
    // Every other method: its address, with the bundle's id where it pays a bundle. A method that
    // pays bundles opens nothing without one, and only web addresses (or the own site's paths
    // in the page) are handed on.
    auto address = provider->addressFor(bundleId, true);
    // Returning here also skips the tracking, so no payment page is counted for a missing address.
    if (!address) {
        log().warn("no address to open for {0}, bundle {1}",
                   {Value(method), bundleId ? Value(*bundleId) : Value::null()});
        return;
    }
    // The page receives the address as it is, possibly a path of its own site; outside a page
    // openOutside has to make it absolute first.
    if (page) {
        const Value args[] = {Value(*address)};
        HostingPage::callQuietly("client_orderCoins", args);
    } else {
        openOutside(*provider, *address);
    }
    track(analyticsPage(id, bundleId));
}

void BillingController::openOverlay(std::string_view target) {
    // The overlay is a function of the hosting page, so elsewhere this does nothing.
    if (!HostingPage::current()) return;
    auto links = commonLinks();
    const Text base = links ? links->baseUrl() : Text();
    if (empty(base) || target.empty()) return;
    // The target travels as one parameter: encoded, so it cannot add parameters of its own.
    std::string overlay = base.str();
    while (!overlay.empty() && overlay.back() == '/') overlay.pop_back();
    // OVERLAY_PATH begins with a slash, which is why the base has lost its trailing ones.
    overlay = HttpHost::withRequestVariable(overlay + std::string(OVERLAY_PATH), "url", target);
    const Value args[] = {Value(Text(overlay))};
    HostingPage::callQuietly("client_overlay", args);
}

void BillingController::openAGB() {
    // The edition's own terms, else the locale's.
    auto& resources = texts::resources();
    Text edition(kDefaultEdition);
    if (auto manager = available<IKalvoResourceManager>(contexts::ResourceManager))
        if (Text tag = manager->affiliate(); !empty(tag)) edition = tag;
    // Only a null result falls back to the locale's link. An edition whose text exists but is
    // empty keeps it, and no overlay opens.
    Text link = resources.getString(Text(texts::toolbar::BUNDLE), Text(texts::toolbar::keys::agbLink), {}, edition);
    if (link.isNull()) link = texts::toolbar::agbLink(resources);
    if (!empty(link)) openOverlay(link.view());
}

void BillingController::openBack() {
    // The address starts with "//" and so names no scheme; it is the same for every locale and
    // edition.
    openOverlay(WITHDRAWAL_NOTICE_URL);
}

}  // namespace kalvo::billing
