/*
 * Draws small markers for shop products. The check mark and the drag handle are painted once in
 * their constructors, while the counter follows the component cycle: its setters invalidate,
 * commitProperties writes the label and updateDisplayList repaints the dot.
 */
#include "module/shop/ProductItemRendererBadges.h"

#include <string>

#include "platform/display/Graphics.h"

namespace kalvo {

BoughtCheckmark::BoughtCheckmark() {
    auto& g = graphics();
    g.beginFill(0xFFFFFF);
    g.drawCircle(SIZE / 2, SIZE / 2, SIZE / 2);
    g.endFill();
    // The fill is closed before the tick is drawn, so the tick stays an open line on the disc.
    g.lineStyle(3, COLOR);
    g.moveTo(5, 10);
    g.lineTo(9, 14);
    g.lineTo(15, 6);
}

WorldEditorAnchor::WorldEditorAnchor(double size) {
    auto& g = graphics();
    g.beginFill(0x333333, 0.8);
    g.drawRect(0, 0, size, size);
    g.endFill();
    // All measures scale with the size: at 16 the centre is 8, the lines are 2 thick and run from
    // 2.4 to 13.6.
    const double c = size / 2, arm = size * 0.35;
    g.lineStyle(size / 8, 0xFFFFFF);
    g.moveTo(c - arm, c);
    g.lineTo(c + arm, c);
    g.moveTo(c, c - arm);
    g.lineTo(c, c + arm);
}

bool GroupEloRatingStar::locked() const {
    // A star without a background counts as not locked.
    return background() && background()->currentFrame() == LOCK_FRAME;
}

CounterDot::CounterDot() {
    // The dot takes no mouse input, so it does not catch clicks meant for what it covers.
    setMouseEnabled(false);
    setMouseChildren(false);
    setSize(DEFAULT_SIZE, DEFAULT_SIZE);
}

void CounterDot::setCount(int count) {
    // An unchanged count causes no new pass.
    if (count == count_) return;
    count_ = count;
    invalidateProperties();
}

void CounterDot::setCountSuffix(const Text& suffix) {
    if (suffix == countSuffix_) return;
    countSuffix_ = suffix;
    invalidateProperties();
}

void CounterDot::setSize(double w, double h) {
    setWidth(w);
    setHeight(h);
    invalidateDisplayList();
}

Text CounterDot::label() const {
    return Text(std::to_string(count_) + std::string(countSuffix_.view()));
}

void CounterDot::createChildren() {
    if (text_) return;
    text_ = std::make_shared<platform::TextField>();
    platform::TextFormat format;
    format.size = 10;
    format.bold = true;
    format.color = TEXT_COLOR;
    format.align = platform::TextFormatAlign::Center;
    text_->setDefaultTextFormat(format);
    text_->setMouseEnabled(false);
    addChild(text_);
}

void CounterDot::commitProperties() {
    // A count set before the text field exists is kept in count_ and written by a later commit.
    if (text_) text_->setText(label());
    invalidateDisplayList();
}

void CounterDot::measure() {
    setMeasuredWidth(DEFAULT_SIZE);
    setMeasuredHeight(DEFAULT_SIZE);
}

void CounterDot::updateDisplayList(double w, double h) {
    auto& g = graphics();
    // Without clearing, each pass would paint another ellipse over the last, and a smaller dot
    // would leave the old edge visible.
    g.clear();
    g.beginFill(COLOR);
    g.drawEllipse(0, 0, w, h);
    g.endFill();
    if (!text_) return;
    // The text box spans the dot; its line is centred vertically on whole pixels.
    const double lineHeight = text_->textHeight() + 4;
    text_->setWidth(w);
    text_->setHeight(lineHeight);
    text_->setX(0);
    // With h = 18 and a line height of 15 the offset 1.5 is cut to 1.
    text_->setY(static_cast<int>((h - lineHeight) / 2));
}

}  // namespace kalvo
