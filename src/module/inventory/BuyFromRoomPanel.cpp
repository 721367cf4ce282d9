/*
 * Shows a product with its picture, title, price and a buy button, and reports presses as events,
 * carrying out neither the purchase nor the removal of the panel itself. Setters store their value
 * first and then refresh the labels or the button, and the refreshes do nothing until
 * createChildren has made those parts. The current state decides both the info text and whether
 * buying is enabled. The second panel adds a stepper for buying several of a functional item and
 * writes the owned amount and the total cost over the base texts.
 */
#include "module/inventory/BuyFromRoomPanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/loader/QueuedLoader.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductRules.h"
#include "domain/content/References.gen.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/events/KalvoVMEvent.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/AmountText.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo {
namespace {

// Shared by both panels' layouts, so the stepper row stays aligned with the buy button placed by
// the base.
constexpr double kPadding = 10;

// The English text stands in where the locale bundles lack the key.
Text orEnglish(const Text& text, std::string_view english) {
    // Covers a missing text as well as one that is present but empty.
    return text.isNull() || text.empty() ? Text(english) : text;
}

}  // namespace

// The states carry only a name. What differs between them comes from showAmounts and
// updateBuyButton, which compare these same strings, so a renamed state must be changed there and
// in the switch methods too.
BuyFromRoomPanel::BuyFromRoomPanel() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setStyle(Text("backgroundColor"), Value(0xFFFFFF));
    setStyle(Text("borderStyle"), Value(Text("solid")));
    setStyle(Text("borderColor"), Value(0x888888));
    for (const char* state : {"default", "hlo", "vipOnly", "wrongSex", "notAvailableAnymore"})
        addState(platform::State{Text(state), Text(), {}});
}

void BuyFromRoomPanel::createChildren() {
    Canvas::createChildren();
    picture_ = std::make_shared<LazyQueuedImage>();
    picture_->setWidth(PICTURE_SIZE);
    picture_->setHeight(PICTURE_SIZE);
    addChild(picture_);
    titleLabel_ = std::make_shared<platform::Label>();
    addChild(titleLabel_);
    priceLabel_ = std::make_shared<platform::Label>();
    addChild(priceLabel_);
    infoLabel_ = std::make_shared<platform::Label>();
    addChild(infoLabel_);
    buyButton_ = std::make_shared<uikit::Button>();
    buyButton_->setLabel(orEnglish(texts::toolbar::buyNowButton(), "Buy"));
    buyButton_->setStyle(Text("styleName"), Value(Text("buttonYellow")));
    addChild(buyButton_);
    closeButton_ = std::make_shared<uikit::CloseButton>();
    addChild(closeButton_);
    listeners_.push_back(
        buyButton_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) { pressBuy(); }));
    listeners_.push_back(
        closeButton_->addEventListener(Text(platform::MouseEvent::CLICK), [this](platform::Event&) { close(); }));
    // A product set before the children existed was only stored, so it is applied again now that
    // there are labels to fill.
    setProduct(product_);
}

void BuyFromRoomPanel::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    // A layout pass without children has nothing to place. The picture is made first in
    // createChildren and stands for all of them.
    if (!picture_) return;
    closeButton_->move(w - uikit::CloseButton::SIZE - 4, 4);
    picture_->move((w - PICTURE_SIZE) / 2, kPadding);
    const double textWidth = w - 2 * kPadding;
    // The labels stack downwards from just below the picture in steps of 20: 18 of height and a
    // gap of 2. The button is placed from the bottom edge instead, so extra panel height opens up
    // between the two.
    double y = kPadding + PICTURE_SIZE + 4;
    for (const auto& label : {titleLabel_, priceLabel_, infoLabel_}) {
        label->setWidth(textWidth);
        label->setHeight(18);
        label->move(kPadding, y);
        y += 20;
    }
    buyButton_->setWidth(100);
    buyButton_->setHeight(uikit::Button::HEIGHT);
    buyButton_->move((w - 100) / 2, h - kPadding - uikit::Button::HEIGHT);
}

