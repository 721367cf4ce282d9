/*
 * Shows one coin bundle and turns a click into a selection event. The bundle and the coins picture
 * are only stored and flagged by their setters, and commitProperties later builds what they need
 * on screen. Selection, hover and discount act at once, or are remembered until createChildren has
 * made the parts. The member sticker_ doubles as the sign that the parts exist, so the drawing
 * methods test it before touching them. Child order matters: the background is kept at index 0 and
 * the coins picture goes in at index 1.
 */
#include "module/billingV2/view/PaymentTeaser.h"

#include "domain/Shared.gen.h"
#include "module/billingV2/events/PaymentEvent.h"
#include "module/billingV2/model/PaymentRecords.h"
#include "module/billingV2/view/BillingArt.h"
#include "module/billingV2/view/BundleKinds.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/AmountText.h"

namespace kalvo::billing {

namespace {

// Null when there is no class, the class has no factory, or the made object is not a
// DisplayObject.
DisplayObjectPtr instanceOf(const ClassInfo* picture) {
    if (!picture || !picture->factory()) return nullptr;
    return std::dynamic_pointer_cast<platform::DisplayObject>(picture->factory()());
}

}  // namespace

// backgroundClass_ starts on the inactive picture and is later set only from references, so it is
// never null and backgroundClass() can dereference it.
PaymentTeaser::PaymentTeaser() : backgroundClass_(&PaymentBundleInactive::classInfoStatic()) {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setButtonMode(true);
    setUseHandCursor(true);
    // With its children closed to the mouse, the teaser itself is the target of a click on
    // whichever part is hit.
    setMouseChildren(false);
}

PaymentTeaser::~PaymentTeaser() = default;

void PaymentTeaser::createChildren() {
    platform::Canvas::createChildren();
    // A second call must not build a second set of parts or listeners.
    if (sticker_) return;
    background_ = instanceOf(backgroundClass_);
    addChildAt(background_, 0);
    banner_ = std::make_shared<DiscountBanner>();
    banner_->setName(Text("discountBanner"));
    banner_->move(0, 24);
    // Takes over a percentage that was set before the banner existed.
    banner_->setDiscountPercent(discountPercent_);
    sticker_ = std::make_shared<BillingPriceSticker>();
    sticker_->setName(Text("priceSticker"));
    sticker_->setLabelFontSize(20);
    sticker_->setStickerColor(BillingPriceSticker::STICKER_COLOR_WHITE);
    sticker_->setHasCoinsInfo(false);
    sticker_->setMouseEnabled(false);
    coinsLabel_ = std::make_shared<platform::Label>();
    coinsLabel_->setName(Text("coinsLabel"));
    coinsLabel_->setSelectable(false);
    coinsLabel_->setWidth(WIDTH);
    coinsLabel_->setHeight(30);
    coinsLabel_->setY(2);
    coinsLabel_->setStyle(Text("textAlign"), Value(Text("center")));
    addChild(coinsLabel_);
    addChild(banner_);
    addChild(sticker_);

    // The teaser keeps these subscriptions itself, so the handlers hold it weakly; a strong
    // pointer would keep it alive through its own listeners.
    listeners_.push_back(addEventListener(
        Text(platform::MouseEvent::CLICK),
        platform::weakly(platform::weakOf(this), [](PaymentTeaser* teaser, Event&) { teaser->setIsSelected(true); })));
    listeners_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                                          platform::weakly(platform::weakOf(this), [](PaymentTeaser* teaser, Event&) {
                                              // A selected teaser keeps its selected picture while
                                              // the pointer passes over it.
                                              if (teaser->isSelected_) return;
                                              teaser->hovered_ = true;
                                              teaser->showBackground(PaymentBundleHover::classInfoStatic());
                                          })));
    listeners_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                                          platform::weakly(platform::weakOf(this), [](PaymentTeaser* teaser, Event&) {
                                              teaser->hovered_ = false;
                                              if (!teaser->isSelected_)
                                                  teaser->showBackground(PaymentBundleInactive::classInfoStatic());
                                          })));
}

// The comparison is by pointer: setting the same bundle object again refreshes nothing, even if
// its contents have changed. data() answers with the new bundle at once, before the parts show it.
void PaymentTeaser::setData(std::shared_ptr<CoinsBundleAbstract> bundle) {
    if (bundle == data_) return;
    data_ = std::move(bundle);
    dataChanged_ = true;
    invalidateProperties();
}

// Code that sets the flag fires the event just as a click does. Clicking a selected teaser ends at
// the first test, so the event is not repeated. The flag and background change before the
// dispatch, so a listener already finds the teaser selected.
void PaymentTeaser::setIsSelected(bool selected) {
    if (selected == isSelected_) return;
    isSelected_ = selected;
    showBackground(selected ? PaymentBundleSelected::classInfoStatic() : PaymentBundleInactive::classInfoStatic());
    if (selected) dispatchEvent(std::make_shared<PaymentEvent>(Text(PaymentEvent::BUNDLE_SELECTED), nullptr, data_));
}

void PaymentTeaser::setDiscountPercent(int32_t percent) {
    discountPercent_ = percent;
    if (banner_) banner_->setDiscountPercent(percent);
}

