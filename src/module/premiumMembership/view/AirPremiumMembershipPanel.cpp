/*
 * Turns VIP offers, balance and status into the labels of two cards and the contents of the pages
 * laid over them. A setter stores its value, derives the texts that depend on it, hands the
 * results to the existing pages through feedPages and, where the cards or the layout are
 * concerned, invalidates the panel, so that commitProperties or updateDisplayList applies the
 * change. Clicks change the view state or dispatch an event. The state listener registered in
 * createChildren swaps the page, which pageFor makes on first use and keeps in its member slot.
 * Derived texts must therefore be computed before feedPages runs.
 */
#include "module/premiumMembership/view/AirPremiumMembershipPanel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/http/IHttpHost.h"
#include "core/mapping/Mapping.h"
#include "domain/Shared.gen.h"
#include "module/premiumMembership/model/SubscriptionBundleAir.h"
#include "module/premiumMembership/view/AirSubscriptionBundleCanvas.h"
#include "module/premiumMembership/view/AirSubscriptionCancelConfirmationCanvas.h"
#include "module/premiumMembership/view/AirSubscriptionMembershipPanel.h"
#include "module/premiumMembership/view/MobileVip.texts.h"
#include "module/premiumMembership/view/NormalVipConfirmationCanvas.h"
#include "module/premiumMembership/view/NotEnoughMoneyCanvas.h"
#include "module/premiumMembership/view/VipCongratulationsCanvas.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TextEvent.h"
#include "platform/host/PageHost.h"
#include "platform/log/Log.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/AmountText.h"
#include "uikit/view/images/Preloader.h"

