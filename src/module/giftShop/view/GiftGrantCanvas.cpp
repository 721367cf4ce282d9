/*
 * Lets a user enter a coin amount and raises a grant event for it once VIP status, level and
 * balance allow it. Changes of the user, his profile or his compact profile run through
 * watchOwnRecords() and updateFlags() into applyTexts(), which picks the wording and shows or
 * hides the controls. Edits run through amountChanged() and validateAmount(). Both paths end in
 * setGrantPending(), the one place that decides the grant button after construction. The transfer
 * itself happens elsewhere: its handler reports back through setGrantPending() and
 * setResultForm().
 */
#include "module/giftShop/view/GiftGrantCanvas.h"

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/user/UserDataEventTypes.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/support/WireEventSource.h"
#include "module/giftShop/GiftShop.texts.h"
#include "module/giftShop/events/GiftGrantEvent.h"
#include "module/giftShop/model/UserBalanceValidator.h"
#include "module/giftShop/view/GiftShopCanvas.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Pending.h"
#include "uikit/view/controls/AmountText.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo::giftShop {

namespace {

constexpr double WIDTH = 420;

// A null style leaves the button's default style in place.
std::shared_ptr<uikit::Button> button(const char* name, const texts::TextRef<0>& label, const char* style) {
    auto b = std::make_shared<uikit::Button>();
    b->setName(Text(name));
    b->setLabel(label());
    if (style) b->setStyleName(Text(style));
    return b;
}

// Gives null when there is no user, when the profile is not of the extended kind, or when the
// compact profile cannot be read yet. Callers treat all three alike, as not VIP.
std::shared_ptr<IBaseProfileInfo> ownCompactProfile(const std::shared_ptr<IUserData>& user) {
    auto extended = user ? std::dynamic_pointer_cast<IMyProfileInfoExtended>(user->profile()) : nullptr;
    return extended ? platform::readOr([&] { return extended->baseProfileInfo(); }, nullptr) : nullptr;
}

}  // namespace

GiftGrantCanvas::GiftGrantCanvas() {
    setName(Text("grantCanvas"));
    setWidth(WIDTH);
    setHeight(260);
    head_ = std::make_shared<platform::Label>();
    head_->setName(Text("head"));
    leftPicture_ = std::make_shared<LazyImage>();
    rightPicture_ = std::make_shared<LazyImage>();
    grantText_ = std::make_shared<PatchedText>();
    grantText_->setName(Text("grantText"));
    amountField_ = std::make_shared<platform::TextInput>();
    amountField_->setName(Text("amount"));
    amountField_->setStyleName(Text("formTextInput"));
    amountField_->setRestrict(Text("0-9"));
    // With digits only, five characters cap a typed amount at 99999.
    amountField_->setMaxChars(5);
    grantButton_ = button("grantButton", texts::shop::giftGrantButton, nullptr);
    grantButton_->setEnabled(false);
    balance_ = std::make_shared<PatchedText>();
    balance_->setName(Text("balance"));
    vipButton_ = button("vipButton", texts::shop::giftGrantVipButton, "buttonYellow");
    closeButton_ = button("closeButton", texts::shop::giftGrantCloseButton, nullptr);
    validator_ = std::make_shared<UserBalanceValidator>();
    validator_->setSource(amountField_);
    validator_->setProperty(Text(platform::TextInput::TEXT_PROPERTY));
    // Comes after the balance text and the amount field are made, since it uses both. The field is
    // still empty, so nothing is validated here.
    setUserBalance(0);
    applyTexts();
}

GiftGrantCanvas::~GiftGrantCanvas() = default;

void GiftGrantCanvas::createChildren() {
    platform::Canvas::createChildren();
    // The close button is left out on purpose: it belongs to the result form, and setResultForm()
    // adds it in exchange for the amount field and grant button.
    for (const platform::DisplayObjectPtr& child : std::initializer_list<platform::DisplayObjectPtr>{
             head_, leftPicture_, rightPicture_, grantText_, amountField_, grantButton_, balance_, vipButton_})
        addChild(child);
    listeners_.push_back(
        amountField_->addEventListener(Text(Event::CHANGE), weakly(this, &GiftGrantCanvas::amountChanged)));
    listeners_.push_back(grantButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                        weakly(this, &GiftGrantCanvas::grantClicked)));
    listeners_.push_back(
        vipButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, &GiftGrantCanvas::vipClicked)));
    std::weak_ptr<GiftGrantCanvas> weak = weakOf(this);
    // Registered here although the button has no parent yet, so it already works when the result
    // form attaches it.
    listeners_.push_back(
        closeButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, [](GiftGrantCanvas* self) {
                                           self->dispatchEvent(std::make_shared<Event>(Text("close"), true));
                                       })));
    applyTexts();
}