void BuyFromRoomPanel::setProduct(std::shared_ptr<IProduct> product) {
    product_ = std::move(product);
    // Before createChildren only the product is kept.
    if (!titleLabel_) return;
    if (!product_) {
        titleLabel_->setText(Text(""));
        priceLabel_->setText(Text(""));
        return;
    }
    const auto& attributes = product_->attributes();
    // A product without attributes yields an empty value here, which is not a text, so the title
    // falls back to the SKU.
    const Value title = attributes ? attributes->get("title") : Value();
    titleLabel_->setText(title.isText() ? title.asText() : product_->sku());
    auto price = product_->getProductprice();
    // Without a price the amount is 0 and the label shows 0 coins, since only an existing price
    // can count as free. A price without a currency is shown in coins as well.
    const int32_t amount = price ? price->price() : 0;
    const bool dimes = price && price->currency() && price->currency()->val().view() == "DIMES";
    priceLabel_->setText(price && price->isFree() ? orEnglish(texts::toolbar::gratis(), "Free")
                                                  : (dimes ? AmountText::dimes(amount) : AmountText::coins(amount)));
    if (auto image = ProductRules::image(*product_)) {
        // A resource reference supplies a queued loader, requested with the picture as its
        // argument. Other images are shown by their public URL if they have one.
        if (auto ref = std::dynamic_pointer_cast<ResourceRefImpl>(image))
            picture_->setSource(Value(std::static_pointer_cast<Object>(
                ref->getLoader<QueuedLoader>(std::static_pointer_cast<Object>(picture_)))));
        else if (!image->publicUrl().isNull())
            picture_->setSource(Value(image->publicUrl()));
    }
    // Comes after the price label is written, because the amount panel's showAmounts replaces that
    // single price with the total.
    showAmounts();
}

void BuyFromRoomPanel::setBought(bool bought) {
    bought_ = bought;
    updateBuyButton();
}

// The base texts do not use this number; the amount panel's showAmounts does.
void BuyFromRoomPanel::setAmountFunctionalItemsInInventory(uint32_t amount) {
    amountInInventory_ = amount;
    showAmounts();
}

void BuyFromRoomPanel::showAmounts() {
    if (!infoLabel_) return;
    const std::string_view state = currentState().view();
    if (state == "wrongSex")
        infoLabel_->setText(orEnglish(texts::toolbar::buyPanelWrongSex(), "This item does not fit your avatar."));
    else if (state == "vipOnly")
        infoLabel_->setText(orEnglish(texts::toolbar::buyPanelVipOnly(), "For VIP members only."));
    else if (state == "notAvailableAnymore")
        infoLabel_->setText(orEnglish(texts::toolbar::buyPanelNotAvailable(), "This item is not available anymore."));
    else
        infoLabel_->setText(Text(""));
}

// A finished purchase and the three blocking states each disable the button on their own, so
// leaving a blocking state does not enable it again while bought_ is set.
void BuyFromRoomPanel::updateBuyButton() {
    if (!buyButton_) return;
    const std::string_view state = currentState().view();
    buyButton_->setEnabled(!bought_ && state != "wrongSex" && state != "vipOnly" && state != "notAvailableAnymore");
}

// As in the other switch methods, the state has to be set first, because both refreshes read it
// back through currentState().
void BuyFromRoomPanel::switchToVipOnlyState() {
    setCurrentState(Text("vipOnly"));
    showAmounts();
    updateBuyButton();
}

void BuyFromRoomPanel::switchToHLOState() {
    setCurrentState(Text("hlo"));
    showAmounts();
    updateBuyButton();
}

void BuyFromRoomPanel::switchToDefaultState() {
    setCurrentState(Text("default"));
    showAmounts();
    updateBuyButton();
}

void BuyFromRoomPanel::switchToWrongSexState() {
    setCurrentState(Text("wrongSex"));
    showAmounts();
    updateBuyButton();
}

void BuyFromRoomPanel::pressBuy() {
    // Checked here too, so that no purchase is announced once bought_ is set, whatever the
    // button's state. Pressing does not set it; setBought does.
    if (bought_) return;
    dispatchEvent(
        std::make_shared<KalvoVMDataEvent>(Text(BUY_NOW), Value(std::dynamic_pointer_cast<Object>(product_))));
}

