/*
 * Runs the window in which a user picks a gift, or an amount of coins, for another user. A
 * receiver starts the loading of the catalogue and the creation of the panel brings the form; from
 * then on panel events drive everything: a tab change swaps the page source, a pick is checked
 * against the sender's own profile, and a send or a grant goes to the server. The sender's profile
 * arrives on its own schedule, so a pick made earlier waits for it. Gifts take the base class's
 * commit path, while coin grants have their own call, pending flag and fault handling here.
 */
#include "module/giftShop/controller/GiftShopMediator.h"

#include <limits>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "core/utils/UserUtil.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Privilege.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "framework/bubbles/HLOBubbleManager.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "module/giftShop/events/GiftGrantEvent.h"
#include "module/giftShop/events/ShopCategoryChangeEvent.h"
#include "module/giftShop/view/GiftGrantCanvas.h"
#include "module/giftShop/view/GiftShopCanvas.h"
#include "platform/log/Log.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "platform/value/PerRuntime.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/model/ProductUtils.h"
#include "uikit/view/controls/AmountText.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::giftShop {

namespace {

// The two faults of a coin grant that get a dialog of their own; grantFault compares the code with
// them and reads the coin amount from the fault string.
constexpr std::string_view kCoinTransferLimit = "IllegalArgument.CoinTransferLimit";
constexpr std::string_view kCoinTransferLimitEmail = "IllegalArgument.CoinTransferLimitEmail";

// The categories of the user shop, loaded once per run of the client.
struct UserShopCategories {
    // Kept per runtime and not in the mediator, so the categories outlive the window and the next
    // one finds them.
    std::shared_ptr<BaseGiftShopMediator::Nodes> nodes;
};

// The filter type comes either as plain text or as an object holding it in "val" or "name". The
// first of the two fields that is text decides: with "val" set to "AGE", a "name" of "SEX" is not
// looked at. A null node or any other shape counts as no sex filter.
bool filtersBySex(const std::shared_ptr<Object>& node) {
    const Value filter = node ? node->get("filterType") : Value();
    if (filter.isText()) return filter.asText().view() == "SEX";
    auto object = filter.asObject();
    if (!object) return false;
    for (const char* field : {"val", "name"})
        if (const Value v = object->get(field); v.isText()) return v.asText().view() == "SEX";
    return false;
}

}  // namespace

GiftShopMediator::GiftShopMediator() = default;
GiftShopMediator::~GiftShopMediator() = default;

// The base class goes first, since panel_ is used right after it without a check.
void GiftShopMediator::initialize() {
    BaseGiftShopMediator::initialize();
    panel_->setAutomationName(Text(AUTOMATION_NAME));
    // Held apart from panelListeners_ because creationComplete drops this one subscription after
    // its first call.
    created_ = panel_->addEventListener(Text("creationComplete"), weakly(&GiftShopMediator::creationComplete));
    panelListeners_.push_back(panel_->addEventListener(Text(ShopCategoryChangeEvent::SHOP_CATEGORY_CHANGE),
                                                       weakly(&GiftShopMediator::onCategoryChange)));
    panelListeners_.push_back(
        panel_->addEventListener(Text(GiftGrantEvent::GRANT), weakly(&GiftShopMediator::onGrant)));
    panelListeners_.push_back(
        panel_->addEventListener(Text(ShopItemEvent::SHOP_ITEM_ROLL_OVER), weakly(&GiftShopMediator::onRollOver)));
    panelListeners_.push_back(
        panel_->addEventListener(Text(ShopItemEvent::SHOP_ITEM_ROLL_OUT), weakly(&GiftShopMediator::onRollOut)));
    readOwnProfile();
}

// Reads the sender's profile and is called again by readOrRetry while it is not there yet. Without
// a context or a signed-in user nothing is read, and picks stay in waitingSelection_.
void GiftShopMediator::readOwnProfile() {
    if (!inContext() || !authUser()) return;
    const int32_t own = authUser()->profileId();
    std::shared_ptr<IBaseProfileInfo> profile;
    const bool read = readOrRetry([&] { profile = ProfileHost::getInstance()->getBaseProfileInfo(own); },
                                  weakly(&GiftShopMediator::readOwnProfile));
    if (!read || !profile) return;
    // Stored before the waiting pick is checked: checkSelection dereferences baseProfile_ without
    // a test.
    baseProfile_ = profile;
    // Gifts to other users are for users from level 30 on.
    if (profile->level() < static_cast<int32_t>(UserUtil::GIFT_MIN_LEVEL)) {
        // In a later turn: the caller that made the shop may still be talking to it.
        loop().later(weakly(&GiftShopMediator::closeBelowGiftLevel));
        return;
    }
    // The exchange empties the field before the check runs, so a waiting pick is handled once.
    if (auto waiting = std::exchange(waitingSelection_, nullptr)) checkSelection(waiting);
}