void GiftGrantCanvas::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    head_->move(10, 10);
    head_->setActualSize(w - 20, 24);
    leftPicture_->move(10, 50);
    rightPicture_->move(60, 50);
    grantText_->move(110, 50);
    grantText_->setActualSize(w - 120, 60);
    amountField_->move(110, 120);
    amountField_->setActualSize(120, 24);
    grantButton_->move(w - 130, 120);
    grantButton_->setActualSize(120, 24);
    balance_->move(w - 200, 160);
    balance_->setActualSize(190, 24);
    // Overlaps the balance text, which works because applyTexts() shows only one of the two at a
    // time.
    vipButton_->move(w - 170, 160);
    vipButton_->setActualSize(160, 24);
    closeButton_->move(w - 130, h - 40);
    closeButton_->setActualSize(120, 24);
}

void GiftGrantCanvas::setReceiverName(const Text& name) {
    receiverName_ = name;
    applyTexts();
}

void GiftGrantCanvas::setAuthUser(std::shared_ptr<IUserData> user) {
    authUser_ = std::move(user);
    validator_->setAuthUser(authUser_);
    // Dropped before the new user is looked at, so a replaced user, or none at all, can no longer
    // trigger updates here.
    profileReplaced_.reset();
    if (authUser_)
        profileReplaced_ = authUser_->addEventListener(Text(UserDataEventTypes::PROFILE_CHANGED),
                                                       weakly(this, &GiftGrantCanvas::ownRecordsChanged));
    // Run at once as well, because the new user's profile may already be there and would then
    // raise no change.
    ownRecordsChanged();
}

void GiftGrantCanvas::ownRecordsChanged() {
    watchOwnRecords();
    updateFlags();
}

// The VIP status and the level live on the own compact profile, which is often still on its way
// when the panel gets the user, and which the own profile may replace (as the user data may replace
// the own profile): the panel follows whichever record holds them now.
void GiftGrantCanvas::watchOwnRecords() {
    auto profile = authUser_ ? authUser_->profile() : nullptr;
    // Only a different profile object needs a new subscription. The weak pointer lets the
    // comparison work without keeping the old profile alive.
    if (profile != watchedProfile_.lock()) {
        watchedProfile_ = profile;
        compactProfileReplaced_.reset();
        // The read-only view is an event dispatcher, the profile itself a wire record.
        const Text type("baseProfileInfoChanged");
        auto handler = weakly(this, &GiftGrantCanvas::ownRecordsChanged);
        if (auto view = std::dynamic_pointer_cast<platform::EventDispatcher>(profile))
            compactProfileReplaced_ = view->addEventListener(type, handler);
        else if (auto record = std::dynamic_pointer_cast<WireEventSource>(profile))
            compactProfileReplaced_ = record->addEventListener(type, handler);
    }
    // Reading it asks for it when nobody has; its arrival raises the change above.
    auto own = ownCompactProfile(authUser_);
    // The same record keeps its subscriptions. A null one falls through, so the listeners on the
    // previous record are dropped.
    if (own && own == watchedCompactProfile_.lock()) return;
    watchedCompactProfile_ = own;
    vipChanged_.reset();
    levelChanged_.reset();
    if (auto record = std::dynamic_pointer_cast<WireEventSource>(own)) {
        vipChanged_ = record->addEventListener(Text("isVipChanged"), weakly(this, &GiftGrantCanvas::updateFlags));
        levelChanged_ = record->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                                 weakly(this, &GiftGrantCanvas::compactProfileChanged));
    }
}

void GiftGrantCanvas::compactProfileChanged(Event& event) {
    // A refreshed record takes its status before its level: the grant right waits for both.
    auto* change = dynamic_cast<PropertyChangeEvent*>(&event);
    // Other properties are ignored, so a status that arrives ahead of its level does not lead to
    // an update from this handler.
    if (change && change->property().view() == "level") updateFlags();
}

