/*
 * Plays a count on a temporary twin of a top-bar component, in a chain where each phase starts the
 * next: creation, zoom in, counting frame by frame, zoom out, removal. playing_ is set for the
 * whole chain and keeps a second one from starting. The subclass hooks into the same chain to move
 * a maximum along with the count, and NaN marks a value that no call has set yet.
 */
#include "module/tasks/view/ProgressPointAnimator.h"

#include <algorithm>
#include <cmath>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/external/HostingPage.h"
#include "module/tasks/view/ProgressPoints.h"
#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

// A line for the hosting page's console, where the popup's placing is followed.
void consoleLine(std::string_view label, double y) {
    // Without a hosting page there is no console, and the line is dropped.
    if (!HostingPage::current()) return;
    const Value line(Text(std::string(label) + platform::toDisplayText(Value(y)).str()));
    HostingPage::callQuietly("console.log", {&line, 1});
}

}  // namespace

ProgressPointAnimator::ProgressPointAnimator(std::shared_ptr<ProgressPoints> component,
                                             std::shared_ptr<IGuiManager> gui)
    : component_(std::move(component)), gui_(std::move(gui)) {}

ProgressPointAnimator::~ProgressPointAnimator() {
    // A zoom still under way is stopped along with its animator.
    if (zoom_) zoom_->kill();
}

void ProgressPointAnimator::animatePoints(double oldValue, double newValue) {
    current_ = oldValue;
    target_ = newValue;
    start();
}

void ProgressPointAnimator::start() {
    if (playing_ || !component_) return;
    playing_ = true;
    step_ = 0;
    popup_ = component_->twin();
    popup_->setMouseEnabled(false);
    popup_->setMouseChildren(false);
    std::weak_ptr<ProgressPointAnimator> weak = platform::weakOf(this);
    created_ = popup_->addEventListener(Text("creationComplete"), weakly(weak, &ProgressPointAnimator::popupCreated));
    if (gui_) gui_->addRawDisplayObject(popup_);
    if (popup_->creationCompleted()) popupCreated();
}

void ProgressPointAnimator::popupCreated() {
    created_.reset();
    // Shows the old total at first, so the count visibly starts from there.
    popup_->setPoints(current_);
    // Where the component stands, in the popup's coordinates; never above the screen's first row.
    const platform::Point global = component_->localToGlobal({0, 0});
    auto parent = popup_->parent();
    const platform::Point local = parent ? parent->globalToLocal(global) : global;
    popup_->setX(local.x);
    popup_->setY(std::max(1.0, local.y));
    popup_->setIsAnimating(true);
    // These values are the base for every zoom step and for the way back, so they are taken before
    // the first zoom changes the popup.
    origX_ = popup_->x();
    origY_ = popup_->y();
    origWidth_ = component_->width();
    origHeight_ = component_->height();
    origScale_ = popup_->scaleX();
    consoleLine("progressPointPopup Y: ", popup_->y());
    consoleLine("origY: ", origY_);
    // Runs before the zoom, so a subclass's maximum is in place from the start.
    created();
    component_->setVisible(false);
    zoomTo(origScale_ * 2, &ProgressPointAnimator::zoomedIn);
}

void ProgressPointAnimator::zoomedIn() {
    zoom_.reset();
    // Counting waits for the end of the zoom in; frames_ keeps the frame callback alive until the
    // last step.
    frames_ = platform::EventLoop::current().onFrame(weakly(this, &ProgressPointAnimator::countFrame));
}

void ProgressPointAnimator::zoomTo(double scale, void (ProgressPointAnimator::*done)()) {
    std::weak_ptr<ProgressPointAnimator> weak = platform::weakOf(this);
    platform::TweenOptions options;
    // The tween is held by zoom_, so its callbacks refer back weakly; strong references would form
    // a cycle.
    options.onComplete = weakly(weak, done);
    zoom_ = platform::Tweens::current().to(popup_, kZoomSeconds,
                                           {{.name = Text("scale"),
                                             .to = scale,
                                             .get = [](Object& o) { return static_cast<ProgressPoints&>(o).scaleX(); },
                                             .set = weakly(weak, &ProgressPointAnimator::zoomStep)}},
                                           std::move(options));
}

