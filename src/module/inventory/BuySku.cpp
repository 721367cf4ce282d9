/*
 * Carries one purchase from a sku to a closed panel. The product is taken as given or looked up in
 * the shop, the panel is filled and put on screen, and a press of buy is checked against the
 * balance before the inventory is asked to buy. Control moves through callbacks: lookup answers
 * and panel events hold the request weakly, while purchase answers keep it alive. The flags
 * finished_ and onScreen_ and the two subscriptions decide whether a late answer or another press
 * still counts.
 */
#include "module/inventory/BuySku.h"

#include <cmath>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductRules.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/shop/controller/BundlePurchaser.h"
#include "module/inventory/BuyFromRoomPanel.h"
#include "platform/log/Swallow.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {
namespace {

constexpr std::string_view kCategory = "com.kalvo.module.inventory.BuySku";
// Looked for anywhere inside a fault code, so text around it does not matter. The credit code
// below has to match exactly.
constexpr std::string_view kUniqueBought = "IllegalArgument.Product count for unique product is reached";
constexpr std::string_view kInsufficientCredit = "IllegalState.InsufficientCredit";

// Null while no user host is available, so callers test the result before reading a balance or a
// profile from it.
std::shared_ptr<IUserData> authUser() {
    auto host = Contexts::available(contexts::User);
    return host ? host->as<IUserHost>().authUser() : nullptr;
}

// Null both when the remote-call manager is missing and when the service it returns is of another
// type.
std::shared_ptr<ShopService> shopService() {
    auto rpc = Contexts::available(contexts::RPCManager);
    return rpc ? std::dynamic_pointer_cast<ShopService>(rpc->as<IRPCManager>().getRemoteService(Text("ShopService")))
               : nullptr;
}

void showText(int32_t level, const Text& text) {
    if (auto errors = Contexts::available(contexts::ErrorManager))
        errors->as<IErrorManager>().showErrorText(level, text);
}

// Lookup failures concern developers only: ordinary users see no panel.
void showDebugWarning(std::string_view text) {
    auto user = authUser();
    if (user && user->hasPrivilege(Text("SHOW_DEBUG_INFO"))) showText(ErrorLevel::WARNING, Text(text));
}

// The English text stands in where the locale bundles lack the key.
Text orEnglish(const Text& text, std::string_view english) {
    return text.isNull() || text.empty() ? Text(english) : text;
}

// An answer may hold either kind of list. Anything else gives an empty list, so callers need just
// one test for emptiness.
ValueList listItems(const Value& list) {
    if (auto collection = list.as<ArrayCollection>()) return ValueList(collection->items());
    if (auto array = list.as<Array>()) return ValueList(array->items());
    return {};
}

std::shared_ptr<IProduct> productOf(const Value& value) {
    return std::dynamic_pointer_cast<IProduct>(value.asObject());
}

// Does nothing while the billing feature is off. The proxy is resolved first, and an empty answer
// or a value of another kind leaves the user where they are.
void openBilling() {
    if (!features::on(features::billing)) return;
    Contexts::resolve({Text(contexts::Billing)}, [](const std::vector<Value>& proxies) {
        if (auto billing = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
            billing->as<IBilling>().showBillingScreen();
    });
}

}  // namespace

// Stores its arguments and starts nothing: start() needs shared_from_this(), which works only once
// a shared_ptr owns the object.
BuySku::BuySku(Text sku, std::shared_ptr<IProduct> product, std::shared_ptr<PurchaseType> purchaseType)
    : currentRequestedSku_(std::move(sku)), givenProduct_(std::move(product)), purchaseType_(std::move(purchaseType)) {}

void BuySku::start() {
    // The literal text "null" counts as no sku, just as a null or empty one does. Such a request
    // is finished at once and shows no panel.
    if (currentRequestedSku_.isNull() || currentRequestedSku_.empty() || currentRequestedSku_.view() == "null") {
        finished_ = true;
        return;
    }
    // The prefix settles three things later on: which lookup runs, which panel class is built and
    // which inventory call buys. "FI12" is a functional item, "12FI" is not.
    isFunctionalItem_ = currentRequestedSku_.view().starts_with("FI");
    auto weak = std::weak_ptr<BuySku>(std::static_pointer_cast<BuySku>(shared_from_this()));
    // A product handed in by the caller needs no lookup, so the panel is set up before start()
    // returns and no shop service is required.
    if (!isFunctionalItem_ && givenProduct_) return setupPanel(givenProduct_);
    auto shop = shopService();
    if (!shop) {
        finished_ = true;
        return;
    }
    // Ends both lookups, whatever came of them. If no panel was built, because of a fault, an
    // empty list or a value that is no product, the request counts as finished, so its owner can
    // drop it.
    auto done = weakly(weak, [](BuySku* self) {
        if (!self->panel_) self->finished_ = true;
    });
    if (isFunctionalItem_) {
        // A product passed along is not trusted for functional items: the shop's own is bought.
        auto skus = makeArray({Value(currentRequestedSku_)});
        shop->getProductsBySku(makeResponder(weakly(weak,
                                                    [done](BuySku* self, const Value& answer) mutable {
                                                        const ValueList products = listItems(resultOf(answer));
                                                        // The request may have been closed while the lookup
                                                        // ran, hence the test of finished_. One sku was
                                                        // asked for, so the first product is enough.
                                                        if (!self->finished_ && !products.empty())
                                                            if (auto product = productOf(products.front()))
                                                                self->setupPanel(product);
                                                        done();
                                                    }),
                                             [done](const Value&) mutable {
                                                 showDebugWarning("productBySkuFault in BuySku");
                                                 done();
                                             }),
                               skus);
        return;
    }
    // Without a user the lookup still runs, with 0 as the domain.
    auto user = authUser();
    shop->getProductBySkuIfAssignedInDomain(makeResponder(weakly(weak,
                                                                 [done](BuySku* self, const Value& answer) mutable {
                                                                     if (auto product = productOf(resultOf(answer));
                                                                         !self->finished_ && product)
                                                                         self->setupPanel(product);
                                                                     done();
                                                                 }),
                                                          [done](const Value&) mutable {
                                                              showDebugWarning("skuLookupFault in BuySku");
                                                              done();
                                                          }),
                                            user ? user->currentDomain() : 0, currentRequestedSku_);
}

// Shows the panel, gives it the product and then picks one state. The tests run in a fixed order,
// wrong sex, VIP only, HLO, default, and the first that applies returns. A product that is both
// for VIPs and for the other sex therefore ends in the wrong-sex state.
void BuySku::setupPanel(const std::shared_ptr<IProduct>& product) {
    // The panel class decides what amountInputValue() returns later: 1 for products, the value of
    // the amount input for functional items.
    if (!panel_)
        panel_ = isFunctionalItem_ ? std::make_shared<BuyFiFromRoomPanel>() : std::make_shared<BuyFromRoomPanel>();
    auto gui = Contexts::available(contexts::GuiManager);
    // onScreen_ keeps the window from being added twice. Without a GUI manager the panel is still
    // filled but stays off screen and has no listeners.
    if (!onScreen_ && gui) {
        auto shell = gui->as<IGuiManager>();
        shell.addChromelessWindow(panel_);
        onScreen_ = true;
        auto weak = std::weak_ptr<BuySku>(std::static_pointer_cast<BuySku>(shared_from_this()));
        closeListener_ =
            panel_->addEventListener(Text(BuyFromRoomPanel::CLOSE), weakly(weak, &BuySku::closeBuyFromRoomPanel));
        listenToBuy();
        const double width = panel_->getExplicitOrMeasuredWidth();
        const double height = panel_->getExplicitOrMeasuredHeight();
        // Centred, then raised by 5. A panel measuring 240 by 230 on a stage of 1000 by 700 goes
        // to x = (1000 - 240) / 2 = 380 and y = (700 - 230) / 2 - 5 = 230. Rounding keeps it on
        // whole coordinates when the difference is odd.
        panel_->move(std::round((shell.stageWidth() - width) / 2), std::round((shell.stageHeight() - height) / 2 - 5));
    }
    auto user = authUser();
    const auto profile = user ? user->profile() : nullptr;
    // 0 stands for a discount not yet set; any other value already on the panel is kept.
    if (panel_->vipDiscount() == 0 && profile) panel_->setVipDiscount(profile->vipDiscount());
    // Set before the state is chosen, since each switch below is about this product.
    panel_->setProduct(product);
    const bool male = ProductRules::hasTag(*product, "sex:male");
    const bool female = ProductRules::hasTag(*product, "sex:female");
    const std::string avatarSex = profile && profile->avatarSex() ? profile->avatarSex()->val().str() : std::string();
    // A product with both tags or with neither fits everybody. With one tag the avatar has to
    // match it, and an unknown sex, held here as an empty string, matches neither: a product
    // tagged only "sex:female" is then refused.
    if ((female && !male && avatarSex != "FEMALE") || (male && !female && avatarSex != "MALE")) {
        return panel_->switchToWrongSexState();
    }
    if (isFunctionalItem_) {
        panel_->setIsFunctionalItem(true);
        // The owned count comes through the responder, and the choice of state below does not wait
        // for it. A fault leaves the panel's count as it was and shows at most the developers'
        // warning.
        if (auto shop = shopService()) {
            auto weak = std::weak_ptr<BuySku>(std::static_pointer_cast<BuySku>(shared_from_this()));
            shop->getFunctionalItemCount(
                makeResponder(weakly(weak,
                                     [](BuySku* self, const Value& answer) {
                                         if (self->panel_)
                                             self->panel_->setAmountFunctionalItemsInInventory(
                                                 platform::toUint32(resultOf(answer)));
                                     }),
                              [](const Value&) { showDebugWarning("functionalItemAmountFault in BuySku"); }),
                currentRequestedSku_);
        }
    }
    auto extended = std::dynamic_pointer_cast<IMyProfileInfoExtended>(profile);
    auto base = extended ? extended->baseProfileInfo() : nullptr;
    // A profile that is not of the extended kind, or one without a status, counts as no VIP, the
    // same as the status "NONE".
    const bool isVip = base && base->vipStatus() && base->vipStatus()->val().view() != "NONE";
    const auto& attributes = product->attributes();
    const bool vipOnly = attributes && ProductRules::isPositive(attributes->get("isVip"));
    // VIP membership matters just for products that carry a positive "isVip" attribute; others
    // pass whatever the user's status is.
    if (!isVip && vipOnly) return panel_->switchToVipOnlyState();
    auto hlo = Contexts::available(contexts::HLOUtil);
    if (hlo && hlo->as<IHLOUtil>().productIsHLO(product)) {
        const Text sku = product->sku();
        // The sku is captured by value because the callback may run after this method has
        // returned. The panel changes its state without waiting for the descriptors.
        Contexts::resolve({Text(contexts::HLONeedsPool)}, [sku](const std::vector<Value>& proxies) {
            if (auto pool = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                pool->as<IHLONeedsPool>().loadHLObjectDescriptors(makeArray({Value(sku)}));
        });
        return panel_->switchToHLOState();
    }
    panel_->switchToDefaultState();
}

// Used for the first showing and again after a failed purchase. Assigning to buyListener_ replaces
// the subscription held before, so one press reaches buyNow() once.
void BuySku::listenToBuy() {
    if (!panel_) return;
    auto weak = std::weak_ptr<BuySku>(std::static_pointer_cast<BuySku>(shared_from_this()));
    buyListener_ = panel_->addEventListener(Text(BuyFromRoomPanel::BUY_NOW), weakly(weak, &BuySku::buyNow));
}

// Checks the balance first and gives up the buy listener last. A press that ends in the billing
// screen or the dimes exchange returns early with the listener in place, so the user can press
// again afterwards.
void BuySku::buyNow(platform::Event& event) {
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&event);
    auto product = data ? productOf(data->data) : nullptr;
    if (!product || !panel_) return;
    auto price = product->getProductprice();
    auto user = authUser();
    // A missing price or currency is treated as COINS, and a missing price costs 0, so such a
    // product passes the balance check and the answer to the purchase decides.
    const std::string currency = price && price->currency() ? price->currency()->val().str() : std::string("COINS");
    // A functional item costs its price for every unit asked for.
    const double units = isFunctionalItem_ ? panel_->amountInputValue() : 1;
    // At a price of 30, 4 units of a functional item cost 120: a balance of 100 leads to billing,
    // while a balance of exactly 120 goes on to buy, since the test is for more than the balance.
    const double cost = (price ? price->price() : 0) * units;
    if (currency == "COINS" && user && cost > user->balance()) return openBilling();
    // Just COINS and DIMES are compared here. With another currency, or without a user or profile,
    // the purchase is sent and a shortage comes back as a fault.
    if (currency == "DIMES") {
        const auto profile = user ? user->profile() : nullptr;
        if (profile && cost > profile->dimes()) {
            Contexts::resolve({Text(contexts::DimesManager)}, [](const std::vector<Value>& proxies) {
                auto dimes = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
                if (!dimes) return;
                // An exception from the exchange is caught here so that it does not leave the
                // callback; nothing has been sent or charged at this point.
                try {
                    dimes->as<IDimesManager>().aquireDimes();
                } catch (const std::exception&) {
                    swallow(kCategory, "the exchange into dimes did not open; the panel stays ready");
                }
            });
            return;
        }
    }
    // Dropped before the purchase goes out, so a second press while it runs does not reach this
    // request. readyAgain() subscribes anew after a fault.
    buyListener_.reset();
    doBuyingProcess(product);
}

// Needs a panel, which buyNow() has checked. The panel is marked as bought before the inventory is
// asked, so each way out that leads to no purchase has to go through readyAgain().
void BuySku::doBuyingProcess(const std::shared_ptr<IProduct>& product) {
    panel_->setBought(true);
    auto proxy = Contexts::available(contexts::Inventory);
    if (!proxy) return readyAgain();
    auto inventory = proxy->as<IInventory>();
    // The same object travels on: the inventory marks it as owned when the purchase succeeds, and
    // purchased() puts it into the notification.
    boughtLineItem_ = inventory.packageLineItem(product);
    // A strong reference, unlike the weak ones of the lookups. The purchase may be charged after
    // the dialog has let go of this request, and its answer must still be handled.
    auto self = std::static_pointer_cast<BuySku>(shared_from_this());
    if (isFunctionalItem_) {
        auto price = product->getProductprice();
        inventory.buyFunctionalItem(
            currentRequestedSku_, static_cast<int32_t>(panel_->amountInputValue()),
            makeResponder([self](const Value& answer) { self->functionalItemAnswered(true, answer); },
                          [self](const Value& fault) { self->functionalItemAnswered(false, fault); }),
            purchaseType_, price ? price->currency() : nullptr);
        return;
    }
    auto responder = makeResponder([self](const Value&) { self->purchased(); },
                                   [self](const Value& fault) { self->purchaseFaulted(fault); });
    const Text tag = inventory.getInventoryTag(product->type2());
    // Products with sub-products are bought as a bundle; the rest go out as a collection of one
    // item.
    if (product->subProducts() && product->subProducts()->length() > 0) {
        BundlePurchaser(tag, boughtLineItem_, responder, purchaseType_).purchase();
        return;
    }
    auto items = std::make_shared<ArrayCollection>();
    // The packaged item is not yet owned, so the inventory keeps it in the collection and buys it
    // rather than taking it out.
    items->addItem(Value(std::dynamic_pointer_cast<Object>(boughtLineItem_)));
    inventory.purchase(tag, items, responder, purchaseType_);
}

// The message is complete before the alert context is resolved and is shared with the callback, so
// the panel can close without waiting for the notification.
void BuySku::purchased() {
    auto message = std::make_shared<BuyableObjectBoughtMessage>();
    message->set(Text("lineItem"), Value(std::dynamic_pointer_cast<Object>(boughtLineItem_)));
    Contexts::resolve({Text(contexts::Alert)}, [message](const std::vector<Value>& proxies) {
        auto alert = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
        if (!alert) return;
        auto office = alert->as<IMessagingPostOffice>();
        office.addNotificationEnvelope(office.createNotificationEnvelope(message));
    });
    closeBuyFromRoomPanel();
}

// Three outcomes: an owned unique product closes the panel, missing credit opens billing, and any
// other code shows a general error. The last two end in readyAgain(), so the user can retry in the
// same panel.
void BuySku::purchaseFaulted(const Value& fault) {
    const Text code = faultCodeOf(fault);
    if (code.view().find(kUniqueBought) != std::string_view::npos) {
        showText(ErrorLevel::INFO, orEnglish(texts::toolbar::UniqueItemBought(), "You already own this product."));
        return closeBuyFromRoomPanel();
    }
    if (code.view() == kInsufficientCredit) {
        openBilling();
    } else {
        showText(ErrorLevel::WARNING,
                 orEnglish(findText(texts::toolbar::BUNDLE, Text(texts::toolbar::keys::generalServerError)),
                           "Something went wrong. Please try again later."));
    }
    readyAgain();
}

// Success closes the panel without the notification that purchased() sends for other products.
// Faults take the common path, so codes mean the same for both kinds.
void BuySku::functionalItemAnswered(bool ok, const Value& answer) {
    if (ok) return closeBuyFromRoomPanel();
    purchaseFaulted(answer);
}

// A fault can arrive after the panel was closed. The buy listener is put back just while the panel
// is on screen, so a closed request does not begin to buy again.
void BuySku::readyAgain() {
    if (!panel_) return;
    panel_->setBought(false);
    if (onScreen_) listenToBuy();
}

void BuySku::closeBuyFromRoomPanel() {
    // Also a request replaced while its lookup runs: its late answer sets up no panel.
    finished_ = true;
    // Makes a second call harmless: the dialog may close a request that the user has closed
    // already. panel_ itself is kept, because purchase answers that come later still use it.
    if (!panel_ || !onScreen_) return;
    // Cleared ahead of the removal, so a close that comes while the window is being taken away
    // ends at the check above.
    onScreen_ = false;
    closeListener_.reset();
    buyListener_.reset();
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().removeChromelessWindow(panel_);
}

}  // namespace kalvo
