#include "framework/shop/view/ShopWindow.h"

#include "platform/display/MouseEvent.h"

namespace kalvo {

ShopWindow::ShopWindow() {
    setWidth(WINDOW_WIDTH);
    setHeight(WINDOW_HEIGHT);
    // The user closes the shop by its close button; the mediator hears "close".
    setShowCloseButton(true);
}

ShopWindow::~ShopWindow() = default;

void ShopWindow::createChildren() {
    KalvoWindow::createChildren();
    columns_ = std::make_shared<platform::HBox>();
    columns_->setPercentWidth(100);
    columns_->setPercentHeight(100);
    menuArea_ = std::make_shared<platform::Canvas>();
    menuArea_->setWidth(150);
    menuArea_->setPercentHeight(100);
    browseArea_ = std::make_shared<platform::Canvas>();
    browseArea_->setPercentWidth(100);
    browseArea_->setPercentHeight(100);
    side_ = std::make_shared<platform::VBox>();
    side_->setWidth(190);
    side_->setPercentHeight(100);
    previewArea_ = std::make_shared<platform::Canvas>();
    previewArea_->setPercentWidth(100);
    previewArea_->setPercentHeight(100);
    valueArea_ = std::make_shared<platform::Canvas>();
    valueArea_->setPercentWidth(100);
    purchaseButton_ = std::make_shared<platform::Button>();
    purchaseButton_->setEnabled(false);
    side_->addChild(previewArea_);
    side_->addChild(valueArea_);
    side_->addChild(purchaseButton_);
    columns_->addChild(menuArea_);
    columns_->addChild(browseArea_);
    columns_->addChild(side_);
    addChild(columns_);
    overlayArea_ = std::make_shared<platform::Canvas>();
    overlayArea_->setIncludeInLayout(false);
    addChild(overlayArea_);
    clicks_.push_back(purchaseButton_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) {
        // A disabled button takes no click; the check also covers clicks raised by code.
        if (purchaseButton_->enabled()) dispatchEvent(std::make_shared<platform::Event>(Text(PURCHASE_PRESSED)));
    }));
}

void ShopWindow::updateDisplayList(double w, double h) {
    KalvoWindow::updateDisplayList(w, h);
    // Outside the layout, the overlay area would stay without a size, and what it holds (the
    // undress panel) could be neither seen nor pressed: it covers the columns.
    if (!overlayArea_ || !columns_) return;
    overlayArea_->move(columns_->x(), columns_->y());
    overlayArea_->setActualSize(columns_->width(), columns_->height());
}

void ShopWindow::setPurchaseEnabled(bool enabled) {
    if (!purchaseButton_) initialize();
    purchaseButton_->setEnabled(enabled);
}

void ShopWindow::setPurchaseLabel(const Text& label) {
    if (!purchaseButton_) initialize();
    purchaseButton_->setLabel(label);
}

void ShopWindow::setMenuVisible(bool visible) {
    if (!menuArea_) initialize();
    menuArea_->setVisible(visible);
    menuArea_->setIncludeInLayout(visible);
}

}  // namespace kalvo
