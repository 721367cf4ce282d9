/*
 * Shows a price, and optionally the coins unit under it, centred on a coloured shape or over a
 * picture. Setters skip equal values and only mark the component; commitProperties() then swaps
 * the picture and fills the labels, and updateDisplayList() places them by their measured sizes.
 * While background_ is null the coloured shape is drawn.
 */
#include "uikit/view/images/BillingPriceSticker.h"

#include <algorithm>

#include "platform/display/Graphics.h"
#include "platform/ui/resources/ResourceManager.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/AmountText.h"

namespace kalvo {

BillingPriceSticker::BillingPriceSticker() {
    setMouseChildren(false);
}

// Marks all three passes, because a new text or font alters the labels' measured sizes, which the
// layout reads.
void BillingPriceSticker::changed() {
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
}

void BillingPriceSticker::setPrice(const Text& price) {
    if (price == price_) return;
    price_ = price;
    changed();
}

void BillingPriceSticker::setCustomBackground(const ClassInfo* picture) {
    if (picture == customBackground_) return;
    customBackground_ = picture;
    // The picture itself is built in commitProperties(), so several changes before it runs create
    // only the last one.
    backgroundChanged_ = true;
    changed();
}

void BillingPriceSticker::setBkgX(double x) {
    if (x == bkgX_) return;
    // Only a position changes, so the labels need no refill.
    bkgX_ = x;
    invalidateDisplayList();
}

void BillingPriceSticker::setFontStyle(const Text& style) {
    if (style == fontStyle_) return;
    fontStyle_ = style;
    changed();
}

void BillingPriceSticker::setLabelFontSize(double size) {
    if (size == labelFontSize_) return;
    labelFontSize_ = size;
    changed();
}

void BillingPriceSticker::setCoinsFontSize(double size) {
    if (size == coinsFontSize_) return;
    coinsFontSize_ = size;
    changed();
}

void BillingPriceSticker::setStickerColor(uint32_t color) {
    if (color == stickerColor_) return;
    stickerColor_ = color;
    invalidateDisplayList();
}

void BillingPriceSticker::setHasCoinsInfo(bool shows) {
    if (shows == hasCoinsInfo_) return;
    hasCoinsInfo_ = shows;
    changed();
}

void BillingPriceSticker::createChildren() {
    if (priceLabel_) return;
    priceLabel_ = std::make_shared<platform::Label>();
    priceLabel_->setName(Text("priceLabel"));
    priceLabel_->setSelectable(false);
    coinsLabel_ = std::make_shared<platform::Label>();
    coinsLabel_->setName(Text("coinsLabel"));
    coinsLabel_->setSelectable(false);
    addChild(priceLabel_);
    addChild(coinsLabel_);
}

void BillingPriceSticker::commitProperties() {
    if (!priceLabel_) return;
    if (backgroundChanged_) {
        backgroundChanged_ = false;
        // The old picture goes first, even when the new class has no factory or makes something
        // that is no display object; background_ then stays null and the plain sticker shows.
        if (background_) removeChild(background_);
        background_.reset();
        if (customBackground_ && customBackground_->factory())
            background_ = std::dynamic_pointer_cast<platform::DisplayObject>(customBackground_->factory()());
        // Behind the texts.
        if (background_) addChildAt(background_, 0);
    }
    priceLabel_->setText(price_);
    priceLabel_->setStyleName(fontStyle_);
    priceLabel_->setStyle(Text("fontSize"), Value(labelFontSize_));
    coinsLabel_->setVisible(hasCoinsInfo_);
    if (hasCoinsInfo_) {
        coinsLabel_->setText(texts::resources().getString(Text(AmountText::BUNDLE), Text("amountText_coins")));
        coinsLabel_->setStyleName(fontStyle_);
        coinsLabel_->setStyle(Text("fontSize"), Value(coinsFontSize_));
    }
}

void BillingPriceSticker::measure() {
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
}

void BillingPriceSticker::updateDisplayList(double w, double h) {
    auto& g = graphics();
    g.clear();
    // A picture is shifted sideways but not fitted to w and h.
    if (background_) {
        background_->setX(bkgX_);
    } else {
        g.beginFill(stickerColor_);
        // Corners as large as the height round the left and right ends off completely.
        g.drawRoundRect(0, 0, w, h, h, h);
        g.endFill();
    }
    if (!priceLabel_) return;
    const double priceHeight = priceLabel_->measuredHeight();
    const double coinsHeight = hasCoinsInfo_ ? coinsLabel_->measuredHeight() : 0;
    // The two texts are centred as one block: with h 44, a price 20 high and coins 12 high, the
    // price starts at 6 and the coins at 26. Without the coins the price starts at 12.
    double y = std::max(0.0, (h - priceHeight - coinsHeight) / 2);
    priceLabel_->setActualSize(std::min(w, priceLabel_->measuredWidth()), priceHeight);
    priceLabel_->move(std::max(0.0, (w - priceLabel_->width()) / 2), y);
    if (hasCoinsInfo_) {
        coinsLabel_->setActualSize(std::min(w, coinsLabel_->measuredWidth()), coinsHeight);
        coinsLabel_->move(std::max(0.0, (w - coinsLabel_->width()) / 2), y + priceHeight);
    }
}

}  // namespace kalvo
