/*
 * Shows the VIP offers and leads a click on a deal to the page that fits it. Property setters
 * store a value, announce it through changed(), which also feeds the pages, and refresh the texts
 * derived from it. A deal click selects the deal and then sets the current state; the state-change
 * listener makes the page if needed, feeds it and swaps what is on display. commitProperties()
 * writes the stored values into the base view and the Gold options, and a null state brings back
 * the base view alone. Purchases and closing leave the panel as events.
 */
#include "module/premiumMembership/view/PremiumMembershipPanel.h"

#include <string>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "module/premiumMembership/Billing.texts.h"
#include "module/premiumMembership/view/NormalVipConfirmationCanvas.h"
#include "module/premiumMembership/view/NotEnoughMoneyCanvas.h"
#include "module/premiumMembership/view/VipArt.h"
#include "module/premiumMembership/view/VipCongratulationsCanvas.h"
#include "module/premiumMembership/view/VipDealBox.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/State.h"
#include "platform/ui/controls/Alert.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/view/controls/AmountText.h"

namespace kalvo::premiumMembership {

namespace {

constexpr double MARGIN = 20;
constexpr double TEASER_TOP = 120;
constexpr double DEALS_TOP = 340;
// Rows are addressed by index elsewhere: createBaseView() gives bands and the Gold mark by
// position, and commitProperties() swaps the text at index 3. A reordering of the texts below has
// to be carried over to both.
constexpr std::size_t TEASER_ROWS = 9;
// The rows' texts, top to bottom; the fourth says another thing to users who may not give coins away.
constexpr texts::TextRef<0> kTeasers[TEASER_ROWS] = {
    texts::billing::vipTeaser1, texts::billing::vipTeaser2, texts::billing::vipTeaser3,
    texts::billing::vipTeaser4, texts::billing::vipTeaser5, texts::billing::vipTeaser6,
    texts::billing::vipTeaser7, texts::billing::vipTeaser8, texts::billing::vipTeaser9};

// The order has to match the deal list: box i shows the price of vipBundles_[i] and its click
// picks the same entry, with the Gold deal at GOLD_DEAL. The last number of each entry is the
// box's width, which createBaseView() uses to place the next box.
const VipDealBox::Look DEAL_LOOKS[PremiumMembershipPanel::DEAL_COUNT] = {
    {"dealBox1", "deal1monthsLabel", 1, texts::billing::vipMembershipMonth, "VIPDeal1Box", "VIPDeal1BoxHover", false,
     170},
    {"dealBox3", "deal3monthsLabel", 3, texts::billing::vipMembershipMonths, "VIPDeal3Box", "VIPDeal3BoxHover", false,
     190},
    {"dealBoxGold", "deal6monthsLabel", 6, texts::billing::vipMembershipMonths, "VIPDealGoldBox", "VIPDealGoldBoxHover",
     true, 340},
};

// Gives back a text with a name and a width but no content or position. Callers set the content,
// and one they don't move stays at the upper left corner of its container, as the headlines do.
std::shared_ptr<PatchedText> copyText(const char* name, double width) {
    auto text = std::make_shared<PatchedText>();
    text->setName(Text(name));
    text->setSelectable(false);
    text->setMouseEnabled(false);
    text->setWidth(width);
    return text;
}

// The position is relative to the container the part is later added to, not to the panel.
std::shared_ptr<platform::Canvas> part(const char* name, double x, double y, double w, double h) {
    auto canvas = std::make_shared<platform::Canvas>();
    canvas->setName(Text(name));
    canvas->move(x, y);
    canvas->setWidth(w);
    canvas->setHeight(h);
    return canvas;
}

// The width of 140 is also written into the callers' positions, which subtract it to align the
// button with the right edge; both have to change together.
std::shared_ptr<uikit::Button> button(const char* name, const texts::TextRef<0>& caption) {
    auto b = std::make_shared<uikit::Button>();
    b->setName(Text(name));
    b->setLabel(caption());
    b->setButtonMode(true);
    b->setUseHandCursor(true);
    b->setWidth(140);
    return b;
}

// A price in hundredths with its currency code: "9.99 EUR".
Text moneyText(int32_t hundredths, const Text& currency) {
    // Cents below ten need a leading zero: 905 splits into 9 and 5 and becomes "9.05", where plain
    // joining would give "9.5". A null or empty currency leaves the bare number.
    const int32_t cents = hundredths % 100;
    std::string text = std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
    if (!currency.isNull() && !currency.empty()) text += " " + currency.str();
    return Text(text);
}

// "GOLD_VIP" and "HIDDEN_GOLD" hold a Gold membership that a purchase extends.
bool isGoldStatus(const Text& status) {
    // A null status counts as not Gold, so the first-purchase wording is chosen for it.
    return !status.isNull() && (status.view() == "GOLD_VIP" || status.view() == "HIDDEN_GOLD");
}

}  // namespace

PremiumMembershipPanel::PremiumMembershipPanel() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    // The states are registered with little more than their names. What is on display in a state
    // is decided in stateEntered(), so a new state needs a branch there as well as an entry here.
    for (const char* state :
         {NOT_ENOUGH_MONEY_STATE, VIP_CONFIRMATION_STATE, CONGRATULATIONS_STATE, GOLD_VIP_OPTIONS_STATE})
        addState(platform::State{Text(state), Text(), {}});
    // setUserBalance() returns early for 0, the starting balance, so the matching text has to be
    // set here or a user without coins would leave it unset.
    userBalanceAmountText_ = AmountText::coins(0);
}