void ProgressPointAnimator::zoomStep(Object&, double scale) {
    popup_->setScaleX(scale);
    popup_->setScaleY(scale);
    // The right edge stays where the component's is; the popup grows downwards by half its growth.
    const double width = origWidth_ * scale / origScale_;
    const double height = origHeight_ * scale / origScale_;
    // For a 100 by 20 component at x 300, twice the scale gives a width of 200 and x 200, so the
    // right edge stays at 400, while y moves down by 10. At the original scale both offsets are
    // zero.
    popup_->setX(origX_ - (width - origWidth_));
    popup_->setY(std::max(1.0, origY_ + (height - origHeight_) / 2));
    consoleLine("progress update Y: ", popup_->y());
}

void ProgressPointAnimator::countFrame() {
    ++step_;
    if (step_ >= kSteps) {
        frames_.reset();
        // The last step sets the exact target, whatever rounding the steps before left behind.
        popup_->setPoints(target_);
        lastFrame();
        zoomTo(origScale_, &ProgressPointAnimator::ended);
        return;
    }
    // Runs from 49 down to 1, as step 50 has returned above, so the division below never meets
    // zero.
    const int remaining = kSteps - step_;
    // The step is worked out anew from the points shown and the frames left. From 0 to 100 the
    // first frame adds 100 / 49 and shows 2, the second adds 98 / 48 and shows 4; current_ keeps
    // the fraction that the display drops.
    current_ += (target_ - popup_->points()) / remaining;
    // Read before the points change, so that a rise in level can be noticed and starts the star
    // animation.
    const int32_t levelBefore = popup_->shownLevel();
    popup_->setPoints(std::floor(current_));
    if (popup_->shownLevel() > levelBefore) popup_->startStarAnimation();
    stepped(remaining);
}

void ProgressPointAnimator::ended() {
    zoom_.reset();
    playing_ = false;
    if (gui_) gui_->removeRawDisplayObject(popup_);
    // The next start makes a new twin, so popup() is null between animations.
    popup_.reset();
    component_->setVisible(true);
}

// --- the helps

void ProgressPointAnimatorWithMaxProgress::animateProgress(double oldCount, double newCount, double maximum) {
    current_ = oldCount;
    target_ = newCount;
    // If either end of the maximum is unset, both take the argument and the maximum stands still
    // while the count moves. Otherwise the argument is ignored.
    if (std::isnan(currentMax_) || std::isnan(targetMax_)) currentMax_ = targetMax_ = maximum;
    start();
}

void ProgressPointAnimatorWithMaxProgress::animateMaxProgress(double oldMaximum, double newMaximum, double count) {
    currentMax_ = oldMaximum;
    targetMax_ = newMaximum;
    // The mirror case: an unset count is held at the given value while the maximum moves.
    if (std::isnan(current_) || std::isnan(target_)) current_ = target_ = count;
    start();
}

void ProgressPointAnimatorWithMaxProgress::created() {
    popup()->setMaxProgress(currentMax_);
}

void ProgressPointAnimatorWithMaxProgress::stepped(int remaining) {
    // Follows the same scheme as the points: the distance left from the shown maximum, spread over
    // the remaining frames.
    currentMax_ += (targetMax_ - popup()->maxProgress()) / remaining;
    popup()->setMaxProgress(std::floor(currentMax_));
}

void ProgressPointAnimatorWithMaxProgress::lastFrame() {
    // countFrame has already shown target_ when it calls this, so the values can be cleared below.
    popup()->setMaxProgress(targetMax_);
    // The next call of either kind takes the other value from its argument.
    current_ = target_ = currentMax_ = targetMax_ = kNotSet;
}

}  // namespace kalvo
