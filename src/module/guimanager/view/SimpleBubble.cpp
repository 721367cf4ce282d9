/*
 * Sizes a skinned border around padded content and moves the whole to a spot next to its owner.
 * Measuring derives the size from the content; the display-list pass lays out border and content,
 * then calls placeBubble, which reads the measured size, so measuring has to come first.
 * placeBubble works out a position from the owner's bounds and the alignment styles, and
 * keepOnScreen clamps it.
 */
#include "module/guimanager/view/SimpleBubble.h"

#include <algorithm>

#include "core/features/FeatureHost.h"
#include "module/guimanager/view/BubblePlacement.h"
#include "platform/display/Stage.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/ui/skins/SkinRegistry.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

bool noPointer(const UIComponent& c) {
    return c.styleName().str() == "bubbleNoPointer";
}

}  // namespace

SimpleBubble::SimpleBubble(const DisplayObjectContainerPtr& owner, Text originalStyleName)
    : owner_(owner), originalStyleName_(std::move(originalStyleName)) {}

SimpleBubble::~SimpleBubble() = default;

void SimpleBubble::setBubbleContent(UIComponentPtr content) {
    const Value old = content_ ? Value(std::static_pointer_cast<Object>(content_)) : Value::null();
    content_ = std::move(content);
    dispatchPropertyChange(Text("bubbleContent"), old,
                           content_ ? Value(std::static_pointer_cast<Object>(content_)) : Value::null());
    invalidateSize();
}

void SimpleBubble::createChildren() {
    border_ = platform::SkinRegistry::getInstance().createFromStyle(*this, "borderSkin");
    if (border_) addChild(border_);
    if (content_) addChild(content_);
}

void SimpleBubble::measure() {
    double w = 0, h = 0;
    if (content_) {
        // Scaled content plus padding on both sides: content of 100 x 40 at scale 1 gives 110 x
        // 50, and 125 x 50 with the spike.
        h = content_->getExplicitOrMeasuredHeight() * content_->scaleY() + 2 * PADDING;
        w = content_->getExplicitOrMeasuredWidth() * content_->scaleX() + 2 * PADDING;
        if (!noPointer(*this)) w += SPIKE_WIDTH;
    }
    setMeasuredWidth(w);
    setMeasuredHeight(h);
    setMeasuredMinWidth(w);
    setMeasuredMinHeight(h);
}

void SimpleBubble::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    if (border_) border_->setActualSize(w, h);
    if (content_) {
        content_->setActualSize(content_->getExplicitOrMeasuredWidth(), content_->getExplicitOrMeasuredHeight());
        const std::string_view align = BubbleAlignment::of(*this).horizontal.view();
        // With these alignments the spike takes the left edge, so the content starts at x = 20
        // instead of 5.
        const bool spikeLeft = (align == "right" || align == "rightAligned") && !noPointer(*this);
        content_->move(spikeLeft ? SPIKE_WIDTH + PADDING : PADDING, PADDING);
    }
    placeBubble();
}

void SimpleBubble::placeBubble() {
    auto owner = owner_.lock();
    // Without an owner or a parent there is nothing to align to, and the bubble stays where it is.
    if (!owner || !parentRaw()) return;
    // Has to precede the scale reads below, so that the size uses the scale this call leaves.
    undoRoomZoom(*this);
    const BubbleAlignment align = BubbleAlignment::of(*this, true);
    const double w = measuredWidth() * scaleX(), hb = measuredHeight() * scaleY();
    // An owner sprite with a hit area is measured by that area instead of its own bounds.
    const DisplayObject* measured = owner.get();
    if (const auto* sprite = dynamic_cast<const Sprite*>(owner.get()); sprite && sprite->hitArea())
        measured = sprite->hitArea().get();
    const DisplayObject* space = dynamic_cast<const UIComponent*>(owner.get()) ? platform::SystemManager::of(*owner)
                                                                               : platform::SystemManager::of(*this);
    if (!space) space = owner->stage();
    const platform::Rectangle r = measured->getBounds(space);
    const platform::Rectangle screenRect =
        platform::SystemManager::of(*this) ? platform::SystemManager::of(*this)->screen() : platform::Rectangle{};
    double x = horizontalPosition(align.horizontal, r, align.dx, w, this->x());
    std::string_view v = align.vertical.view();
    // A pointerless bubble that would cross a side edge is centred and put above or below instead.
    // On an 800 x 600 screen, width 200 at x = 650 ends at 850, so x becomes 300; an owner whose
    // bottom is at 500 then selects "top".
    if (noPointer(*this) && (x < 0 || x + w > screenRect.width)) {
        x = (screenRect.width - w) * 0.5;
        v = r.bottom() > screenRect.height * 0.5 ? "top" : "bottom";
    }
    double y = this->y();
    if (centerOnStage_)
        y = centeredVerticalPosition(v, screenRect.height, hb, y) - parentRaw()->localToGlobal(platform::Point{0, 0}).y;
    else
        y = verticalPosition(v, r, align.dy, hb, y);
    UIComponent::move(x, y);
    keepOnScreen();
    if (features::on(features::mobile)) {
        auto& loop = platform::EventLoop::current();
        refit_ = loop.setTimeout(MOBILE_REFIT_MS, weakly(this, &SimpleBubble::keepOnScreen));
    }
}

void SimpleBubble::keepOnScreen() {
    auto* sm = platform::SystemManager::of(*this);
    if (!sm) return;
    const platform::Rectangle s = sm->screen();
    const double w = measuredWidth() * scaleX(), hb = measuredHeight() * scaleY();
    double x = std::max(0.0, this->x());
    // The far edge is clamped last and wins when the bubble is larger than the screen: width 360
    // on 300 gives x = -60.
    x = std::min(x, s.width - w);
    double y = std::max(0.0, this->y());
    y = std::min(y, s.height - hb);
    UIComponent::move(x, y);
}

}  // namespace kalvo