PremiumMembershipPanel::~PremiumMembershipPanel() = default;

// --- properties

void PremiumMembershipPanel::changed(const char* property, const Value& old, const Value& now) {
    // The field must hold its new value before this is called, since listeners of the change event
    // may read it and feedPages() copies from the fields. Listeners run before the pages are fed.
    invalidateProperties();
    dispatchPropertyChange(Text(property), old, now);
    feedPages();
}

// The field is passed by reference and written before the event goes out. An equal text stops
// here, so a change of the source that leaves the text alone, such as another deal at the same
// price, raises no event for the text.
void PremiumMembershipPanel::setDerived(Text& field, const char* property, const Text& now) {
    if (field == now) return;
    const Text old = field;
    field = now;
    changed(property, Value(old), Value(now));
}

void PremiumMembershipPanel::setUserBalance(int32_t balance) {
    if (balance == userBalance_) return;
    const int32_t old = userBalance_;
    userBalance_ = balance;
    changed("userBalance", Value(old), Value(balance));
    setDerived(userBalanceAmountText_, "userBalanceAmountText", AmountText::coins(balance));
    // Both missing amounts depend on the balance as well as on a price, so they are refreshed here
    // and again when the deals or the selection change. With a balance of 300 and a price of 1000
    // the amount is 700; a balance raised to 400 makes it 600.
    recomputeGoldText();
    if (selectedBundle_)
        setDerived(notEnoughMoneyVipAmountText_, "notEnoughMoneyVipAmountText",
                   AmountText::coins(selectedBundle_->coins() - userBalance_));
}

void PremiumMembershipPanel::setVipStatus(const Text& status) {
    if (status == vipStatus_) return;
    const Text old = vipStatus_;
    vipStatus_ = status;
    changed("vipStatus", Value(old), Value(status));
}

void PremiumMembershipPanel::setCanGrant(bool can) {
    if (can == canGrant_) return;
    canGrant_ = can;
    // Past the guard the old value can only be the opposite of the new one, so it needs no copy.
    // The other yes-or-no setters do the same.
    changed("canGrant", Value(!can), Value(can));
}

void PremiumMembershipPanel::setVipBundles(Bundles bundles) {
    // The lists are equal when they hold the same pointers in the same order, so a deal changed in
    // place inside the same list goes unnoticed here.
    if (bundles == vipBundles_) return;
    vipBundles_ = std::move(bundles);
    // The event carries neither the old nor the new list; a listener has to read vipBundles()
    // itself.
    changed("vipBundles", Value(), Value());
    recomputeGoldText();
}

void PremiumMembershipPanel::setGoldVipBundle(std::shared_ptr<GoldVipBundle> bundle) {
    if (bundle == goldVipBundle_) return;
    auto old = std::move(goldVipBundle_);
    goldVipBundle_ = std::move(bundle);
    changed("goldVipBundle", Value(old), Value(goldVipBundle_));
    // Without a bundle the amount text keeps its last value.
    if (goldVipBundle_)
        setDerived(goldVipBundleCoinsAmountText_, "goldVipBundleCoinsAmountText",
                   AmountText::coins(goldVipBundle_->coins()));
}

