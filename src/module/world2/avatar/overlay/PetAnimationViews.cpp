/*
 * Draws a text badge whose size follows its label: measure adds the padding to the label's size,
 * and updateDisplayList paints the background, places the label and shifts the whole badge over
 * its origin. The subclasses only compose a text and pick a colour for the shared base.
 */
#include "module/world2/avatar/overlay/PetAnimationViews.h"

#include <utility>

#include "module/world2/World2.texts.h"
#include "platform/display/Graphics.h"
#include "platform/ui/controls/Label.h"

namespace kalvo {

namespace {

// The locale's text, else the given one.
std::string orElse(const Text& text, std::string fallback) {
    return text.isNull() || text.empty() ? std::move(fallback) : text.str();
}

}  // namespace

PetAnimationView::PetAnimationView(std::string text, uint32_t color) : text_(std::move(text)), color_(color) {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void PetAnimationView::createChildren() {
    platform::UIComponent::createChildren();
    // Keeps a repeated call from adding a second label.
    if (label_) return;
    label_ = std::make_shared<platform::Label>();
    label_->setText(Text(text_));
    addChild(label_);
}

void PetAnimationView::measure() {
    // A label 30 wide gives a badge 40 wide, 5 on each side.
    setMeasuredWidth((label_ ? label_->getExplicitOrMeasuredWidth() : 0) + 2 * PADDING);
    setMeasuredHeight((label_ ? label_->getExplicitOrMeasuredHeight() : 0) + 2 * PADDING);
}

void PetAnimationView::updateDisplayList(double w, double h) {
    platform::UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    // Each pass redraws from scratch; without clearing, older shapes would remain under the new
    // one.
    g.clear();
    g.beginFill(color_);
    g.drawRoundRect(0, 0, w, h, h, h);
    g.endFill();
    if (label_) {
        label_->setActualSize(label_->getExplicitOrMeasuredWidth(), label_->getExplicitOrMeasuredHeight());
        label_->move(PADDING, PADDING);
    }
    // A badge of 40 x 24 moves to (-20, -36), so its bottom edge is 12 above the origin.
    move(-w / 2, -h - RISE);
}

PetLevelUp::PetLevelUp(uint32_t level)
    : PetAnimationView(orElse(texts::world::petLevelUp(), "Level") + " " + std::to_string(level), 0xF2B705),
      level_(level) {}

PetFame::PetFame(uint32_t points) : PetAnimationView("+" + std::to_string(points), 0xB07CE8), points_(points) {}

PetFeed::PetFeed() : PetAnimationView(orElse(texts::world::petFeed(), "Yum!"), 0x7CC35B) {}

PetStroke::PetStroke() : PetAnimationView(orElse(texts::world::petStroke(), "<3"), 0xF29BB8) {}

}  // namespace kalvo
