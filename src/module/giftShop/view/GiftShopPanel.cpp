/*
 * Wraps one GiftShopCanvas in a window of fixed size and hands the names and the page data
 * straight down to it. The canvas is made in the constructor, so the setters can be called before
 * the window's children exist.
 */
#include "module/giftShop/view/GiftShopPanel.h"

#include "module/giftShop/GiftShop.texts.h"
#include "module/giftShop/view/GiftShopCanvas.h"

namespace kalvo::giftShop {

GiftShopPanel::GiftShopPanel() {
    setName(Text(AUTOMATION_NAME));
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setResizable(false);
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
    setShowCloseButton(true);
    setShowMinimizeButton(false);
    setIsSticky(true);
    setIsModalOnPopupFocus(true);
    canvas_ = std::make_shared<GiftShopCanvas>();
    canvas_->setPercentWidth(100);
    canvas_->setPercentHeight(100);
}

GiftShopPanel::~GiftShopPanel() = default;

void GiftShopPanel::createChildren() {
    KalvoWindow::createChildren();
    addChild(canvas_);
}

void GiftShopPanel::setReceiverName(const Text& name) {
    receiverName_ = name;
    setTitle(texts::shop::giftShopHeader(name));
    canvas_->setReceiverName(name);
}

void GiftShopPanel::setOwnerName(const Text& name) {
    ownerName_ = name;
    canvas_->setOwnerName(name);
}

void GiftShopPanel::setCurrentPageableGiftData(PageableGiftDataPtr data) {
    pageableGiftData_ = std::move(data);
    canvas_->setCurrentPageableGiftData(pageableGiftData_);
}

// The canvas drops its listeners before the panel lets go of its own copies of the receiver's name
// and the page data; the owner's name stays.
void GiftShopPanel::dispose() {
    canvas_->dispose();
    receiverName_ = Text();
    pageableGiftData_.reset();
}

}  // namespace kalvo::giftShop