void PremiumMembershipPanel::setSelectedBundle(std::shared_ptr<VipBundle> bundle) {
    if (bundle == selectedBundle_) return;
    auto old = std::move(selectedBundle_);
    selectedBundle_ = std::move(bundle);
    // This first feeding hands the pages the new deal with the previous amount texts. The
    // recomputation that follows feeds them again for each text that changes, so they match once
    // the setter returns.
    changed("selectedBundle", Value(old), Value(selectedBundle_));
    recomputeSelectedTexts();
}

void PremiumMembershipPanel::setSubscriptionEnabled(bool enabled) {
    if (enabled == subscriptionEnabled_) return;
    subscriptionEnabled_ = enabled;
    changed("subscriptionEnabled", Value(!enabled), Value(enabled));
}

void PremiumMembershipPanel::setCoinsSubscriptionEnabled(bool enabled) {
    if (enabled == coinsSubscriptionEnabled_) return;
    coinsSubscriptionEnabled_ = enabled;
    changed("coinsSubscriptionEnabled", Value(!enabled), Value(enabled));
}

void PremiumMembershipPanel::setUserEnteredDialogAsVip(bool entered) {
    if (entered == userEnteredDialogAsVip_) return;
    userEnteredDialogAsVip_ = entered;
    changed("userEnteredDialogAsVip", Value(!entered), Value(entered));
}

void PremiumMembershipPanel::recomputeGoldText() {
    // The Gold deal is found by position, so a list shorter than three is not searched for it. In
    // that case, or with a null Gold entry, the text stays as it was.
    if (vipBundles_.size() < DEAL_COUNT || !vipBundles_[GOLD_DEAL]) return;
    setDerived(notEnoughMoneyGoldVipAmountText_, "notEnoughMoneyGoldVipAmountText",
               AmountText::coins(vipBundles_[GOLD_DEAL]->coins() - userBalance_));
}

void PremiumMembershipPanel::recomputeSelectedTexts() {
    // No deal selected: the texts stay as they were.
    if (!selectedBundle_) return;
    setDerived(selectedBundleCoinsAmountText_, "selectedBundleCoinsAmountText",
               AmountText::coins(selectedBundle_->coins()));
    setDerived(notEnoughMoneyVipAmountText_, "notEnoughMoneyVipAmountText",
               AmountText::coins(selectedBundle_->coins() - userBalance_));
}

bool PremiumMembershipPanel::richEnoughForGoldVip() const {
    // An incomplete list counts as not affordable, which makes commitProperties() choose the
    // missing-coins parts over the buy part.
    if (vipBundles_.size() < DEAL_COUNT || !vipBundles_[GOLD_DEAL]) return false;
    return getUserRichEnoughForBuyingVIP(vipBundles_[GOLD_DEAL]->coins(), userBalance_);
}

// --- operations

void PremiumMembershipPanel::handleBundleClicked(const std::shared_ptr<VipBundle>& bundle) {
    if (!bundle) return;
    // The deal is selected before the state changes, so the page is fed the right deal and amounts
    // when it is entered. A balance equal to the price is enough: 500 coins for a deal of 500 lead
    // to the confirmation, 499 to the missing-coins page.
    setSelectedBundle(bundle);
    setCurrentState(Text(userBalance_ < bundle->coins() ? NOT_ENOUGH_MONEY_STATE : VIP_CONFIRMATION_STATE));
}

void PremiumMembershipPanel::handleGoldBundleClicked() {
    if (vipBundles_.size() < DEAL_COUNT || !vipBundles_[GOLD_DEAL]) return;
    // The balance is not looked at here: the options page serves both cases, and
    // commitProperties() picks the parts that fit. The selection also gives that page the price
    // for its sticker.
    setSelectedBundle(vipBundles_[GOLD_DEAL]);
    setCurrentState(Text(GOLD_VIP_OPTIONS_STATE));
}

void PremiumMembershipPanel::dealClicked(std::size_t index) {
    // Until the three deals are there a click does nothing.
    if (vipBundles_.size() < DEAL_COUNT) return;
    if (index == GOLD_DEAL)
        handleGoldBundleClicked();
    else
        handleBundleClicked(vipBundles_[index]);
}

void PremiumMembershipPanel::handleGoldVipSubscription() {
    // The data is the subscription's own bundle, not the selected deal, which at this point is the
    // six-month Gold deal bought with coins.
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(OPEN_PAYMENT_WALL_SUBSCRIPTION), Value(goldVipBundle_)));
}