namespace kalvo::premiumMembership {

namespace {

// Measures used by updateDisplayList: kBanner is the height of a card's headline and price,
// kCentral that of the text between the cards, kHint that of the hint at the bottom.
constexpr double kPadding = 10;
constexpr double kLine = VipTeaserTextPMP::ROW_HEIGHT;
constexpr double kBanner = 28;
constexpr double kCentral = 40;
constexpr double kHint = 36;
constexpr int kGoldTeaserLines = 5;
constexpr int kNormalTeaserLines = 3;
// The event by which a page asks to be left; makePage ties it to the state that follows.
constexpr const char* kReset = "reset";
// A screen narrower than 9:16.
constexpr double kNarrowRatio = 360.0 / 640.0;

// The gold card's advantages, top to bottom.
constexpr texts::TextRef<0> kGoldTeasers[] = {texts::world::mobileVipGoldTeaser_1, texts::world::mobileVipGoldTeaser_2,
                                              texts::world::mobileVipGoldTeaser_3, texts::world::mobileVipGoldTeaser_4,
                                              texts::world::mobileVipGoldTeaser_5};
constexpr texts::TextRef<0> kNormalTeasers[] = {texts::world::mobileVipNormalTeaser_1,
                                                texts::world::mobileVipNormalTeaser_2,
                                                texts::world::mobileVipNormalTeaser_3};
// commitProperties walks labels and texts with one index, so a count that differs from its text
// table must not compile.
static_assert(std::size(kGoldTeasers) == kGoldTeaserLines && std::size(kNormalTeasers) == kNormalTeaserLines);

// With mouseChildren off, a click on a label inside the card counts as a click on the card itself,
// where the listener sits.
void makeCard(uikit::Canvas& card, const char* name) {
    card.setName(Text(name));
    card.setButtonMode(true);
    card.setUseHandCursor(true);
    card.setMouseChildren(false);
}

// The handler is bound weakly, so a part's listener does not keep the panel that owns the part
// alive. The caller stores the returned subscription in listening_.
Subscription onClick(platform::EventDispatcher& target, AirPremiumMembershipPanel* panel,
                     void (AirPremiumMembershipPanel::*handler)()) {
    return target.addEventListener(Text(platform::MouseEvent::CLICK), weakly(panel, handler));
}

}  // namespace

AirPremiumMembershipPanel::AirPremiumMembershipPanel() {
    setName(Text("airPremiumMembershipPanel"));
    setWidth(PORTRAIT_WIDTH);
    setHeight(PORTRAIT_HEIGHT);
    // The states carry no overrides of their own: entering one merely raises the state change, and
    // stateEntered does the visible work. The base state is the empty name and is not added here.
    for (const char* state :
         {NOT_ENOUGH_MONEY_STATE, VIP_CONFIRMATION_STATE, CONGRATULATIONS_STATE, SUBSCRIPTIONS_STATE,
          SUBSCRIPTION_CANCEL_CONFIRMATION_STATE, SUBSCRIPTION_LOADER, CONGRATULATIONS_SUBSCRIPTION_STATE})
        addState(platform::State{Text(state), Text(), {}});
    makeCard(*goldCard_, "goldCard");
    makeCard(*normalCard_, "normalCard");
    // The rows must exist before buildCards adds them and commitProperties indexes them up to the
    // same constants.
    for (int i = 0; i < kGoldTeaserLines; ++i) {
        goldTeaser_.push_back(std::make_shared<VipTeaserTextPMP>());
        goldTeaser_.back()->setIsForGoldMembersOnly(true);
    }
    for (int i = 0; i < kNormalTeaserLines; ++i) normalTeaser_.push_back(std::make_shared<VipTeaserTextPMP>());
    goldPrice_->setName(Text("goldPrice"));
    normalPrice_->setName(Text("normalPrice"));
    centralText_->setName(Text("centralText"));
    centralText_->setStyle(Text("textAlign"), Value(Text("center")));
    hintText_->setName(Text("hintText"));
    hintText_->setSelectable(false);
    closeButton_->setName(Text("closeButton"));
}

AirPremiumMembershipPanel::~AirPremiumMembershipPanel() = default;

// --- inputs

void AirPremiumMembershipPanel::setVipBundles(VipBundles bundles) {
    // The texts are derived before the pages are fed; the other way round, open pages would get
    // the previous deal's amounts.
    vipBundles_ = std::move(bundles);
    computeNormalTexts();
    feedPages();
    invalidateProperties();
}

void AirPremiumMembershipPanel::setSubscriptionBundles(SubscriptionBundles bundles) {
    subscriptionBundles_ = std::move(bundles);
    computeGoldTexts();
    feedPages();
    invalidateProperties();
}

void AirPremiumMembershipPanel::setUserBalance(int32_t balance) {
    userBalance_ = balance;
    userBalanceAmountText_ = AmountText::coins(balance);
    // The shortfall depends on both deal and balance, so it is derived here and in
    // computeNormalTexts: a deal of 500 coins and a balance of 120 give 380. It turns negative
    // once the balance exceeds the price, but a click on the card does not lead to that page then.
    if (normalBundle_) notEnoughMoneyNormalVipAmountText_ = AmountText::coins(normalBundle_->coins() - balance);
    feedPages();
    invalidateProperties();
}

// The cards do not show the status, so feeding the pages is enough and nothing is invalidated.
void AirPremiumMembershipPanel::setVipStatus(Text status) {
    vipStatus_ = std::move(status);
    feedPages();
}

void AirPremiumMembershipPanel::setUserEnteredDialogAsVip(bool entered) {
    userEnteredDialogAsVip_ = entered;
    feedPages();
}

// No page takes this value; it decides the gold card's visibility and the central text in
// commitProperties.
void AirPremiumMembershipPanel::setSubscriptionsEnabled(bool enabled) {
    subscriptionsEnabled_ = enabled;
    invalidateProperties();
}

void AirPremiumMembershipPanel::setHasLoadingError(bool error) {
    hasLoadingError_ = error;
    invalidateProperties();
}

void AirPremiumMembershipPanel::setPortrait(bool v) {
    if (portrait_ == v) return;
    portrait_ = v;
    // The early return above guarantees that the value changed, so the old one is !v.
    dispatchPropertyChange(Text("portrait"), Value(!v), Value(v));
    feedPages();
    invalidateDisplayList();
}

// --- derived values

void AirPremiumMembershipPanel::computeNormalTexts() {
    const auto normal = std::find_if(vipBundles_.begin(), vipBundles_.end(), [](const auto& bundle) {
        return bundle && bundle->id().view() == NORMAL_BUNDLE_ID;
    });
    // Without the normal deal the card keeps what it showed.
    if (normal == vipBundles_.end()) return;
    // The deal itself is kept as well as its texts: the click handler compares its price with the
    // balance, and the pages receive it as their selected bundle.
    normalBundle_ = *normal;
    normalBundleCoinsAmountText_ = AmountText::coins(normalBundle_->coins());
    notEnoughMoneyNormalVipAmountText_ = AmountText::coins(normalBundle_->coins() - userBalance_);
}

void AirPremiumMembershipPanel::computeGoldTexts() {
    // The first of the lowest prices wins; an offer without a price is never the cheapest.
    int32_t lowest = std::numeric_limits<int32_t>::max();
    std::shared_ptr<SubscriptionBundleAir> cheapest;
    for (const auto& bundle : subscriptionBundles_) {
        // A NaN price fails this comparison, which is how an offer without a price drops out. With
        // prices 2499, 999 and 999 the second offer is taken, because the third is not below 999.
        if (!bundle || !(bundle->price < lowest)) continue;
        // Keeps the cast below within the range of int32_t; converting a double outside it is
        // undefined. The upper end is covered by the comparison with lowest.
        if (!(bundle->price >= std::numeric_limits<int32_t>::min())) continue;
        lowest = static_cast<int32_t>(bundle->price);
        cheapest = bundle;
    }
    // With no priced offer, or an empty list, the card's texts stay as they were; update() passes
    // through here with an empty list.
    if (!cheapest) return;
    goldBundleCoinsAmountText_ = AmountText::coins(cheapest->coins);
    goldBundlePriceAmountText_ = cheapest->mobilePrice;
}

// Asks the subscription page's class, so that the hint and that page name the same store.
Text AirPremiumMembershipPanel::storeName() const {
    return AirSubscriptionMembershipPanel::storeName();
}

// --- the cards and pages

void AirPremiumMembershipPanel::handleNormalBundleClicked() {
    // Before the deals arrived there is nothing to buy.
    if (!normalBundle_) return;
    // A balance equal to the price is enough: for a deal of 500 coins, 499 leads to the
    // missing-coins page and 500 to the confirmation.
    toState(userBalance_ < normalBundle_->coins() ? NOT_ENOUGH_MONEY_STATE : VIP_CONFIRMATION_STATE);
}

void AirPremiumMembershipPanel::handleGoldBundleClicked() {
    // Before the offers arrived (or after they failed) the card leads nowhere.
    if (subscriptionBundles_.empty()) return;
    // A single offer needs no list to choose from and is treated as if it had been picked there.
    if (subscriptionBundles_.size() == 1) {
        handleGoldBundleSelected(subscriptionBundles_.front());
        return;
    }
    toState(SUBSCRIPTIONS_STATE);
}

void AirPremiumMembershipPanel::handleGoldBundleSelected(const std::shared_ptr<SubscriptionBundleAir>& bundle) {
    if (!bundle) return;
    // Stored before the state changes, because the cancel page may be created by that change and
    // takes its bundle from this member.
    selectedBundle_ = bundle;
    feedPages();
    if (bundle->active) {
        toState(SUBSCRIPTION_CANCEL_CONFIRMATION_STATE);
        return;
    }
    // The panel stays in its current state here; what follows the purchase request is left to the
    // listener of this event, which carries the bundle.
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(GET_GOLD_VIP_SUBSCRIPTION),
                                                     Value(std::static_pointer_cast<Object>(bundle))));
}