void BuyFromRoomPanel::close() {
    dispatchEvent(std::make_shared<platform::Event>(Text(CLOSE)));
}

// The stepper is made here and not with the children, so an amount can be set and read before the
// panel is built. A change arriving that early is harmless, as showAmounts returns while there is
// no info label.
BuyFiFromRoomPanel::BuyFiFromRoomPanel() {
    setHeight(HEIGHT + AMOUNT_ROW_HEIGHT);
    amountInput_ = std::make_shared<uikit::NumericStepper>();
    amountInput_->setName(Text("amountInput"));
    amountInput_->setMaximum(MAX_AMOUNT);
    amountInput_->setMinimum(1);
    amountInput_->setValue(1);
    amountChanged_ =
        amountInput_->addEventListener(Text(platform::Event::CHANGE), [this](platform::Event&) { showAmounts(); });
}

void BuyFiFromRoomPanel::createChildren() {
    BuyFromRoomPanel::createChildren();
    addChild(amountInput_);
}

void BuyFiFromRoomPanel::updateDisplayList(double w, double h) {
    BuyFromRoomPanel::updateDisplayList(w, h);
    const double width = 2 * uikit::NumericStepper::BUTTON_SIZE + uikit::NumericStepper::VALUE_WIDTH + 4;
    amountInput_->setWidth(width);
    amountInput_->setHeight(uikit::NumericStepper::BUTTON_SIZE);
    // The row starts AMOUNT_ROW_HEIGHT above the button's top edge, filling the height the
    // constructor added.
    amountInput_->move((w - width) / 2, h - kPadding - uikit::Button::HEIGHT - AMOUNT_ROW_HEIGHT);
}

void BuyFiFromRoomPanel::setAmountInputValue(uint32_t amount) {
    // Clamped while still unsigned, so a huge amount becomes MAX_AMOUNT instead of turning
    // negative in the cast, and 0 becomes 1.
    amountInput_->setValue(static_cast<int32_t>(std::clamp<uint32_t>(amount, 1, MAX_AMOUNT)));
    showAmounts();
}

void BuyFiFromRoomPanel::updateBuyButton() {
    // Must run first, since the stepper copies the enabled state that the base gives the button.
    BuyFromRoomPanel::updateBuyButton();
    // The amount is fixed once the purchase starts, and where nothing can be bought.
    if (buyButton()) amountInput_->setEnabled(buyButton()->enabled());
}

void BuyFiFromRoomPanel::showAmounts() {
    BuyFromRoomPanel::showAmounts();
    // An empty state counts as the default one. In the blocking states the base's explanation
    // stays in the info label and the price is left alone.
    if (!infoLabel_ ||
        (!currentState().empty() && currentState().view() != "default" && currentState().view() != "hlo"))
        return;
    infoLabel_->setText(
        orEnglish(texts::toolbar::youHaveFiAmount(Value(static_cast<int32_t>(amountFunctionalItemsInInventory()))),
                  "You have " + std::to_string(amountFunctionalItemsInInventory()) + "."));
    auto price = product() ? product()->getProductprice() : nullptr;
    // For a free product, or one without a price, the text written by setProduct stays.
    if (!price || price->isFree()) return;
    const uint32_t amount = amountInputValue();
    // Multiplied as double, so a high price times a large amount cannot overflow 32 bits. A price
    // of 25 and an amount of 4 give 100, and the fallback then reads "Buy 4 for ..." with 100
    // formatted in the product's currency.
    const double total = static_cast<double>(price->price()) * amount;
    const bool dimes = price->currency() && price->currency()->val().view() == "DIMES";
    const Text cost = dimes ? AmountText::dimes(total) : AmountText::coins(total);
    priceLabel()->setText(orEnglish(texts::toolbar::getFIsForCoins(Value(static_cast<int32_t>(amount)), Value(cost)),
                                    "Buy " + std::to_string(amount) + " for " + cost.str() + "."));
}

}  // namespace kalvo
