/*
 * Keeps the wanted text apart from the one on the label: setText stores it and asks for a
 * properties pass, which copies it over. Measuring adds the insets round the line, and drawing
 * uses them again to find where the body ends and the tail begins.
 */
#include "module/skillBasedGames/view/WheelOfFortuneBubble.h"

#include <algorithm>

#include "platform/display/Graphics.h"
#include "platform/ui/controls/Label.h"

namespace kalvo {

WheelOfFortuneBubble::WheelOfFortuneBubble(uint32_t fill, bool tail, Insets insets)
    : fill_(fill), tail_(tail), insets_(insets), line_(std::make_shared<platform::Label>()) {
    setMouseChildren(false);
    line_->setSelectable(false);
    line_->setStyleName(Text("whiteFont14"));
    line_->setStyle(Text("textAlign"), Value(Text("center")));
}

WheelOfFortuneBubble::~WheelOfFortuneBubble() = default;

void WheelOfFortuneBubble::setText(const Text& text) {
    text_ = text;
    invalidateProperties();
}

Text WheelOfFortuneBubble::shownText() const {
    return line_->text();
}

void WheelOfFortuneBubble::createChildren() {
    UIComponent::createChildren();
    if (!line_->parent()) addChild(line_);
}

void WheelOfFortuneBubble::commitProperties() {
    UIComponent::commitProperties();
    if (line_->text() != text_) line_->setText(text_);
}

void WheelOfFortuneBubble::measure() {
    UIComponent::measure();
    setMeasuredWidth(TEXT_WIDTH + insets_.left + insets_.right);
    setMeasuredHeight(line_->getExplicitOrMeasuredHeight() + insets_.top + insets_.bottom);
}

void WheelOfFortuneBubble::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    // The border picture: a yellow frame round the bubble's colour; with a tail, the body ends
    // above the tail that points down at the wheel.
    const double body = tail_ ? std::max(20.0, h - insets_.bottom + insets_.top) : h;
    g.beginFill(0xFFD200);
    g.drawRoundRect(0, 0, w, body, 16, 16);
    if (tail_) {
        g.moveTo(w * 0.3, body - 2);
        g.lineTo(w * 0.22, h);
        g.lineTo(w * 0.45, body - 2);
    }
    g.endFill();
    g.beginFill(fill_);
    g.drawRoundRect(3, 3, std::max(0.0, w - 6), std::max(0.0, body - 6), 12, 12);
    g.endFill();
    line_->setActualSize(TEXT_WIDTH, line_->getExplicitOrMeasuredHeight());
    // At the measured width of 210 both terms give 10; in a narrower bubble the left inset wins,
    // so the text keeps its distance from the left edge.
    line_->move(std::max(insets_.left, (w - TEXT_WIDTH) / 2), TEXT_TOP + insets_.top);
}

}  // namespace kalvo