// Ends the page's event here, since the panel answers with its own. An event of another class is
// swallowed without effect, and a null bundle is turned away by handleGoldBundleSelected.
void AirPremiumMembershipPanel::bundleSelected(Event& event) {
    event.stopPropagation();
    if (auto* data = dynamic_cast<KalvoVMDataEvent*>(&event))
        handleGoldBundleSelected(data->data.as<SubscriptionBundleAir>());
}

void AirPremiumMembershipPanel::termsLinked(Event& event) {
    event.stopPropagation();
    handleTermsLink();
}

// The panel does not remove itself; the bubbling event leaves closing to whoever listens.
void AirPremiumMembershipPanel::closeClicked() {
    dispatchEvent(std::make_shared<Event>(Text(CLOSE), true, true));
}

// Takes a std::string because the bound listener must own the name for as long as it lives. An
// empty name returns to the cards.
void AirPremiumMembershipPanel::resetTo(const std::string& state) {
    setCurrentState(Text(state));
}

void AirPremiumMembershipPanel::handleTermsLink() {
    // Whatever the link names, the support page opens, and only as a web address.
    const Text& support = Mapping::getInstance().supportUrl;
    if (support.isNull() || !platform::PageHost::isWebAddress(support.view())) {
        platform::Log::instance().getLogger("com.kalvo.premiumMembership.apps")->warn("no support page to open");
        return;
    }
    // Without an opener the click has no effect.
    if (linkOpener_) linkOpener_->openLink(support.view(), "_blank");
}