void GiftShopMediator::closeBelowGiftLevel() {
    if (auto context = facade()) context->deleteContext();
}

// Accepts the receiver and starts loading the categories. Receivers are compared by pointer, so
// another object for the same user also counts as a new one and drops the chosen product; passing
// the same object again keeps it.
void GiftShopMediator::setReceiver(std::shared_ptr<BaseProfileInfo> receiver) {
    if (!receiver || !panel_) return;
    // The id goes out as a signed 32-bit number: a larger one would name someone else.
    if (receiver->profileId() > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        // 2147483647 still passes, 2147483648 is refused. The former receiver, if any, stays in
        // place.
        log().warn("gift shop: receiver id " + std::to_string(receiver->profileId()) + " refused");
        return;
    }
    // Runs while receiver_ still holds the former receiver; the first receiver has nothing to
    // drop.
    if (receiver_ && receiver_ != receiver) receiverReplaced();
    receiver_ = std::move(receiver);
    panel_->setReceiverName(receiver_->name());
    loadShopConfiguration();
}

std::shared_ptr<ShopType> GiftShopMediator::getShopType() const {
    return ShopType::GIFT;
}

void GiftShopMediator::setProductTagNodes(std::shared_ptr<Nodes> nodes) {
    platform::perRuntime<UserShopCategories>().nodes = std::move(nodes);
}

std::shared_ptr<BaseGiftShopMediator::Nodes> GiftShopMediator::getProductTagNodes() const {
    return platform::perRuntime<UserShopCategories>().nodes;
}

// The extra tag depends on the receiver of the moment, so the answer for one node can differ
// between receivers. A receiver without a sex adds no tag.
std::vector<std::shared_ptr<ProductTag>> GiftShopMediator::getAdditionalTags(const std::shared_ptr<Object>& node) {
    if (!filtersBySex(node) || !receiver_ || !receiver_->sex()) return {};
    return {ProductTagImpl::createProductTag(receiver_->sex()->val().view(), "sex")};
}

// Appends the grant tab after the category tabs. With no user known the tab is added as well, but
// onGrant then drops the event.
std::shared_ptr<ArrayCollection> GiftShopMediator::createTabConfigs(const Nodes& nodes) {
    auto tabs = BaseGiftShopMediator::createTabConfigs(nodes);
    if (authUser() && authUser()->hasPrivilege(Text(Privilege::GRANT_DISABLED_VALUE))) return tabs;
    auto grant = std::make_shared<TabConfig>(Text("giftGrantTooltip"));
    // This view type is the mark by which changeShopCategory tells the grant tab from a category.
    grant->shopViewType = Text(TabConfig::USE_GRANT_VIEW);
    grant->tabIcon = Value(Text("IconCoins24x24"));
    grant->tabIconWidth = 24;
    grant->tabIconHeight = 24;
    tabs->addItem(Value(grant));
    return tabs;
}

// Runs once, when the panel has built its children; the form and the canvas are set up here and
// not in initialize() for that reason.
void GiftShopMediator::creationComplete(Event&) {
    created_.reset();
    if (!panel_) return;
    attachForm(std::make_shared<GiftUser2UserForm>());
    panel_->giftShopCanvas()->setAuthUser(authUser());
    initIfCreatedAndProductTagNodesAvailable();
}

void GiftShopMediator::onCategoryChange(Event& event) {
    if (auto* change = dynamic_cast<ShopCategoryChangeEvent*>(&event)) changeShopCategory(*change);
}

// Switches the canvas between the grant view and the product pages. The grant tab has no category
// behind it, so it never reaches the base class.
void GiftShopMediator::changeShopCategory(ShopCategoryChangeEvent& event) {
    if (!panel_ || !event.tabConfig) return;
    auto canvas = panel_->giftShopCanvas();
    if (event.tabConfig->shopViewType.view() == TabConfig::USE_GRANT_VIEW) {
        event.stopImmediatePropagation();
        canvas->setCurrentState(Text(GiftShopCanvas::GRANT_VIEW_STATE));
        return;
    }
    canvas->setCurrentState(Text(GiftShopCanvas::DEFAULT_STATE));
    // The old page source is let go before the base class switches, and the new one is asked for
    // afterwards, so pageChanged follows only the category now shown.
    pageChanges_.reset();
    BaseGiftShopMediator::changeShopCategory(event);
    if (auto data = panel_->currentPageableGiftData())
        pageChanges_ = data->addEventListener(Text("change"), weakly(&GiftShopMediator::pageChanged));
}