void PremiumMembershipPanel::buyGoldVip() {
    // One purchase per showing of the options, as on the confirmation page.
    if (!buyVipButton_ || !buyVipButton_->enabled() || !selectedBundle_) return;
    // The disabled button is the lock. It is set before the event goes out, so a listener that
    // leads back here during the dispatch cannot raise a second purchase. The container's
    // added-to-stage listener releases it.
    buyVipButton_->setEnabled(false);
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(GET_VIP), Value(selectedBundle_)));
}

void PremiumMembershipPanel::resetView() {
    // The state is left before the deal is dropped. The other way round, feedPages() would pass
    // the null deal to a congratulations page still in its state and turn it from the Gold to the
    // normal form.
    setCurrentState(Text());
    setSelectedBundle(nullptr);
}

void PremiumMembershipPanel::close() {
    // The panel returns to its base view first, so listeners of "close" find no state and no
    // selected deal.
    resetView();
    dispatchEvent(std::make_shared<Event>(Text(CLOSE)));
}

void PremiumMembershipPanel::handleShowBillingScreen() {
    dispatchEvent(std::make_shared<Event>(Text(SHOW_BILLING_SCREEN)));
}

// --- the view

void PremiumMembershipPanel::createChildren() {
    platform::Canvas::createChildren();
    // The close button is the first part createBaseView() makes, so its presence means the view is
    // built. Without this check a second call would add the children and their listeners twice.
    if (closeButton_) return;
    listeners_.push_back(
        addEventListener(Text(StateChangeEvent::CURRENT_STATE_CHANGE),
                         platform::weakly(platform::weakOf(this),
                                          [](PremiumMembershipPanel* panel, Event&) { panel->stateEntered(); })));
    createBaseView();
    feedPages();
}

void PremiumMembershipPanel::createBaseView() {
    // The handlers get the panel through a weak reference. The panel owns its children, and a
    // strong reference held in a child's listener would close a cycle that keeps both alive.
    auto self = platform::weakOf(this);
    closeButton_ = std::make_shared<uikit::CloseButton>(false);
    closeButton_->setName(Text("PremiumMembershipPanelClose"));
    listeners_.push_back(closeButton_->addEventListener(
        Text(platform::MouseEvent::CLICK),
        platform::weakly(self, [](PremiumMembershipPanel* panel, Event&) { panel->close(); })));
    addChild(closeButton_);

    title_ = std::make_shared<platform::Label>();
    title_->setName(Text("title"));
    title_->setStyle(Text("fontSize"), Value(20));
    title_->setStyle(Text("fontWeight"), Value(Text("bold")));
    title_->setHtmlText(texts::billing::shareWindowTitle());
    title_->move(MARGIN, MARGIN);
    addChild(title_);

    auto standard = std::make_shared<StandardVIPIcon>();
    standard->setName(Text("StandardVIPIcon"));
    // Counted from the right edge: the Gold sign ends two margins, 40, before it, and this one
    // ends a further margin, 20, before the Gold sign begins.
    standard->setX(WIDTH - 2 * VipSignArt::SIZE - 3 * MARGIN);
    standard->setY(MARGIN + 24);
    addChild(standard);
    auto gold = std::make_shared<GoldVIPIcon>();
    gold->setName(Text("GoldVIPIcon"));
    gold->setX(WIDTH - VipSignArt::SIZE - 2 * MARGIN);
    gold->setY(MARGIN + 24);
    addChild(gold);

    // The names count from one while the index counts from zero, so index 3 is "vipTeaser4". The
    // texts are left to commitProperties(), because the fourth depends on canGrant_, which can
    // change later.
    for (std::size_t i = 0; i < TEASER_ROWS; ++i) {
        auto row = std::make_shared<VipTeaserTextPMP>();
        row->setName(Text("vipTeaser" + std::to_string(i + 1)));
        // Rows 1, 3, 5 and 7 on a band; the last two are Gold members' advantages.
        row->setHasRowBackground(i % 2 == 0 && i < 7);
        row->setIsForGoldMembersOnly(i >= 7);
        row->move(MARGIN, TEASER_TOP + static_cast<double>(i) * VipTeaserTextPMP::ROW_HEIGHT);
        row->setWidth(WIDTH / 2);
        row->setHeight(VipTeaserTextPMP::ROW_HEIGHT);
        addChild(row);
        teaserRows_.push_back(row);
    }

    // With widths of 170, 190 and 340 and gaps of 10 the boxes start at 20, 200 and 400. The last
    // ends at 740, which leaves the same margin of 20 on the right; a wider box would use that up.
    double x = MARGIN;
    for (std::size_t i = 0; i < DEAL_COUNT; ++i) {
        auto box = std::make_shared<VipDealBox>(DEAL_LOOKS[i]);
        box->move(x, DEALS_TOP);
        x += DEAL_LOOKS[i].width + 10;
        // The index is captured by value, so each box keeps its own number after the loop has
        // moved on.
        listeners_.push_back(box->addEventListener(
            Text(platform::MouseEvent::CLICK),
            platform::weakly(self, [i](PremiumMembershipPanel* panel, Event&) { panel->dealClicked(i); })));
        addChild(box);
        dealBoxes_[i] = box;
    }

    bottomBox_ = part("bottomBox", 0, HEIGHT - 40, WIDTH, 40);
    userBalanceText_ = std::make_shared<platform::Label>();
    userBalanceText_->setName(Text("userBalanceText"));
    userBalanceText_->move(MARGIN, 10);
    bottomBox_->addChild(userBalanceText_);
    addChild(bottomBox_);
}