void AirPremiumMembershipPanel::update() {
    // The copy is needed because the next call empties the member. Pages thus receive an empty
    // list and then the offers again, although the bundle pointers are the same.
    auto bundles = subscriptionBundles_;
    setSubscriptionBundles({});
    setSubscriptionBundles(std::move(bundles));
    invalidateProperties();
}

void AirPremiumMembershipPanel::toState(const char* state) {
    setCurrentState(Text(state));
}

// Returns the page in the slot, or creates it with one reset listener. The slot is a reference to
// the member and is filled before feedPages, which finds pages only through those members; a new
// page thus starts with the current values.
template <class Page>
std::shared_ptr<Page> AirPremiumMembershipPanel::makePage(std::shared_ptr<Page>& slot, const char* resetState) {
    if (slot) return slot;
    slot = std::make_shared<Page>();
    listening_.push_back(slot->addEventListener(
        Text(kReset), weakly(this, &AirPremiumMembershipPanel::resetTo, std::string(resetState))));
    feedPages();
    return slot;
}

DisplayObjectPtr AirPremiumMembershipPanel::pageFor(std::string_view state) {
    if (state == NOT_ENOUGH_MONEY_STATE) return makePage(notEnoughMoney_, "");
    if (state == VIP_CONFIRMATION_STATE) return makePage(confirmation_, "");
    if (state == CONGRATULATIONS_STATE) return makePage(congratulations_, "");
    // Same class as the page above but a separate instance, since feedPages tells one that it is
    // about normal VIP and the other that it is not.
    if (state == CONGRATULATIONS_SUBSCRIPTION_STATE) return makePage(subscriptionCongratulations_, "");
    // Leaving this page leads to the list of offers, also when a single active offer had brought
    // the user here straight from the card.
    if (state == SUBSCRIPTION_CANCEL_CONFIRMATION_STATE) return makePage(cancelConfirmation_, SUBSCRIPTIONS_STATE);
    if (state == SUBSCRIPTIONS_STATE) {
        // Must come before the listeners below: makePage also returns an existing page, and
        // registering on it again would handle each selection twice.
        if (subscriptions_) return subscriptions_;
        auto page = makePage(subscriptions_, "");
        const auto weak = platform::weakOf(this);
        listening_.push_back(
            page->addEventListener(Text(AirSubscriptionBundleCanvas::BUNDLE_SELECTED),
                                   platform::weakly(weak, &AirPremiumMembershipPanel::bundleSelected)));
        listening_.push_back(page->addEventListener(Text(platform::TextEvent::LINK),
                                                    platform::weakly(weak, &AirPremiumMembershipPanel::termsLinked)));
        return page;
    }
    // Made without makePage, as the preloader has no reset listener and takes no values from
    // feedPages.
    if (state == SUBSCRIPTION_LOADER) {
        if (!loader_) {
            loader_ = std::make_shared<CenteredPreloaderWithText>();
            loader_->setName(Text("subscriptionPreloader"));
            loader_->setPreloadingText(texts::world::mobileVipSubscriptionLoading());
            loader_->setLoaderBackgroundAlpha(0.6);
            loader_->setPercentWidth(100);
            loader_->setPercentHeight(100);
        }
        return loader_;
    }
    // The base state, like any unlisted one, has no page and leaves the cards uncovered.
    return nullptr;
}

void AirPremiumMembershipPanel::stateEntered() {
    auto next = pageFor(currentState().view());
    // Also covers going from one state without a page to another, where both are null.
    if (next == currentPage_) return;
    // The parent is checked first because removeChild expects a child of this panel. The page
    // removed stays in its slot and is shown again on the next entry.
    if (currentPage_ && currentPage_->parent().get() == this) removeChild(currentPage_);
    currentPage_ = next;
    if (currentPage_) addChild(currentPage_);
}