// Prepares the interactive objects of the page just loaded. On a page of 12 products with 2 such
// objects, those 2 go to the product cache and their 2 SKUs to the descriptor pool; a page without
// them asks for nothing. The cache and the pool are each skipped when not available.
void GiftShopMediator::pageChanged() {
    auto data = panel_ ? panel_->currentPageableGiftData() : nullptr;
    auto util = available<IHLOUtil>(contexts::HLOUtil);
    if (!data || !data->data() || !util) return;
    auto products = std::make_shared<ArrayCollection>();
    auto skus = makeArray();
    for (const Value& item : data->data()->items()) {
        auto product = std::dynamic_pointer_cast<IProduct>(item.asObject());
        if (!product || !util->productIsHLO(product)) continue;
        products->addItem(item);
        skus->push(Value(product->sku()));
    }
    if (products->length() == 0) return;
    if (auto cache = available<IProductCacheController>(contexts::HLOFIProductCache))
        cache->addProductsToCache(products);
    if (auto pool = available<IHLONeedsPool>(contexts::HLONeedsPool)) pool->loadHLObjectDescriptors(skus);
}

void GiftShopMediator::handleGiftProductSelection(const Value&, std::shared_ptr<IProduct> product) {
    if (!product) return;
    if (!baseProfile_) {
        // There is one slot: a second pick before the profile arrives replaces the first.
        waitingSelection_ = std::move(product);
        return;
    }
    checkSelection(product);
}

// Needs baseProfile_; both callers make sure it is set. A null refusal means the sender may give
// the product.
void GiftShopMediator::checkSelection(const std::shared_ptr<IProduct>& product) {
    const Text refusal = refusalFor(product, *baseProfile_);
    if (!refusal.isNull()) return refuseProduct(product, refusal);
    takeProduct(product);
}

// Tests the running commit before anything else, so a second press neither validates nor touches
// the form already on its way.
bool GiftShopMediator::sendGift(Event* event) {
    if (isGiftSending()) {
        if (event) event->stopImmediatePropagation();
        return false;
    }
    if (!BaseGiftShopMediator::sendGift(event) || !receiver_) return false;
    auto gift = std::dynamic_pointer_cast<GiftUser2UserForm>(form());
    if (!gift) return false;
    // The cast keeps the value, because setReceiver lets no id above the signed range through. The
    // id is written at the send, so it names the current receiver.
    gift->setRecipientProfileId(static_cast<int32_t>(receiver_->profileId()));
    return commitGift();
}

// --- the coin grant

void GiftShopMediator::onGrant(Event& event) {
    event.stopImmediatePropagation();
    auto* grant = dynamic_cast<GiftGrantEvent*>(&event);
    auto user = authUser();
    if (!grant || !receiver_ || !user || grantPending_) return;
    if (user->hasPrivilege(Text(Privilege::GRANT_DISABLED_VALUE))) return;
    // With a balance of 500, a grant of 500 goes out, while 501, 0 and negative amounts are
    // dropped without a message.
    if (grant->amount <= 0 || grant->amount > user->balance()) return;
    auto profiles = remote<ProfileService>();
    if (!profiles) return;
    // Set only once the service is at hand, or an early return would leave the flag up with no
    // answer coming to clear it.
    grantPending_ = true;
    panel_->giftShopCanvas()->grantCanvas()->setGrantPending(true);
    profiles->grantFromVip(responder(&GiftShopMediator::grantResult, &GiftShopMediator::grantFault),
                           static_cast<int32_t>(receiver_->profileId()), grant->amount);
}

void GiftShopMediator::grantResult(const Value&) {
    // Cleared before the panel is tested, so the flag falls even when the window has already gone.
    grantPending_ = false;
    if (!panel_) return;
    auto canvas = panel_->giftShopCanvas();
    canvas->grantCanvas()->setGrantPending(false);
    canvas->setCurrentState(Text(GiftShopCanvas::GRANT_RESULT_STATE));
}

