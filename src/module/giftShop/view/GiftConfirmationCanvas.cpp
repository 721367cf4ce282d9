/*
 * Builds the picture, message and button in the constructor, attaches them in createChildren() and
 * places them by hand on each layout pass. Because the message exists from construction on,
 * setReceiverName() works before the children are attached. A click on the button becomes a
 * bubbling "close" event that an ancestor can handle.
 */
#include "module/giftShop/view/GiftConfirmationCanvas.h"

#include "module/giftShop/GiftShop.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo::giftShop {

GiftConfirmationCanvas::GiftConfirmationCanvas() {
    setName(Text("giftConfirmationCanvas"));
    picture_ = std::make_shared<LazyQueuedImage>();
    message_ = std::make_shared<PatchedText>();
    message_->setName(Text("confirmationText"));
    message_->setSelectable(false);
    close_ = std::make_shared<uikit::Button>();
    close_->setName(Text("confirmationButton"));
    close_->setLabel(texts::shop::giftShopConfirmationButton);
    // Needs message_ to exist already; it fills in the sentence with an empty name until a
    // receiver is set.
    setReceiverName(Text(""));
}

GiftConfirmationCanvas::~GiftConfirmationCanvas() = default;

void GiftConfirmationCanvas::setReceiverName(const Text& name) {
    receiverName_ = name;
    message_->setText(texts::shop::giftShopConfirmationMessage(name));
}

void GiftConfirmationCanvas::createChildren() {
    platform::Canvas::createChildren();
    addChild(picture_);
    addChild(message_);
    addChild(close_);
    std::weak_ptr<GiftConfirmationCanvas> weak = weakOf(this);
    click_ = close_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, [](GiftConfirmationCanvas* self) {
                                          self->dispatchEvent(std::make_shared<Event>(Text("close"), true));
                                      }));
}

void GiftConfirmationCanvas::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    picture_->move(20, 40);
    message_->move(150, 60);
    // Leaves 150 on the left and 20 on the right: at w = 500 the text gets 330.
    message_->setActualSize(w - 170, 80);
    close_->move(w - 130, h - 40);
    close_->setActualSize(110, 24);
}

}  // namespace kalvo::giftShop