// Pushes the current values to the pages that exist and skips the others, so it may be called at
// any time. A new input that a page shows has to be added here as well as in its setter.
void AirPremiumMembershipPanel::feedPages() {
    if (notEnoughMoney_) {
        notEnoughMoney_->setSelectedBundle(normalBundle_);
        notEnoughMoney_->setUserBalance(userBalance_);
        notEnoughMoney_->setNotEnoughMoneyVipAmountText(notEnoughMoneyNormalVipAmountText_);
        notEnoughMoney_->setVipStatus(vipStatus_);
    }
    if (confirmation_) {
        confirmation_->setSelectedBundle(normalBundle_);
        confirmation_->setSelectedBundleCoinsAmountText(normalBundleCoinsAmountText_);
        confirmation_->setVipStatus(vipStatus_);
    }
    if (congratulations_) {
        congratulations_->setUserEnteredDialogAsVip(userEnteredDialogAsVip_);
        congratulations_->setNormalVIP(true);
    }
    if (subscriptionCongratulations_) {
        subscriptionCongratulations_->setUserEnteredDialogAsVip(userEnteredDialogAsVip_);
        subscriptionCongratulations_->setNormalVIP(false);
    }
    if (subscriptions_) {
        subscriptions_->setSubscriptionBundles(subscriptionBundles_);
        subscriptions_->setPortrait(portrait_);
        subscriptions_->setGoldBundleCoinsAmountText(goldBundleCoinsAmountText_);
        subscriptions_->setVipStatus(vipStatus_);
    }
    if (cancelConfirmation_) cancelConfirmation_->setSelectedBundle(selectedBundle_);
}

// --- life cycle

void AirPremiumMembershipPanel::createChildren() {
    uikit::Canvas::createChildren();
    // A non-empty list means the parts are already wired and added. makePage appends to it too,
    // but is reached only through the state listener registered just below.
    if (!listening_.empty()) return;
    listening_.push_back(
        addEventListener(Text(platform::StateChangeEvent::CURRENT_STATE_CHANGE),
                         platform::weakly(platform::weakOf(this), &AirPremiumMembershipPanel::stateEntered)));
    listening_.push_back(onClick(*goldCard_, this, &AirPremiumMembershipPanel::handleGoldBundleClicked));
    listening_.push_back(onClick(*normalCard_, this, &AirPremiumMembershipPanel::handleNormalBundleClicked));
    listening_.push_back(onClick(*closeButton_, this, &AirPremiumMembershipPanel::closeClicked));
    listening_.push_back(hintText_->addEventListener(Text(platform::TextEvent::LINK),
                                                     weakly(this, &AirPremiumMembershipPanel::termsLinked)));
    buildCards();
}

// The order of adding is the stacking order: the close button comes last and lies above the cards,
// while a page added later covers them all.
void AirPremiumMembershipPanel::buildCards() {
    goldCard_->addChild(goldHeadline_);
    for (const auto& line : goldTeaser_) goldCard_->addChild(line);
    goldCard_->addChild(goldSticker_);
    goldCard_->addChild(goldPrice_);
    addChild(goldCard_);
    normalCard_->addChild(normalHeadline_);
    for (const auto& line : normalTeaser_) normalCard_->addChild(line);
    normalCard_->addChild(normalPrice_);
    addChild(normalCard_);
    addChild(centralText_);
    addChild(hintText_);
    addChild(closeButton_);
}

void AirPremiumMembershipPanel::commitProperties() {
    uikit::Canvas::commitProperties();
    goldHeadline_->setText(texts::world::mobileVipGoldCardHeadline);
    for (int i = 0; i < kGoldTeaserLines; ++i) goldTeaser_[i]->setText(kGoldTeasers[i]());
    const Value goldCoins[] = {Value(goldBundleCoinsAmountText_)};
    goldSticker_->setText(texts::world::mobileVipGoldSticker(goldCoins[0]));
    goldPrice_->setText(goldBundlePriceAmountText_);
    normalHeadline_->setText(texts::world::mobileVipNormalCardHeadline);
    for (int i = 0; i < kNormalTeaserLines; ++i) normalTeaser_[i]->setText(kNormalTeasers[i]());
    normalPrice_->setText(normalBundleCoinsAmountText_);
    // Without subscriptions there is no gold card; a failed offer says so between the cards.
    goldCard_->setVisible(subscriptionsEnabled_);
    const Value balance[] = {Value(userBalanceAmountText_)};
    // The error text replaces the balance only while subscriptions are enabled; without them a
    // failed offer does not concern the user.
    centralText_->setText(subscriptionsEnabled_ && hasLoadingError_ ? texts::world::mobileVipSubscriptionLoadingError()
                                                                    : texts::world::mobileVipBalance(balance[0]));
    const Value store[] = {Value(storeName())};
    hintText_->setHtmlText(texts::world::mobileVipHint(store[0]));
}

