/*
 * Builds a box with a hint text and a button, and turns a click on that button into a "reopen"
 * event of the canvas itself. The text is not set while the children are built: a new resource
 * name only marks the properties as changed, and commitProperties then looks the text up in the
 * billing bundle.
 */
#include "module/billingV2/view/ReopenHintCanvas.h"

#include "module/billingV2/Billing.texts.h"
#include "module/billingV2/view/BillingTexts.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::billing {

namespace {
constexpr double BOX_WIDTH = 560;
constexpr double BOX_HEIGHT = 44;
}  // namespace

ReopenHintCanvas::ReopenHintCanvas() = default;
ReopenHintCanvas::~ReopenHintCanvas() = default;

void ReopenHintCanvas::createChildren() {
    platform::Canvas::createChildren();
    // A second call must not add another box or a second click listener.
    if (openAgainCanvas_) return;
    openAgainCanvas_ = std::make_shared<platform::Canvas>();
    openAgainCanvas_->setName(Text("openAgainCanvas"));
    openAgainCanvas_->setStyleName(Text("smsPaymentBox"));
    openAgainCanvas_->setWidth(BOX_WIDTH);
    openAgainCanvas_->setHeight(BOX_HEIGHT);
    addChild(openAgainCanvas_);

    hintText_ = std::make_shared<PatchedText>();
    hintText_->setName(Text("hintText"));
    hintText_->setStyleName(Text("blackFont"));
    hintText_->setSelectable(false);
    // The text spans x 8 to 418 (560 - 150 = 410 wide) and the button starts at 560 - 134 = 426,
    // so changing one offset alone can make them overlap.
    hintText_->setWidth(BOX_WIDTH - 150);
    hintText_->move(8, 8);
    openAgainCanvas_->addChild(hintText_);

    openAgainButton_ = std::make_shared<uikit::Button>();
    openAgainButton_->setName(Text("payPalOpenAgainButton"));
    openAgainButton_->setLabel(texts::billing::openAgain);
    openAgainButton_->setButtonMode(true);
    openAgainButton_->setUseHandCursor(true);
    openAgainButton_->move(BOX_WIDTH - 134, 10);
    // The canvas owns the button, so the handler holds the canvas weakly; a strong reference would
    // keep both alive in a cycle.
    listeners_.push_back(openAgainButton_->addEventListener(
        Text(platform::MouseEvent::CLICK), platform::weakly(platform::weakOf(this), [](ReopenHintCanvas* hint, Event&) {
            hint->dispatchEvent(std::make_shared<Event>(Text(REOPEN)));
        })));
    openAgainCanvas_->addChild(openAgainButton_);
}

void ReopenHintCanvas::setOpenAgainResourceName(const Text& name) {
    if (name == openAgainResourceName_) return;
    // The change event carries both values, so the old one is copied before it is overwritten.
    const Text old = openAgainResourceName_;
    openAgainResourceName_ = name;
    invalidateProperties();
    dispatchPropertyChange(Text("openAgainResourceName"), Value(old), Value(name));
}

void ReopenHintCanvas::commitProperties() {
    platform::Canvas::commitProperties();
    if (hintText_) hintText_->setText(findText(texts::billing::BUNDLE, openAgainResourceName_.view()));
}

}  // namespace kalvo::billing