// Runs once, on the first entry into the Gold options state; later entries reuse the container. It
// builds the parts for all cases side by side and leaves it to commitProperties() to show those
// that apply. The container is 520 wide and centred, so it starts at 120, and its parts are inset
// by 16 on both sides.
void PremiumMembershipPanel::createGoldVipOptions() {
    auto self = platform::weakOf(this);
    const double w = 520;
    goldVipContainer_ = part("goldVipContainer", (WIDTH - w) / 2, 30, w, HEIGHT - 60);
    goldVipContainer_->setStyle(Text("backgroundColor"), Value(0xFFFFFF));

    auto close = std::make_shared<uikit::CloseButton>(false);
    close->setName(Text("goldVipOptionsClose"));
    close->move(w - 24, 6);
    listeners_.push_back(close->addEventListener(
        Text(platform::MouseEvent::CLICK),
        platform::weakly(self, [](PremiumMembershipPanel* panel, Event&) { panel->resetView(); })));
    goldVipContainer_->addChild(close);

    auto choose = part("buyGoldVipChooseOptionContainer", 16, 12, w - 32, 70);
    auto chooseLabel = copyText("chooseGoldVipOptionLabel", w - 140);
    chooseLabel->setHtmlText(texts::billing::goldVIPconfirmationTitle());
    chooseLabel->move(72, 20);
    choose->addChild(chooseLabel);
    auto sign = std::make_shared<GoldVIPIcon>();
    sign->setName(Text("goldVipSign"));
    choose->addChild(sign);
    goldVipContainer_->addChild(choose);

    // Buying for coins: the buy part while the balance suffices, else the missing coins and
    // the coin purchase.
    buyGoldVipContainer_ = part("buyGoldVipContainer", 16, 92, w - 32, 150);
    auto headline = copyText("goldVIBuyHeadline", w - 200);
    headline->setHtmlText(texts::billing::goldVIPforCoinsBundleTitle());
    buyGoldVipContainer_->addChild(headline);
    auto copy = copyText("goldVIBuyCopy", w - 200);
    copy->setHtmlText(texts::billing::goldVIPforCoinsReason1());
    copy->move(0, 30);
    buyGoldVipContainer_->addChild(copy);
    buyVipSticker_ = std::make_shared<BillingPriceSticker>();
    buyVipSticker_->setName(Text("buyVipSticker"));
    // The sticker's right edge falls at 338 inside the part and the button starts at 348, a gap of
    // 10.
    buyVipSticker_->move(w - 32 - BillingPriceSticker::WIDTH - 150, 80);
    buyGoldVipContainer_->addChild(buyVipSticker_);
    buyVipButton_ = button("buyVipButton", texts::billing::buyVipButtonLabel);
    buyVipButton_->move(w - 32 - 140, 100);
    listeners_.push_back(buyVipButton_->addEventListener(
        Text(platform::MouseEvent::CLICK),
        platform::weakly(self, [](PremiumMembershipPanel* panel, Event&) { panel->buyGoldVip(); })));
    buyGoldVipContainer_->addChild(buyVipButton_);
    goldVipContainer_->addChild(buyGoldVipContainer_);

    // This part and the top-up part below it take the place of the buy part: they span 92 to 132
    // and 136 to 242, while the buy part spans 92 to 242. They overlap it, so they must not be
    // visible together with it.
    buyGoldVipNotEnoughMoneyContainer_ = part("buyGoldVipNotEnoughMoneyContainer", 16, 92, w - 32, 40);
    notEnoughMoneyLabel_ = copyText("notEnoughMoneyLabel", w - 32);
    buyGoldVipNotEnoughMoneyContainer_->addChild(notEnoughMoneyLabel_);
    goldVipContainer_->addChild(buyGoldVipNotEnoughMoneyContainer_);
    buyGoldVipTopUpContainer_ = part("buyGoldVipTopUpContainer", 16, 136, w - 32, 106);
    auto coinsHeadline = copyText("getCoinsHeadline", w - 200);
    coinsHeadline->setHtmlText(texts::billing::getCoinsTitle());
    buyGoldVipTopUpContainer_->addChild(coinsHeadline);
    auto coinsCopy = copyText("getCoinsCopy", w - 200);
    coinsCopy->setHtmlText(texts::billing::getCoinsSmallText());
    coinsCopy->move(0, 30);
    buyGoldVipTopUpContainer_->addChild(coinsCopy);
    getCoinsButton_ = button("getCoinsButton", texts::billing::getCoinsButtonLabel);
    getCoinsButton_->move(w - 32 - 140, 60);
    listeners_.push_back(getCoinsButton_->addEventListener(
        Text(platform::MouseEvent::CLICK),
        platform::weakly(self, [](PremiumMembershipPanel* panel, Event&) { panel->handleShowBillingScreen(); })));
    buyGoldVipTopUpContainer_->addChild(getCoinsButton_);
    goldVipContainer_->addChild(buyGoldVipTopUpContainer_);

    subscribeGoldVipContainer_ = part("subscribeGoldVipContainer", 16, 252, w - 32, 190);
    auto subHeadline = copyText("goldVIPSubscriptionHeadline", w - 200);
    subHeadline->setHtmlText(texts::billing::goldVIPSubDealBundleTitle());
    subscribeGoldVipContainer_->addChild(subHeadline);
    goldVIPSubscriptionCopy_ = copyText("goldVIPSubscriptionCopy", w - 200);
    goldVIPSubscriptionCopy_->move(0, 30);
    subscribeGoldVipContainer_->addChild(goldVIPSubscriptionCopy_);
    buyVipGoldSubscriptionSticker_ = std::make_shared<BillingPriceSticker>();
    buyVipGoldSubscriptionSticker_->setName(Text("buyVipGoldSubscriptionSticker"));
    // This sticker's price is an amount with a currency code from moneyText(), not an amount of
    // coins.
    buyVipGoldSubscriptionSticker_->setHasCoinsInfo(false);
    buyVipGoldSubscriptionSticker_->move(w - 32 - BillingPriceSticker::WIDTH - 150, 80);
    subscribeGoldVipContainer_->addChild(buyVipGoldSubscriptionSticker_);
    auto payWith = copyText("paymentHint", 200);
    payWith->setHtmlText(texts::billing::goldVIPSubDealPayWith());
    payWith->move(0, 110);
    subscribeGoldVipContainer_->addChild(payWith);
    buyVipSubscriptionButton_ = button("buyVipSubscriptionButton", texts::billing::buyVipSubscriptionButtonLabel);
    buyVipSubscriptionButton_->move(w - 32 - 140, 110);
    listeners_.push_back(buyVipSubscriptionButton_->addEventListener(
        Text(platform::MouseEvent::CLICK),
        platform::weakly(self, [](PremiumMembershipPanel* panel, Event&) { panel->handleGoldVipSubscription(); })));
    subscribeGoldVipContainer_->addChild(buyVipSubscriptionButton_);
    auto hint = copyText("hint", w - 32);
    hint->setHtmlText(texts::billing::SubscriptionCancelSmallText());
    hint->move(0, 150);
    subscribeGoldVipContainer_->addChild(hint);
    goldVipContainer_->addChild(subscribeGoldVipContainer_);

    auto footer = copyText("oneClickAwayLabel", w - 32);
    footer->setHtmlText(texts::billing::goldVIPconfirmationFooter());
    footer->move(16, HEIGHT - 60 - 36);
    goldVipContainer_->addChild(footer);
    // A new showing of the options may buy again.
    listeners_.push_back(goldVipContainer_->addEventListener(
        Text(Event::ADDED_TO_STAGE), platform::weakly(self, [](PremiumMembershipPanel* panel, Event& e) {
            // The target is compared so that an event coming from something inside the container
            // does not unlock the button. The listener is attached before showPage() first adds
            // the container, so the first showing passes through it too.
            if (panel->goldVipContainer_ && e.target() == panel->goldVipContainer_.get())
                panel->buyVipButton_->setEnabled(true);
        })));
}