// Sorts the fault from the specific to the general: a transfer limit, then a lost answer, then any
// other error. The first two return, so one fault gets one reaction.
void GiftShopMediator::grantFault(const Value& answer) {
    grantPending_ = false;
    if (!panel_) return;
    panel_->giftShopCanvas()->grantCanvas()->setGrantPending(false);
    const Text code = faultCodeOf(answer);
    if (code.view() == kCoinTransferLimit || code.view() == kCoinTransferLimitEmail) {
        // For these two codes the fault string is the number to show: "500" becomes 500 coins in
        // the dialog text.
        const int32_t coins = platform::toInt32(Value(platform::faultStringOf(answer)));
        return showLimitDialog(code.view() == kCoinTransferLimit ? "coinTransferLimit" : "coinTransferLimitEmail",
                               coins);
    }
    if (isLostAnswer(code)) return stopOnLostAnswer();
    showGeneralError();
}

// Takes down the former dialog first, so at most one is on the canvas. The caller must have
// checked panel_.
void GiftShopMediator::showLimitDialog(std::string_view key, int32_t coins) {
    removeLimitDialog();
    errorDialog_ = std::make_shared<StandardDialog>();
    errorDialog_->setName(Text("coinTransferLimitDialog"));
    errorDialog_->setCopyText(std::make_shared<DialogTextProvider>(
        Text("shop"), Text(key), std::vector<Value>{Value(AmountText::coins(coins))}, Text()));
    dialogButton_ = errorDialog_->addEventListener(Text(StandardDialog::DIALOG_BUTTON_CLICKED),
                                                   weakly(&GiftShopMediator::removeLimitDialog));
    auto canvas = panel_->giftShopCanvas();
    errorDialog_->setIncludeInLayout(false);
    canvas->addChild(errorDialog_);
    // Outside the canvas's layout nothing sizes the dialog: it takes the size it measures, or it
    // would stay without size, neither drawn nor pressable.
    errorDialog_->validateNow();
    errorDialog_->setActualSize(errorDialog_->getExplicitOrMeasuredWidth(),
                                errorDialog_->getExplicitOrMeasuredHeight());
    errorDialog_->move(40, 120);
}

// Also runs when no dialog is there, as showLimitDialog and dispose() call it unconditionally.
void GiftShopMediator::removeLimitDialog() {
    dialogButton_.reset();
    if (errorDialog_ && errorDialog_->parent()) errorDialog_->parent()->removeChild(errorDialog_);
    errorDialog_.reset();
}

// --- the bubbles of interactive objects

HLOBubbleManager& GiftShopMediator::hloBubbleManager() {
    // Made at the first roll-over that needs it. onRollOut tests the pointer itself and so does
    // not create a manager just to remove nothing.
    if (!hloBubbleManager_) hloBubbleManager_ = std::make_shared<HLOBubbleManager>(facade());
    return *hloBubbleManager_;
}

void GiftShopMediator::onRollOver(Event& event) {
    event.stopImmediatePropagation();
    auto* item = dynamic_cast<ShopItemEvent*>(&event);
    auto product = item ? std::dynamic_pointer_cast<IProduct>(item->product.asObject()) : nullptr;
    // The event holds its tile weakly; a tile that has gone in the meantime gets no bubble.
    auto tile = item ? std::dynamic_pointer_cast<platform::DisplayObjectContainer>(item->renderer.lock()) : nullptr;
    if (!product || !tile || !inContext()) return;
    const bool mobile = features::on(features::mobile);
    hloBubbleManager().showBubbleIfHLO(tile, product, BUBBLE_DELAY, Text(mobile ? "bubbleNoPointer" : "auto"), true);
}

void GiftShopMediator::onRollOut(Event& event) {
    event.stopImmediatePropagation();
    if (hloBubbleManager_) hloBubbleManager_->removeBubble();
}

// The dialog goes first, while the canvas it sits on is still there, and the listeners go before
// the panel is disposed. The base class comes last.
void GiftShopMediator::dispose() {
    removeLimitDialog();
    created_.reset();
    pageChanges_.reset();
    panelListeners_.clear();
    if (panel_) panel_->dispose();
    receiver_.reset();
    baseProfile_.reset();
    waitingSelection_.reset();
    if (hloBubbleManager_) hloBubbleManager_->dispose();
    hloBubbleManager_.reset();
    BaseGiftShopMediator::dispose();
}

}  // namespace kalvo::giftShop