void GiftGrantCanvas::updateFlags() {
    auto own = ownCompactProfile(authUser_);
    auto status = own ? own->vipStatus() : nullptr;
    userIsVip_ = status && status->val().view() != VipStatus::NONE_VALUE;
    // Level 20 passes and level 19 does not. userIsVip_ can be true only when own exists, so
    // testing it first keeps own->level() from running on null.
    userHasGrantRight_ = userIsVip_ && own->level() > GRANT_MIN_LEVEL - 1;
    applyTexts();
}

void GiftGrantCanvas::setUserBalance(int32_t balance) {
    userBalance_ = balance;
    // The argument is only stored and displayed. The validator reads the balance from the user
    // given to setAuthUser(), so that user's balance has to be current before this call for the
    // check below to use it.
    balance_->setText(texts::shop::giftGrantBalance(AmountText::coins(balance)));
    // A balance that arrives after the amount was typed decides the button again.
    const Text typed = amountField_->text();
    if (!typed.isNull() && !typed.empty()) validateAmount();
}

void GiftGrantCanvas::setResultForm(bool on) {
    // A repeated call must stop here, or the children would be added a second time.
    if (on == resultForm_) return;
    resultForm_ = on;
    if (on) {
        // The parent checks allow for a control that is not attached at this moment.
        if (amountField_->parent()) removeChild(amountField_);
        if (grantButton_->parent()) removeChild(grantButton_);
        addChild(closeButton_);
    } else {
        if (closeButton_->parent()) removeChild(closeButton_);
        addChild(amountField_);
        addChild(grantButton_);
    }
    applyTexts();
}

void GiftGrantCanvas::setGrantPending(bool pending) {
    grantPending_ = pending;
    // All three conditions must hold: no transfer out, a valid amount and the grant right. Callers
    // that change one of the other two pass the current pending flag back in just to have the
    // button decided again.
    grantButton_->setEnabled(!grantPending_ && amountValid_ && userHasGrantRight_);
}

void GiftGrantCanvas::applyTexts() {
    head_->setText(texts::shop::giftGrantHead(receiverName_));
    if (resultForm_) {
        // amount_ still holds the last parsed entry, since switching to the result form does not
        // clear it.
        grantText_->setText(texts::shop::giftGrantConfirmed(receiverName_, AmountText::coins(amount_)));
        vipButton_->setVisible(false);
        balance_->setVisible(true);
        return;
    }
    // Three cases: not VIP gets the VIP notice, VIP at level 20 or above gets the amount prompt,
    // and a VIP below that gets the level notice. In the last case the field stays visible but
    // disabled.
    const auto& grantText = !userIsVip_          ? texts::shop::giftGrantVIP
                            : userHasGrantRight_ ? texts::shop::giftGrantAmount
                                                 : texts::shop::giftGrantLevelRestriction;
    grantText_->setText(grantText());
    amountField_->setVisible(userIsVip_);
    amountField_->setEnabled(userHasGrantRight_);
    grantButton_->setVisible(userIsVip_);
    vipButton_->setVisible(!userIsVip_);
    balance_->setVisible(userIsVip_);
    // The grant right may just have changed, so the button is decided again with the pending flag
    // untouched.
    setGrantPending(grantPending_);
}

void GiftGrantCanvas::amountChanged() {
    const Text text = amountField_->text();
    int32_t amount = 0;
    if (!text.isNull())
        for (char c : text.view())
            if (c >= '0' && c <= '9' && amount < 10000000) amount = amount * 10 + (c - '0');
    amount_ = amount;
    validateAmount();
}

bool GiftGrantCanvas::validateAmount() {
    // The validator reads the field's text itself, through the source and property set in the
    // constructor, and does not use amount_.
    amountValid_ = validator_->validate().empty();
    setGrantPending(grantPending_);
    return amountValid_;
}

void GiftGrantCanvas::grantClicked() {
    // The balance may have fallen since the last edit: the press checks again.
    if (grantPending_ || !userHasGrantRight_ || !validateAmount()) return;
    // The panel does not mark itself pending. Whoever handles the event has to call
    // setGrantPending(true), or a second press raises a second event.
    dispatchEvent(std::make_shared<GiftGrantEvent>(Text(GiftGrantEvent::GRANT), amount_));
}

void GiftGrantCanvas::vipClicked() {
    // Bubbles, so an ancestor can open the dialog without listening to this panel directly.
    dispatchEvent(std::make_shared<Event>(Text(GiftShopCanvas::OPEN_PREMIUM_MEMBERSHIP), true));
}

}  // namespace kalvo::giftShop