// Called once for each page, right after it is made; calling it on every entry would pile up
// listeners. The Gold options are a plain container and have their own close button instead.
void PremiumMembershipPanel::listenToPage(platform::UIComponent& page) {
    listeners_.push_back(page.addEventListener(
        Text(VipPageCanvas::RESET),
        platform::weakly(platform::weakOf(this), [](PremiumMembershipPanel* panel, Event&) { panel->resetView(); })));
}

void PremiumMembershipPanel::stateEntered() {
    const Text& state = currentState();
    // A null state becomes an empty name, which matches none of the states, so the calls below
    // take down whatever page is on display.
    const std::string_view name = state.isNull() ? std::string_view() : state.view();
    if (name == NOT_ENOUGH_MONEY_STATE && !notEnoughMoney_) {
        notEnoughMoney_ = std::make_shared<NotEnoughMoneyCanvas>();
        notEnoughMoney_->setName(Text("notEnoughMoneyCanvas"));
        listenToPage(*notEnoughMoney_);
    }
    if (name == VIP_CONFIRMATION_STATE && !confirmation_) {
        confirmation_ = std::make_shared<NormalVipConfirmationCanvas>();
        confirmation_->setName(Text("vipConfirmationCanvas"));
        listenToPage(*confirmation_);
    }
    if (name == CONGRATULATIONS_STATE && !congratulations_) {
        congratulations_ = std::make_shared<VipCongratulationsCanvas>();
        congratulations_->setName(Text("vipCongratulationsCanvas"));
        listenToPage(*congratulations_);
    }
    if (name == GOLD_VIP_OPTIONS_STATE && !goldVipContainer_) createGoldVipOptions();
    // The pages are fed before they are put on the display, so a page just made does not appear
    // with its default values.
    feedPages();
    showPage(notEnoughMoney_, name == NOT_ENOUGH_MONEY_STATE);
    showPage(confirmation_, name == VIP_CONFIRMATION_STATE);
    showPage(congratulations_, name == CONGRATULATIONS_STATE);
    showPage(goldVipContainer_, name == GOLD_VIP_OPTIONS_STATE);
    // commitProperties() skips the Gold options until their container exists. If it has just been
    // made, this request gets its prices, texts and visible parts filled in even though no
    // property changed.
    invalidateProperties();
}

