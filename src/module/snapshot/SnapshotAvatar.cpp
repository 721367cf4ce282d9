#include "module/snapshot/SnapshotAvatar.h"

#include <algorithm>
#include <cmath>

#include "uikit/view/images/AvatarShadow.h"

namespace kalvo::snapshot {

SnapshotAvatar::SnapshotAvatar() : shadow_(std::make_shared<AvatarShadow>()) {
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
    setClipContent(false);
    setWidth(WIDTH);
    setHeight(HEIGHT);
    // The avatar takes no pointer: its controls lie over it.
    setMouseEnabled(false);
    setMouseChildren(false);
}

SnapshotAvatar::~SnapshotAvatar() = default;

void SnapshotAvatar::createChildren() {
    platform::Canvas::createChildren();
    rawChildren().addChild(shadow_);
    if (renderView_) rawChildren().addChild(renderView_);
}

void SnapshotAvatar::setRenderView(std::shared_ptr<platform::UIComponent> view) {
    if (view == renderView_) return;
    if (renderView_ && renderView_->parentRaw() == this) rawChildren().removeChild(renderView_);
    renderView_ = std::move(view);
    // Before the children are made, createChildren puts it above the shadow.
    if (!renderView_ || shadow_->parentRaw() != this) return;
    const int above = rawChildren().getChildIndex(shadow_);
    rawChildren().addChildAt(renderView_, above + 1);
    invalidateDisplayList();
}

void SnapshotAvatar::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    // The shadow fits its inset box with its aspect kept, at the box's bottom centre.
    const double boxW = std::max(0.0, w - 2 * SHADOW_SIDE), boxH = std::max(0.0, h - SHADOW_TOP);
    const double scale = std::min(boxW / AvatarShadow::DEFAULT_WIDTH, boxH / AvatarShadow::DEFAULT_HEIGHT);
    shadow_->setScaleX(scale);
    shadow_->setScaleY(scale);
    shadow_->setX(std::round(SHADOW_SIDE + (boxW - AvatarShadow::DEFAULT_WIDTH * scale) / 2));
    shadow_->setY(std::round(h - AvatarShadow::DEFAULT_HEIGHT * scale));
    if (renderView_) {
        renderView_->move(std::round((w - renderView_->width()) / 2), std::round(h - renderView_->height()));
    }
}

}  // namespace kalvo::snapshot