// A stage of 360 by 800 has the ratio 0.45 and is narrow, so the width is fixed upright and the
// height lying. At 768 by 1024 the ratio is 0.75, and it is the other way round. Exactly 9:16 does
// not count as narrow.
bool AirPremiumMembershipPanel::widthIsFixed() const {
    double w = 0;
    double h = 0;
    if (auto gui = screen_ ? screen_() : std::nullopt) {
        w = gui->stageWidth();
        h = gui->stageHeight();
    }
    const double shorter = std::min(w, h);
    const double longer = std::max(w, h);
    // The check of longer avoids 0 / 0 when there is no GUI manager; such a screen is not narrow,
    // which fixes the height upright.
    const bool narrow = longer > 0 && shorter / longer < kNarrowRatio;
    return narrow == portrait_;
}

void AirPremiumMembershipPanel::updateDisplayList(double w, double h) {
    uikit::Canvas::updateDisplayList(w, h);
    closeButton_->setActualSize(uikit::CloseButton::MOBILE_SIZE, uikit::CloseButton::MOBILE_SIZE);
    closeButton_->move(std::max(0.0, w - uikit::CloseButton::MOBILE_SIZE - kPadding), kPadding);
    // Upright the cards stand one above the other, lying side by side.
    const double top = kPadding + uikit::CloseButton::MOBILE_SIZE;
    // The height left for the cards after the strips and gaps. On a panel too low for them it
    // becomes zero instead of negative.
    const double free = std::max(0.0, h - top - kCentral - kHint - 3 * kPadding);
    double cardW = std::max(0.0, w - 2 * kPadding);
    double cardH = free / 2;
    double normalX = kPadding;
    double normalY = top + cardH + kCentral + kPadding;
    if (!portrait_) {
        // Three gaps frame two columns: a width of 640 gives cards of 305, the second starting at
        // 325 and ending at 630, one gap before the edge.
        cardW = std::max(0.0, (w - 3 * kPadding) / 2);
        // Lying, the central text is not between the cards, so its strip is added to their height.
        cardH = free + kCentral;
        normalX = 2 * kPadding + cardW;
        normalY = top;
    }
    goldCard_->setActualSize(cardW, cardH);
    goldCard_->move(kPadding, top);
    normalCard_->setActualSize(cardW, cardH);
    normalCard_->move(normalX, normalY);
    centralText_->setActualSize(std::max(0.0, w - 2 * kPadding), kCentral);
    centralText_->move(kPadding, portrait_ ? top + cardH : top + cardH + kPadding);
    // The hint takes the normal card's column and width but is measured from the bottom edge.
    // Upright, the card ends one gap above it.
    hintText_->setActualSize(cardW, kHint);
    hintText_->move(normalX, std::max(0.0, h - kHint - kPadding));
    // The labels are children of a card, so these positions count from the card's corner, not the
    // panel's.
    auto placeIn = [](platform::UIComponent& label, double width, double y, double height) {
        label.setActualSize(std::max(0.0, width - 2 * kPadding), height);
        label.move(kPadding, y);
    };
    placeIn(*goldHeadline_, cardW, 0, kBanner);
    double y = kBanner;
    for (const auto& line : goldTeaser_) {
        placeIn(*line, cardW, y, kLine);
        y += kLine;
    }
    placeIn(*goldSticker_, cardW, y, kLine);
    // The price sits at the card's bottom, at 272 in a card 300 high, unless the rows reach
    // further down; then it follows the sticker's row.
    placeIn(*goldPrice_, cardW, std::max(y + kLine, cardH - kBanner), kBanner);
    placeIn(*normalHeadline_, cardW, 0, kBanner);
    y = kBanner;
    for (const auto& line : normalTeaser_) {
        placeIn(*line, cardW, y, kLine);
        y += kLine;
    }
    // There is no sticker on this card, so y is already the end of the rows.
    placeIn(*normalPrice_, cardW, std::max(y, cardH - kBanner), kBanner);
    // The page covers the whole panel, whichever way the cards are arranged.
    if (currentPage_)
        if (auto* page = dynamic_cast<UIComponent*>(currentPage_.get())) page->setActualSize(w, h);
}

}  // namespace kalvo::premiumMembership