// A null page has not been made yet and is passed over. The parent tells whether a page is on
// display, so a repeated call with the same answer changes nothing. A removed page stays in its
// member and is added again later, which is what makes the added-to-stage listener run for each
// showing of the Gold options.
void PremiumMembershipPanel::showPage(const DisplayObjectPtr& page, bool shown) {
    if (!page) return;
    const bool onDisplay = page->parent() != nullptr;
    if (shown && !onDisplay) {
        // updateDisplayList() sizes just those pages that have a parent, so a page gets the
        // panel's present size here, before it is added. The Gold options keep their own, smaller
        // size.
        if (auto component = std::dynamic_pointer_cast<platform::UIComponent>(page);
            component && page != goldVipContainer_)
            component->setActualSize(width(), height());
        addChild(page);
        // The panel's own close button stays reachable over every page.
        if (closeButton_) setChildIndex(closeButton_, numChildren() - 1);
    } else if (!shown && onDisplay) {
        removeChild(page);
    }
}

// What the pages show follows the panel's properties.
void PremiumMembershipPanel::feedPages() {
    // Runs on each property change and each state change. Pages not made yet are skipped and catch
    // up when stateEntered() makes them, so a new page property has to be copied here to reach the
    // page.
    if (notEnoughMoney_) {
        notEnoughMoney_->setUserBalance(userBalance_);
        notEnoughMoney_->setSelectedBundle(selectedBundle_);
        notEnoughMoney_->setNotEnoughMoneyVipAmountText(notEnoughMoneyVipAmountText_);
        notEnoughMoney_->setVipStatus(vipStatus_);
    }
    if (confirmation_) {
        confirmation_->setSelectedBundle(selectedBundle_);
        confirmation_->setSelectedBundleCoinsAmountText(selectedBundleCoinsAmountText_);
        confirmation_->setVipStatus(vipStatus_);
    }
    if (congratulations_) {
        congratulations_->setUserEnteredDialogAsVip(userEnteredDialogAsVip_);
        // No selected deal counts as normal VIP; the Gold form needs a selected deal whose
        // goldVip() is true.
        congratulations_->setNormalVIP(!(selectedBundle_ && selectedBundle_->goldVip()));
    }
}

