/*
 * Draws a loading wheel coloured by a style and scaled to its box, and an overlay that sets such a
 * wheel under an optional text. In the overlay, setters store a value and mark the passes it
 * affects; the properties pass then hands text and colour to the children, measuring reads their
 * sizes and the display pass places them. The overlay colours its wheel through the wheel's style,
 * which ends in the wheel's own tint().
 */
#include "uikit/view/images/Preloader.h"

#include <algorithm>
#include <cmath>

#include "platform/geom/ColorTransform.h"

namespace kalvo {

namespace {

// A size of 0 counts as none: a preloader is never invisible by its measure.
double sideOf(double explicitSide) {
    // NaN, a side not set, gives 40 just as 0 does; a side of 16 stays 16.
    return std::isnan(explicitSide) || explicitSide == 0 ? Preloader::SIZE : explicitSide;
}

}  // namespace

Preloader::Preloader() {
    setStyle(Text("tickColor"), Value(0xFFFFFF));
}

void Preloader::createChildren() {
    art_ = std::make_shared<TickContainer>();
    addChild(art_);
    tint();
    invalidateSize();
}

void Preloader::commitProperties() {
    UIComponent::commitProperties();
    // Also with both sides given: a side of 0 still measures 40.
    measure();
}

void Preloader::measure() {
    setMeasuredWidth(sideOf(explicitWidth()));
    setMeasuredHeight(sideOf(explicitHeight()));
}

void Preloader::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    UIComponent::updateDisplayList(unscaledWidth, unscaledHeight);
    if (!art_) return;
    // The art is made for 40 x 40, so a box of 20 x 40 gives scales of 0.5 and 1: the wheel is
    // stretched to the box, not kept round.
    art_->setScaleX(unscaledWidth / SIZE);
    art_->setScaleY(unscaledHeight / SIZE);
}

void Preloader::styleChanged(const Text& name) {
    UIComponent::styleChanged(name);
    // An empty name and "styleName" can each stand for many styles changing at once, so the colour
    // is read again for them too.
    if (name.empty() || name == Text("tickColor") || name == Text("styleName")) tint();
}

void Preloader::tint() {
    const double c = getStyleNumber("tickColor", 0xFFFFFF);
    const auto color = static_cast<uint32_t>(std::isnan(c) ? 0xFFFFFF : c) & 0xFFFFFF;
    // Offsets only: white pixels take the colour exactly.
    ColorTransform ct = colorTransform();
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1;
    // Each offset is the wanted channel minus 255. For 0xFF8000 they are 0, -127 and -255, which
    // takes a white pixel to 255, 128, 0. Alpha keeps the value it had in the current transform.
    ct.redOffset = static_cast<double>((color >> 16) & 0xFF) - 255;
    ct.greenOffset = static_cast<double>((color >> 8) & 0xFF) - 255;
    ct.blueOffset = static_cast<double>(color & 0xFF) - 255;
    setColorTransform(ct);
}

CenteredPreloaderWithText::CenteredPreloaderWithText() {
    setMouseChildren(false);
}

void CenteredPreloaderWithText::setPreloadingText(const Text& t) {
    preloadingText_ = t;
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
}

void CenteredPreloaderWithText::setLoaderBackgroundColor(uint32_t c) {
    backgroundColor_ = c & 0xFFFFFF;
    invalidateDisplayList();
}

void CenteredPreloaderWithText::setLoaderBackgroundAlpha(double a) {
    // std::clamp would let NaN through, so it is caught first and means opaque.
    backgroundAlpha_ = std::isnan(a) ? 1 : std::clamp(a, 0.0, 1.0);
    invalidateDisplayList();
}

void CenteredPreloaderWithText::setElementsColor(uint32_t c) {
    elementsColor_ = c & 0xFFFFFF;
    // The colour changes neither size nor place, so the properties pass alone is enough.
    invalidateProperties();
}

void CenteredPreloaderWithText::createChildren() {
    label_ = std::make_shared<platform::TextField>();
    label_->setSelectable(false);
    label_->setMouseEnabled(false);
    // The label grows with its text; measuring and centring read its width and height and depend
    // on this.
    label_->setAutoSize(platform::TextFieldAutoSize::Left);
    addChild(label_);
    preloader_ = std::make_shared<Preloader>();
    addChild(preloader_);
}

void CenteredPreloaderWithText::commitProperties() {
    UIComponent::commitProperties();
    platform::TextFormat format;
    format.color = elementsColor_;
    // The format is set as the default before the text and once more on the text itself, so a new
    // colour also reaches a text that has not changed.
    label_->setDefaultTextFormat(format);
    label_->setText(preloadingText_);
    label_->setTextFormat(format);
    preloader_->setStyle(Text("tickColor"), Value(static_cast<double>(elementsColor_)));
}

void CenteredPreloaderWithText::measure() {
    // Without text the gap goes too, leaving just the wheel's 40. A label 18 high gives 18 + 6 +
    // 40 = 64.
    const double textHeight = preloadingText_.empty() ? 0 : label_->height() + GAP;
    setMeasuredWidth(std::max(label_->width(), Preloader::SIZE));
    setMeasuredHeight(textHeight + Preloader::SIZE);
}

void CenteredPreloaderWithText::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    graphics().clear();
    graphics().beginFill(backgroundColor_, backgroundAlpha_);
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();
    setScrollRect(Rectangle{0, 0, w, h});

    preloader_->setActualSize(Preloader::SIZE, Preloader::SIZE);
    const bool hasText = !preloadingText_.empty();
    label_->setVisible(hasText);
    const double textHeight = hasText ? label_->height() + GAP : 0;
    // Text, gap and wheel are centred as one block. With h = 200 and a label 18 high, textHeight
    // is 24, the text starts at (200 - 24 - 40) / 2 = 68 and the wheel at 92. In a box lower than
    // the block, top is negative and both ends are clipped.
    const double top = std::round((h - textHeight - Preloader::SIZE) / 2);
    label_->setX(std::round((w - label_->width()) / 2));
    label_->setY(top);
    preloader_->move(std::round((w - Preloader::SIZE) / 2), top + textHeight);
}

}  // namespace kalvo
