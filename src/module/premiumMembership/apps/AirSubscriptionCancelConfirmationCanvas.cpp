/*
 * Builds, fills and lays out a question box on a canvas that covers its parent. createChildren
 * wires the buttons and assembles the controls, commitProperties writes the texts for the chosen
 * subscription, and updateDisplayList places everything. Back and close go straight to reset,
 * while ok goes through confirm, which first calls the store provider. The canvas does not take
 * itself off the screen: whoever shows it has to act on the RESET event.
 */
#include "module/premiumMembership/apps/AirSubscriptionCancelConfirmationCanvas.h"

#include "module/billingV2/model/MobileBillingProvider.h"
#include "module/premiumMembership/apps/AirSubscriptionBundleCanvas.h"
#include "module/premiumMembership/apps/AirSubscriptionMembershipPanel.h"
#include "module/premiumMembership/apps/SubscriptionBundleAir.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::premiumMembership {

namespace {

constexpr double kPadding = 12;
constexpr double kImage = 64;
constexpr double kButtonWidth = 110;

Text worldText(std::string_view key, Args parameters = {}) {
    return platform::ResourceManager::getInstance().getString(Text(AirSubscriptionCancelConfirmationCanvas::BUNDLE),
                                                              Text(key), parameters);
}

}  // namespace

AirSubscriptionCancelConfirmationCanvas::AirSubscriptionCancelConfirmationCanvas() {
    setName(Text("airSubscriptionCancelConfirmation"));
    setPercentWidth(100);
    setPercentHeight(100);
    // The dimmed backdrop over the cards.
    setStyle(Text("backgroundColor"), Value(0));
    setStyle(Text("backgroundAlpha"), Value(0.6));
    box_->setName(Text("cancelConfirmationContainer"));
    box_->setStyle(Text("backgroundColor"), Value(0xFFFFFF));
    vipConfirmImage_->setName(Text("vipConfirmImage"));
    text_->setName(Text("premiumConfirmationText"));
    text_->setSelectable(false);
    text_->setMouseEnabled(false);
    text_->setStyle(Text("textAlign"), Value(Text("center")));
    buttonBox_->setName(Text("buttonBox"));
    back_->setName(Text("backButtonConfirmation"));
    back_->setStyleName(Text("greyButton"));
    ok_->setName(Text("okButtonConfirmation"));
    close_->setName(Text("closeButton"));
}

AirSubscriptionCancelConfirmationCanvas::~AirSubscriptionCancelConfirmationCanvas() = default;

void AirSubscriptionCancelConfirmationCanvas::setSelectedBundle(std::shared_ptr<SubscriptionBundleAir> bundle) {
    // The texts are not written here: invalidateProperties asks for a later commitProperties,
    // which reads the bundle held by then. Null is allowed and leaves the duration in the text
    // empty.
    selectedBundle_ = std::move(bundle);
    invalidateProperties();
}

void AirSubscriptionCancelConfirmationCanvas::createChildren() {
    uikit::Canvas::createChildren();
    // A filled listening_ marks the children as built. Without this test a second call would
    // attach each listener again, and one click would be answered twice.
    if (!listening_.empty()) return;
    // The canvas owns these listeners through listening_, so they hold it weakly; a strong
    // reference would keep it alive through its own members. A weak reference needs an object that
    // a shared pointer already owns, which is not yet so in the constructor.
    const auto weak = platform::weakOf(this);
    listening_.push_back(close_->addEventListener(Text(platform::MouseEvent::CLICK), [weak](Event&) {
        if (auto self = weak.lock()) self->reset();
    }));
    listening_.push_back(back_->addEventListener(Text(platform::MouseEvent::CLICK), [weak](Event&) {
        if (auto self = weak.lock()) self->reset();
    }));
    listening_.push_back(ok_->addEventListener(Text(platform::MouseEvent::CLICK), [weak](Event&) {
        if (auto self = weak.lock()) self->confirm();
    }));
    // Each showing offers the hand-over once more.
    listening_.push_back(addEventListener(Text(Event::ADDED_TO_STAGE), [weak](Event&) {
        if (auto self = weak.lock()) self->ok_->setEnabled(true);
    }));
    box_->addChild(vipConfirmImage_);
    box_->addChild(text_);
    buttonBox_->addChild(back_);
    buttonBox_->addChild(ok_);
    box_->addChild(buttonBox_);
    addChild(box_);
    // A child of the canvas and not of the box, so its place is reckoned from the canvas corner.
    addChild(close_);
}

