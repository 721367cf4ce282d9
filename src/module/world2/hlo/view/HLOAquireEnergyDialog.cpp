/*
 * Shows an energy offer whose text, price and active flag are set from outside. The setters store
 * a value and mark the properties invalid; commitProperties then copies all three into the labels
 * and the button, so they may be set in any order and before the children exist. A click runs buy,
 * which passes the wish on as an event and purchases nothing itself.
 */
#include "module/world2/hlo/view/HLOAquireEnergyDialog.h"

#include <string>

#include "module/world2/World2.texts.h"
#include "platform/events/Event.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

HLOAquireEnergyDialog::HLOAquireEnergyDialog() {
    setAutomationName(Text("HLOAquireEnergyDialog"));
    setTitle(texts::world::hloEnergyTitle());
    setShowCloseButton(true);
    setShowMinimizeButton(false);
    setShowMaximizeButton(false);
    setWidth(260);
    setHeight(180);
}

HLOAquireEnergyDialog::~HLOAquireEnergyDialog() = default;

void HLOAquireEnergyDialog::setIsAcvtive(bool v) {
    isAcvtive_ = v;
    invalidateProperties();
}

void HLOAquireEnergyDialog::setPrice(int32_t v) {
    price_ = v;
    invalidateProperties();
}

void HLOAquireEnergyDialog::setProductText(Text v) {
    // A null text becomes an empty one, so productText_ is never null.
    productText_ = v.isNull() ? Text("") : std::move(v);
    invalidateProperties();
}

void HLOAquireEnergyDialog::buy() {
    // Checked here as well as on the button, because buy is public and can be called without a
    // click.
    if (isAcvtive_) dispatchEvent(std::make_shared<Event>(Text(BUY_ENERGY)));
}

void HLOAquireEnergyDialog::createChildren() {
    KalvoWindow::createChildren();
    if (buyButton_) return;
    auto column = std::make_shared<platform::VBox>();
    column->setName(Text("energyOffer"));
    column->setPercentWidth(100);
    productLabel_ = std::make_shared<platform::Label>();
    productLabel_->setName(Text("productText"));
    priceLabel_ = std::make_shared<platform::Label>();
    priceLabel_->setName(Text("price"));
    buyButton_ = std::make_shared<platform::Button>();
    buyButton_->setName(Text("buyEnergy"));
    buyButton_->setLabel(texts::world::hloBuy());
    buyClick_ = buyButton_->addEventListener(Text("click"), weakly(this, &HLOAquireEnergyDialog::buy));
    addChild(column);
    column->addChild(productLabel_);
    column->addChild(priceLabel_);
    column->addChild(buyButton_);
    invalidateProperties();
}

void HLOAquireEnergyDialog::commitProperties() {
    KalvoWindow::commitProperties();
    // Without children there is nothing to write to; the invalidateProperties at the end of
    // createChildren brings the stored values in later.
    if (!buyButton_) return;
    productLabel_->setText(productText_);
    // Nothing to pay before the product is known.
    priceLabel_->setText(isAcvtive_ ? Text(std::to_string(price_)) : Text(""));
    buyButton_->setEnabled(isAcvtive_);
}

}  // namespace kalvo