void PaymentTeaser::setCoinsPicture(const ClassInfo* picture) {
    if (picture == coinsPicture_) return;
    coinsPicture_ = picture;
    coinsPictureChanged_ = true;
    invalidateProperties();
}

// The element goes into rawChildren, apart from the content children, so it does not shift the
// indexes used for the background and coins picture. One that has since moved to another parent is
// left there and only forgotten here.
void PaymentTeaser::setExtraTeaser(DisplayObjectPtr element) {
    if (element == extraTeaser_) return;
    // A replaced element is taken off before the new one is laid on top of every part.
    if (shownExtra_ && shownExtra_->parent().get() == this) rawChildren().removeChild(shownExtra_);
    shownExtra_.reset();
    extraTeaser_ = std::move(element);
    if (extraTeaser_) {
        rawChildren().addChild(extraTeaser_);
        shownExtra_ = extraTeaser_;
    }
}

void PaymentTeaser::showBackground(const ClassInfo& picture) {
    if (&picture == backgroundClass_) return;
    backgroundClass_ = &picture;
    // Before the children exist the choice is only recorded, and createChildren builds the
    // background from it.
    if (!background_) return;
    // The background stays the lowest content child.
    removeChild(background_);
    background_ = instanceOf(backgroundClass_);
    addChildAt(background_, 0);
}

void PaymentTeaser::commitProperties() {
    platform::Canvas::commitProperties();
    if (coinsPictureChanged_) {
        coinsPictureChanged_ = false;
        if (coinsImage_) removeChild(coinsImage_);
        coinsImage_ = instanceOf(coinsPicture_);
        if (coinsImage_) {
            coinsImage_->setY(40);
            // Index 1 is just above the background and below the label, banner and sticker.
            addChildAt(coinsImage_, 1);
        }
    }
    if (dataChanged_) {
        dataChanged_ = false;
        showContents();
    }
}

void PaymentTeaser::removeHintLine() {
    if (!hintLine_) return;
    removeChild(hintLine_);
    // The empty pointer tells showContents to make a new label when a hint next appears.
    hintLine_.reset();
}

void PaymentTeaser::showContents() {
    if (!sticker_) return;
    // The sticker returns to its usual look first, because a teaser can be given another bundle
    // and would otherwise keep the picture, offset, font and rotation of a BromVesklar one.
    sticker_->setCustomBackground(nullptr);
    sticker_->setBkgX(0);
    sticker_->setFontStyle(Text("blackFontBold"));
    sticker_->setRotation(STICKER_ROTATION);
    if (!data_) {
        sticker_->setPrice(Text(""));
        coinsLabel_->setHtmlText(Text(""));
        removeHintLine();
        return;
    }
    sticker_->setPrice(stickerPrice(*data_));
    switch (bundleKind(*data_)) {
        case BundleKind::Sms: {
            // The cast is unchecked and relies on bundleKind answering Sms only for CoinsBundleSMS
            // objects.
            const Text& hint = static_cast<const CoinsBundleSMS&>(*data_).teaserHint;
            const bool hasHint = !hint.isNull() && !hint.empty();
            if (hasHint && !hintLine_) {
                hintLine_ = std::make_shared<platform::Label>();
                hintLine_->setName(Text("hintLine"));
                hintLine_->setSelectable(false);
                hintLine_->setStyleName(Text("blackFont"));
                hintLine_->setStyle(Text("textAlign"), Value(Text("center")));
                hintLine_->setWidth(WIDTH);
                hintLine_->setY(HEIGHT - 20);
                addChild(hintLine_);
            }
            // An SMS bundle without a hint blanks an existing label instead of removing it, and
            // creates none.
            if (hintLine_) hintLine_->setText(hasHint ? hint : Text(""));
            break;
        }
        case BundleKind::Mobile:
            break;
        case BundleKind::BromVesklar:
            sticker_->setCustomBackground(&BromVesklarCoins::classInfoStatic());
            sticker_->setBkgX(15);
            sticker_->setFontStyle(Text("whiteFontBold"));
            // The custom background is shown upright, not at the usual tilt of -8.
            sticker_->setRotation(0);
            removeHintLine();
            break;
        case BundleKind::FacebookCredits:
        case BundleKind::Other:
            removeHintLine();
            break;
    }
    coinsLabel_->setHtmlText(AmountText::coins(data_->coins(), {Text("<font size='18'>"), Text("</font>")}));
}

// Centres the sticker across the width and sets its middle STICKER_BOTTOM above the background's
// foot. With w = 109 and a sticker 69 wide and 40 high, x is (109 - 69) / 2 = 20 and y is the
// background height - 36 - 20. The inactive picture's height is used in every state, so selecting
// or hovering does not move the sticker.
void PaymentTeaser::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    if (!sticker_) return;
    const double sw = sticker_->getExplicitOrMeasuredWidth();
    const double sh = sticker_->getExplicitOrMeasuredHeight();
    sticker_->setActualSize(sw, sh);
    // On the background, whose foot the hint line leaves free below it.
    sticker_->move((w - sw) / 2, PaymentBundleInactive::HEIGHT - STICKER_BOTTOM - sh / 2);
}

}  // namespace kalvo::billing