void AirSubscriptionCancelConfirmationCanvas::commitProperties() {
    uikit::Canvas::commitProperties();
    // The order is fixed, store name first and duration second. A missing bundle gives an empty
    // duration, so the text still gets two parameters.
    const Value store[] = {Value(AirSubscriptionMembershipPanel::storeName()),
                           Value(selectedBundle_ ? AirSubscriptionBundleCanvas::durationName(selectedBundle_->durationMonth)
                                                 : Text(""))};
    text_->setText(worldText("mobileVipCancelSubscriptionText", store));
    back_->setLabel(worldText("mobileVipCancelSubscriptionBack"));
    ok_->setLabel(worldText("mobileVipCancelSubscriptionOk"));
}

void AirSubscriptionCancelConfirmationCanvas::confirm() {
    // One hand-over per showing.
    if (!ok_->enabled()) return;
    // Disabled before the store is called and RESET is fired, so a call to confirm from within
    // either one ends at the test above.
    ok_->setEnabled(false);
    // Without a store provider nothing is handed over, but RESET is fired all the same.
    if (auto store = billing::MobileBillingProvider::instance()) store->changeSubscriptionsExternal();
    reset();
}

// Changes nothing in the canvas itself: the bundle and the texts stay until setSelectedBundle
// brings another.
void AirSubscriptionCancelConfirmationCanvas::reset() {
    dispatchEvent(std::make_shared<Event>(Text(RESET)));
}

void AirSubscriptionCancelConfirmationCanvas::updateDisplayList(double w, double h) {
    uikit::Canvas::updateDisplayList(w, h);
    box_->setActualSize(BOX_WIDTH, BOX_HEIGHT);
    // Centres the box, but keeps its top left corner on the canvas. At 800 by 600 it lies at 250,
    // 180; at a width of 280 the result would be -10, so it starts at 0 and overhangs on the
    // right.
    box_->move(std::max(0.0, (w - BOX_WIDTH) / 2), std::max(0.0, (h - BOX_HEIGHT) / 2));
    const double inner = BOX_WIDTH - 2 * kPadding;
    vipConfirmImage_->setActualSize(kImage, kImage);
    vipConfirmImage_->move((BOX_WIDTH - kImage) / 2, kPadding);
    // 12 + 64 + 12 puts the text at 88. Its height then leaves one padding above the buttons and
    // one below them.
    const double textTop = kPadding + kImage + kPadding;
    text_->setActualSize(inner, BOX_HEIGHT - textTop - uikit::Button::HEIGHT - 2 * kPadding);
    text_->move(kPadding, textTop);
    buttonBox_->setActualSize(2 * kButtonWidth + kPadding, uikit::Button::HEIGHT);
    // The two buttons and their gap take 2 * 110 + 12 = 232 of the 300, so the row starts at 34.
    buttonBox_->move((BOX_WIDTH - 2 * kButtonWidth - kPadding) / 2, BOX_HEIGHT - kPadding - uikit::Button::HEIGHT);
    close_->setActualSize(uikit::CloseButton::MOBILE_SIZE, uikit::CloseButton::MOBILE_SIZE);
    close_->move(std::max(0.0, w - uikit::CloseButton::MOBILE_SIZE - kPadding), kPadding);
}

}  // namespace kalvo::premiumMembership
