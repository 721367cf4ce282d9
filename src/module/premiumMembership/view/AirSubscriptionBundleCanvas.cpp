/*
 * Draws one clickable offer tile whose three texts are worked out from a bundle. setBundle only
 * stores the bundle and marks it changed; the property pass then runs applyBundle, which fills the
 * labels, sets the active and small flags and asks for a layout, where updateDisplayList stacks
 * headline, description and coins. Until that pass has run, bundle() already returns the new
 * bundle while active() and isSmall() still describe the previous one. A click takes a separate
 * path and sends whatever bundle_ holds at that moment.
 */
#include "module/premiumMembership/view/AirSubscriptionBundleCanvas.h"

#include "module/premiumMembership/model/SubscriptionBundleAir.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::premiumMembership {

namespace {

constexpr double kBand = 28;
constexpr double kPadding = 6;
constexpr double kCoinsHeight = 22;

}  // namespace

AirSubscriptionBundleCanvas::AirSubscriptionBundleCanvas() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setButtonMode(true);
    setUseHandCursor(true);
    // The labels take no mouse input of their own, so a press on a text counts as a press on the
    // tile and one CLICK listener covers the whole area.
    setMouseChildren(false);
    headlineLabel_->setName(Text("headlineLabel"));
    descriptionText_->setName(Text("descriptionText"));
    coinsLabel_->setName(Text("coinsLabel"));
}

AirSubscriptionBundleCanvas::~AirSubscriptionBundleCanvas() = default;

Text AirSubscriptionBundleCanvas::durationName(int32_t months) {
    // A duration of its own where the bundle has one.
    const Text own = findText(texts::world::BUNDLE, "mobileVipGoldBundle_" + std::to_string(months));
    // An empty result counts as missing, so for 3 months without a text under
    // "mobileVipGoldBundle_3" the general text is filled with 3.
    if (!own.empty()) return own;
    const Value parameters[] = {Value(months)};
    return texts::world::mobileVipGoldBundle_X(parameters[0]);
}

void AirSubscriptionBundleCanvas::setBundle(std::shared_ptr<SubscriptionBundleAir> bundle) {
    bundle_ = std::move(bundle);
    bundleChanged_ = true;
    invalidateProperties();
}

void AirSubscriptionBundleCanvas::createChildren() {
    uikit::Canvas::createChildren();
    // The stored subscription doubles as the mark that the children exist; a second run would
    // otherwise register a second click listener and send each selection twice.
    if (!listening_.empty()) return;
    listening_.push_back(
        addEventListener(Text(platform::MouseEvent::CLICK),
                         platform::weakly(platform::weakOf(this), &AirSubscriptionBundleCanvas::clicked)));
    addChild(headlineLabel_);
    addChild(descriptionText_);
    addChild(coinsLabel_);
}

void AirSubscriptionBundleCanvas::commitProperties() {
    uikit::Canvas::commitProperties();
    if (bundleChanged_) applyBundle();
}

void AirSubscriptionBundleCanvas::applyBundle() {
    // Cleared ahead of the early return, so that a null bundle counts as handled too.
    bundleChanged_ = false;
    if (!bundle_) {
        headlineLabel_->setText(Text(""));
        descriptionText_->setText(Text(""));
        coinsLabel_->setText(Text(""));
        active_ = false;
        return;
    }
    const auto& b = *bundle_;
    const Text duration = durationName(b.durationMonth);
    // On an active bundle the headline becomes the cancel text, which is why the duration moves
    // into the description below.
    headlineLabel_->setText(b.active ? texts::world::cancelConfirmationButton() : duration);
    active_ = b.active;
    isSmall_ = b.durationMonth == 1;
    coinsLabel_->setText(Text(std::to_string(b.coins)));
    std::string description;
    // Three forms: an active bundle shows duration and price, a one-month bundle shows its own
    // price as the monthly one, and a longer one shows the total price, the price per month and
    // the saving.
    if (b.active) {
        description = "\n" + duration.str() + "\n" + b.mobilePrice.str();
    } else if (isSmall_) {
        const Value price[] = {Value(b.mobilePrice)};
        description = "\n" + texts::world::mobileVipBundlePricePerMonth(price[0]).str() + " *";
    } else {
        const Value perMonth[] = {Value(b.pricePerMonthText())};
        const Value saving[] = {Value(b.savingPercent())};
        description = b.mobilePrice.str() + " *\n" + texts::world::mobileVipBundlePricePerMonth(perMonth[0]).str() +
                      "\n" + texts::world::mobileVipBundleSaving(saving[0]).str();
    }
    descriptionText_->setText(Text(description));
    invalidateDisplayList();
}

void AirSubscriptionBundleCanvas::clicked() {
    // A tile shown before the offers arrived has nothing to choose.
    if (!bundle_) return;
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(BUNDLE_SELECTED),
                                                     Value(std::static_pointer_cast<Object>(bundle_)), true, true));
}

void AirSubscriptionBundleCanvas::updateDisplayList(double w, double h) {
    uikit::Canvas::updateDisplayList(w, h);
    const double inner = std::max(0.0, w - 2 * kPadding);
    headlineLabel_->setActualSize(inner, kBand);
    headlineLabel_->move(kPadding, 0);
    // At the default 104 by 150 the inner width is 92 and this height is 150 - 28 - 22 - 12 = 88.
    // The text then runs from 34 to 122, exactly where the coins line starts. Smaller tiles are
    // clamped to 0 instead of getting negative sizes.
    descriptionText_->setActualSize(inner, std::max(0.0, h - kBand - kCoinsHeight - 2 * kPadding));
    descriptionText_->move(kPadding, kBand + kPadding);
    coinsLabel_->setActualSize(inner, kCoinsHeight);
    coinsLabel_->move(kPadding, std::max(0.0, h - kCoinsHeight - kPadding));
}

}  // namespace kalvo::premiumMembership