void PremiumMembershipPanel::commitProperties() {
    platform::Canvas::commitProperties();
    if (userBalanceText_) userBalanceText_->setHtmlText(texts::billing::userBalanceText(Value(userBalanceAmountText_)));
    // Until at least three deals are there, all boxes get an empty price. With a full list, a null
    // entry empties the price of its own box alone.
    const bool deals = vipBundles_.size() >= DEAL_COUNT;
    for (std::size_t i = 0; i < DEAL_COUNT; ++i)
        if (dealBoxes_[i])
            dealBoxes_[i]->setPrice(deals && vipBundles_[i] ? AmountText::coins(vipBundles_[i]->coins()) : Text());
    for (std::size_t i = 0; i < teaserRows_.size(); ++i) {
        // The advantage of giving coins away is shown only to users who may.
        const auto& teaser = i == 3 && !canGrant_ ? texts::billing::vipTeaserNoGrant : kTeasers[i];
        teaserRows_[i]->setText(teaser());
    }
    // What follows writes to parts that createGoldVipOptions() makes together with this container,
    // so this one check covers them all.
    if (!goldVipContainer_) return;
    const bool rich = richEnoughForGoldVip();
    // Both flags are switched together, so a hidden part is left out of the layout as well as out
    // of sight.
    auto show = [](const std::shared_ptr<platform::Canvas>& c, bool shown) {
        c->setVisible(shown);
        c->setIncludeInLayout(shown);
    };
    // With coin purchases enabled, a price of 1000 and a balance of 1000 show the buy part; a
    // balance of 999 shows the message and the top-up part instead. With them disabled none of the
    // three is shown. The subscription follows its own flag and can stand beside either.
    show(buyGoldVipContainer_, coinsSubscriptionEnabled_ && rich);
    show(buyGoldVipNotEnoughMoneyContainer_, coinsSubscriptionEnabled_ && !rich);
    show(buyGoldVipTopUpContainer_, coinsSubscriptionEnabled_ && !rich);
    show(subscribeGoldVipContainer_, subscriptionEnabled_);
    notEnoughMoneyLabel_->setHtmlText(
        isGoldStatus(vipStatus_)
            ? texts::billing::NotEnoughMoneyTextGoldVIPRenew(Value(notEnoughMoneyGoldVipAmountText_))
            : texts::billing::NotEnoughMoneyTextGoldVIP(Value(notEnoughMoneyGoldVipAmountText_)));
    // handleGoldBundleClicked() selects the Gold deal before it enters this page, so the selected
    // amount is the Gold price here.
    buyVipSticker_->setPrice(selectedBundleCoinsAmountText_);
    goldVIPSubscriptionCopy_->setHtmlText(texts::billing::goldVIPSubDealReason1(Value(goldVipBundleCoinsAmountText_)));
    // Without a subscription bundle the price is cleared, so none is left over from an earlier
    // one. A price of 499 with the code "EUR" goes into the text as "4.99 EUR".
    buyVipGoldSubscriptionSticker_->setPrice(
        goldVipBundle_
            ? texts::billing::vipSubDetail(Value(moneyText(goldVipBundle_->price(), goldVipBundle_->currencyCode())))
            : Text());
}

void PremiumMembershipPanel::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    auto& g = graphics();
    // The drawing is built anew on each pass; without clearing, the outlines of former sizes would
    // stay beneath it.
    g.clear();
    g.lineStyle(1, 0x7F8FA0);
    g.beginFill(0xF7F9FC);
    // A line of width 1 is centred on its path, so the half-unit inset keeps it inside the panel:
    // at a width of 760 the path runs from 0.5 to 759.5 and the line covers 0 to 760.
    g.drawRect(0.5, 0.5, w - 1, h - 1);
    g.endFill();
    // The place depends on the panel's width and the button's own, so it is worked out on each
    // pass and not when the button is made.
    if (closeButton_) closeButton_->move(w - closeButton_->width() - 6, 6);
    // The pages cover the whole panel, on top of the base view.
    for (const auto& page : {std::static_pointer_cast<platform::UIComponent>(notEnoughMoney_),
                             std::static_pointer_cast<platform::UIComponent>(confirmation_),
                             std::static_pointer_cast<platform::UIComponent>(congratulations_)})
        if (page && page->parent()) page->setActualSize(w, h);
}

}  // namespace kalvo::premiumMembership
