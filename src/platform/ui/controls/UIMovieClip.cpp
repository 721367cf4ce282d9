/*
 * Wraps a timeline clip so that layout can measure and scale it. clip_ is never null, because a
 * null argument becomes an empty MovieClip, so the other methods use it unchecked. Frame jumps go
 * to the clip and then mark the measured size as stale, since another frame can have other bounds.
 */
#include "platform/ui/controls/UIMovieClip.h"

#include <cmath>

namespace kalvo::platform {

UIMovieClip::UIMovieClip(std::shared_ptr<MovieClip> clip)
    : clip_(clip ? std::move(clip) : std::make_shared<MovieClip>()) {}

void UIMovieClip::setClip(std::shared_ptr<MovieClip> clip) {
    if (clip_->parentRaw() == this) removeChild(clip_);
    clip_ = clip ? std::move(clip) : std::make_shared<MovieClip>();
    if (initialized()) addChild(clip_);
    invalidateSize();
    invalidateDisplayList();
}

void UIMovieClip::createChildren() {
    addChild(clip_);
}

void UIMovieClip::gotoAndStop(int frame) {
    clip_->gotoAndStop(frame);
    invalidateSize();
    invalidateDisplayList();
}

void UIMovieClip::gotoAndStop(std::string_view label) {
    clip_->gotoAndStop(label);
    invalidateSize();
    invalidateDisplayList();
}

void UIMovieClip::gotoAndPlay(int frame) {
    clip_->gotoAndPlay(frame);
    invalidateSize();
}

void UIMovieClip::gotoAndPlay(std::string_view label) {
    clip_->gotoAndPlay(label);
    invalidateSize();
}

void UIMovieClip::measure() {
    // The right and bottom edges count from the clip's own origin: bounds with x 10 and width 50
    // measure 60.
    Rectangle b = clip_->getBounds(clip_.get());
    setMeasuredWidth(b.x + b.width);
    setMeasuredHeight(b.y + b.height);
}

void UIMovieClip::updateDisplayList(double w, double h) {
    bool sized = !std::isnan(explicitWidth()) || !std::isnan(percentWidth()) || !std::isnan(explicitHeight()) ||
                 !std::isnan(percentHeight());
    double mw = measuredWidth(), mh = measuredHeight();
    // A measured size of 0 keeps the scale at 1 and avoids a division by zero.
    clip_->setScaleX(sized && mw > 0 ? w / mw : 1);
    clip_->setScaleY(sized && mh > 0 ? h / mh : 1);
}

}  // namespace kalvo::platform
