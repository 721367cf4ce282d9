/*
 * Draws an arrow from two stacked shapes, of which one is visible at a time. Roll-over and
 * roll-out reach setHasMouseOver(), which picks the shape, while enabling and disabling wait for
 * commitProperties(), which sets opacity and mouse input together.
 */
#include "module/skillBasedGames/view/PagePointer.h"

#include "platform/display/Graphics.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

namespace {

// An arrow pointing right in its 10 x 18 box.
std::shared_ptr<platform::Shape> arrow(uint32_t color) {
    auto shape = std::make_shared<platform::Shape>();
    auto& g = shape->graphics();
    g.beginFill(color);
    // A triangle through (0, 0), (10, 9) and (0, 18), so its tip lies halfway down the right edge.
    g.moveTo(0, 0);
    g.lineTo(PagePointer::WIDTH, PagePointer::HEIGHT / 2);
    g.lineTo(0, PagePointer::HEIGHT);
    g.lineTo(0, 0);
    g.endFill();
    return shape;
}

}  // namespace

PagePointer::PagePointer() : normal_(arrow(0xF2C200)), hover_(arrow(0xFFF07A)) {
    setButtonMode(true);
    setUseHandCursor(true);
    // The mouse meets the pointer as a whole, not the shape that happens to be visible.
    setMouseChildren(false);
    hover_->setVisible(false);
}

void PagePointer::createChildren() {
    UIComponent::createChildren();
    listen();
    if (normal_->parent()) return;
    addChild(normal_);
    addChild(hover_);
}

PagePointer::~PagePointer() = default;

void PagePointer::setIsBackward(bool v) {
    isBackward_ = v;
    // Mirrored about the arrow's own middle, so it stays in its box.
    for (const auto& picture : {normal_, hover_}) {
        // A scale of -1 moves the arrow from x 0..10 to -10..0, and the offset of 10 brings it
        // back to 0..10 with its tip at 0.
        picture->setScaleX(v ? -1 : 1);
        picture->setX(v ? WIDTH : 0);
    }
}

void PagePointer::setHasMouseOver(bool v) {
    hasMouseOver_ = v;
    // Asks enabled() directly and not appliedEnabled_, so an arrow disabled a moment ago shows no
    // hover even before the next update pass.
    const bool hover = v && enabled();
    hover_->setVisible(hover);
    normal_->setVisible(!hover);
}

bool PagePointer::showsHover() const {
    return hover_->visible();
}

void PagePointer::setEnabled(bool v) {
    UIComponent::setEnabled(v);
    invalidateProperties();
}

void PagePointer::listen() {
    if (!listening_.empty()) return;
    const auto weak = platform::weakOf(this);
    listening_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OVER), weakly(weak, &PagePointer::setHasMouseOver, true)));
    listening_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OUT), weakly(weak, &PagePointer::setHasMouseOver, false)));
}

void PagePointer::commitProperties() {
    UIComponent::commitProperties();
    // Switching off and on again between two passes ends where it began and changes nothing.
    if (appliedEnabled_ == enabled()) return;
    appliedEnabled_ = enabled();
    setAlpha(appliedEnabled_ ? 1 : DISABLED_ALPHA);
    setMouseEnabled(appliedEnabled_);
    // Forgets the pointer as well, so an arrow enabled again shows its hover picture only after a
    // new roll-over.
    if (!appliedEnabled_) setHasMouseOver(false);
}

void PagePointer::measure() {
    UIComponent::measure();
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
}

}  // namespace kalvo
