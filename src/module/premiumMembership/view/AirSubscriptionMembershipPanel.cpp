/*
 * Lays out the subscription page and passes the offers on to three tiles. The setters store their
 * value and invalidate: bundles and texts are applied in the property pass, while orientation
 * matters only to the layout pass. The bundle list has its own changed flag, so passes caused by
 * other setters don't set the tiles again. Clicks on the close button are decided by the VIP
 * status read at that moment, not by the stored one.
 */
#include "module/premiumMembership/view/AirSubscriptionMembershipPanel.h"

#include <iterator>

#include "core/loader/DeviceHelper.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/premiumMembership/OwnVip.h"
#include "module/premiumMembership/model/SubscriptionBundleAir.h"
#include "module/premiumMembership/view/AirSubscriptionBundleCanvas.h"
#include "module/premiumMembership/view/MobileVip.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"

namespace kalvo::premiumMembership {

namespace {

constexpr double kPadding = 10;
constexpr double kHeadline = 30;
constexpr double kTeaserLine = VipTeaserTextPMP::ROW_HEIGHT;
constexpr int kTeaserLines = 5;
constexpr double kHint = 44;

// The gold card's advantages, top to bottom.
constexpr texts::TextRef<0> kGoldTeasers[] = {texts::world::mobileVipGoldTeaser_1, texts::world::mobileVipGoldTeaser_2,
                                              texts::world::mobileVipGoldTeaser_3, texts::world::mobileVipGoldTeaser_4,
                                              texts::world::mobileVipGoldTeaser_5};
// applyTexts indexes the teaser lines and this table with the same counter, so a new text needs a
// matching line count.
static_assert(std::size(kGoldTeasers) == kTeaserLines);

}  // namespace

AirSubscriptionMembershipPanel::AirSubscriptionMembershipPanel() {
    setName(Text("airSubscriptionMembershipPanel"));
    setPercentWidth(100);
    setPercentHeight(100);
    // The order fixes the mapping: the bundle at index 0 goes to bundleL, 1 to bundleM and 2 to
    // bundleS.
    static constexpr const char* names[] = {"bundleL", "bundleM", "bundleS"};
    for (int i = 0; i < 3; ++i) {
        tiles_[i] = std::make_shared<AirSubscriptionBundleCanvas>();
        tiles_[i]->setName(Text(names[i]));
    }
    // The gold card's advantages, as on the cards.
    for (int i = 0; i < kTeaserLines; ++i) {
        teaserLines_.push_back(std::make_shared<VipTeaserTextPMP>());
        teaserLines_.back()->setIsForGoldMembersOnly(true);
    }
    headline_->setName(Text("subscriptionHeadline"));
    hintText_->setName(Text("subscriptionHint"));
    hintText_->setSelectable(false);
    closeButton_->setName(Text("closeButton"));
}

AirSubscriptionMembershipPanel::~AirSubscriptionMembershipPanel() = default;

// Makes the same device test as storeName; a change to one has to be made in the other, or key and
// text name different stores.
Text AirSubscriptionMembershipPanel::storeKey() {
    return Text(DeviceHelper::isIphone() ? "mobileStore_ios" : "mobileStore_google");
}

Text AirSubscriptionMembershipPanel::storeName() {
    return DeviceHelper::isIphone() ? texts::world::mobileStore_ios() : texts::world::mobileStore_google();
}

void AirSubscriptionMembershipPanel::setSubscriptionBundles(Bundles bundles) {
    bundles_ = std::move(bundles);
    bundlesChanged_ = true;
    invalidateProperties();
}

void AirSubscriptionMembershipPanel::setVipStatus(Text status) {
    vipStatus_ = std::move(status);
    invalidateProperties();
}

void AirSubscriptionMembershipPanel::setPortrait(bool portrait) {
    portrait_ = portrait;
    // Orientation changes only visibility and positions, so no text has to be worked out again.
    invalidateDisplayList();
}

void AirSubscriptionMembershipPanel::setGoldBundleCoinsAmountText(Text text) {
    goldCoins_ = std::move(text);
    invalidateProperties();
}

void AirSubscriptionMembershipPanel::createChildren() {
    uikit::Canvas::createChildren();
    // Guards against a second run, which would register the close listener twice and so fire two
    // events per click.
    if (!listening_.empty()) return;
    listening_.push_back(closeButton_->addEventListener(
        Text(platform::MouseEvent::CLICK),
        platform::weakly(platform::weakOf(this), &AirSubscriptionMembershipPanel::closeClicked)));
    addChild(headline_);
    for (const auto& line : teaserLines_) addChild(line);
    addChild(sticker_);
    for (const auto& tile : tiles_) row_->addChild(tile);
    addChild(row_);
    addChild(hintText_);
    // Added last so that it lies above the headline, which spans the full inner width and reaches
    // under it.
    addChild(closeButton_);
}

void AirSubscriptionMembershipPanel::commitProperties() {
    uikit::Canvas::commitProperties();
    if (bundlesChanged_) applyBundles();
    // Runs on each property pass, because the coins setter has no changed flag of its own.
    applyTexts();
}

void AirSubscriptionMembershipPanel::applyBundles() {
    bundlesChanged_ = false;
    // Nothing to show yet, or the offers failed: the tiles keep what they had.
    if (bundles_.empty()) return;
    // With two bundles, tiles 0 and 1 are filled and tile 2 is hidden; bundles beyond the third
    // are not shown.
    for (size_t i = 0; i < 3; ++i) {
        const auto& tile = tiles_[i];
        if (i < bundles_.size()) {
            tile->setBundle(bundles_[i]);
            // Needed when the list grows again, since an earlier, shorter one may have hidden this
            // tile.
            tile->setVisible(true);
            tile->setIncludeInLayout(true);
        } else if (i > 0) {
            tile->setVisible(false);
            // Invisible alone would still leave a gap in the row; taking the tile out of the
            // layout closes it. Index 0 never gets here, as an empty list has already returned.
            tile->setIncludeInLayout(false);
        }
    }
}

void AirSubscriptionMembershipPanel::applyTexts() {
    headline_->setText(texts::world::mobileVipGoldSubscriptionHeadline);
    for (int i = 0; i < kTeaserLines; ++i) teaserLines_[i]->setText(kGoldTeasers[i]());
    const Value coins[] = {Value(goldCoins_)};
    sticker_->setText(texts::world::mobileVipGoldSticker(coins[0]));
    const Value store[] = {Value(storeName())};
    hintText_->setHtmlText(texts::world::mobileVipSubscriptionHint(store[0]));
}

void AirSubscriptionMembershipPanel::closeClicked() {
    // Read now, not at opening: a gold VIP bought meanwhile ends the dialog here.
    if (ownVipStatusValue().view() == VipStatus::GOLD_VIP_VALUE) {
        dispatchEvent(std::make_shared<Event>(Text(CLOSE), true, true));
        return;
    }
    dispatchEvent(std::make_shared<Event>(Text(RESET)));
}

void AirSubscriptionMembershipPanel::updateDisplayList(double w, double h) {
    uikit::Canvas::updateDisplayList(w, h);
    const double inner = std::max(0.0, w - 2 * kPadding);
    // Running upper edge: each visible block adds its height, so it ends where the tile row may
    // begin.
    double top = kPadding;
    headline_->setActualSize(inner, kHeadline);
    headline_->move(kPadding, top);
    top += kHeadline;
    // Upright, the teaser stands above the tiles; lying, it gives the row the whole height.
    for (const auto& line : teaserLines_) {
        line->setVisible(portrait_);
        // A hidden line adds nothing to top, which is what moves the row up when lying.
        if (!portrait_) continue;
        line->setActualSize(inner, kTeaserLine);
        line->move(kPadding, top);
        top += kTeaserLine;
    }
    sticker_->setVisible(portrait_);
    sticker_->setActualSize(inner, kTeaserLine);
    sticker_->move(kPadding, top);
    if (portrait_) top += kTeaserLine;
    // Lying at a height of 250, top is 40 and the row gets 250 - 40 - 44 - 20 = 146. It then runs
    // from 50 to 196, just where the hint begins. At 320 there would be 216, but the row is capped
    // at the tile height of 150.
    const double rowHeight = std::max(0.0, h - top - kHint - 2 * kPadding);
    row_->setActualSize(inner, std::min(rowHeight, AirSubscriptionBundleCanvas::HEIGHT));
    row_->move(kPadding, top + kPadding);
    hintText_->setActualSize(inner, kHint);
    // Measured from the bottom edge, so the hint stays in place however high the blocks above are.
    hintText_->move(kPadding, std::max(0.0, h - kHint - kPadding));
    closeButton_->setActualSize(uikit::CloseButton::MOBILE_SIZE, uikit::CloseButton::MOBILE_SIZE);
    closeButton_->move(std::max(0.0, w - uikit::CloseButton::MOBILE_SIZE - kPadding), kPadding);
}

}  // namespace kalvo::premiumMembership
