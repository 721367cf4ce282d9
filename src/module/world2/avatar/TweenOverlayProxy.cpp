/*
 * Runs a fade and a move on one overlay object as two independent tweens, so both can be under way
 * together. Starting an effect kills the running one of its own kind, and each completion comes
 * back through a weak callback that dispatches the matching end event. After dispose the overlay
 * is gone and further starts do nothing.
 */
#include "module/world2/avatar/TweenOverlayProxy.h"

#include "platform/ui/UIComponent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// A component announces its moves; a plain display object just takes the value.
void setY(Object& target, double y) {
    // The overlay is a display object in either case, so the component test has to come first or
    // the second branch would take components too.
    if (auto* component = dynamic_cast<platform::UIComponent*>(&target))
        component->setY(y);
    else if (auto* display = dynamic_cast<platform::DisplayObject*>(&target))
        display->setY(y);
}

}  // namespace

TweenOverlayProxy::TweenOverlayProxy(std::shared_ptr<platform::DisplayObject> overlay) : overlay_(std::move(overlay)) {}

TweenOverlayProxy::~TweenOverlayProxy() {
    if (fade_) fade_->kill();
    if (move_) move_->kill();
}

void TweenOverlayProxy::startAlphaEffect(double from, double to) {
    if (!overlay_) return;
    if (fade_) fade_->kill();
    // The start value is set at once, so a replaced fade jumps to it instead of going on from its
    // present opacity.
    overlay_->setAlpha(from);
    TweenOptions options;
    options.ease = platform::Easing::linear;
    options.onComplete = platform::weakly(this, &TweenOverlayProxy::announce, ALPHA_FINISHED);
    fade_ = Tweens::current().to(overlay_, FADE_SECONDS, {{.name = Text("alpha"), .to = to}}, std::move(options));
}

void TweenOverlayProxy::startMoveEffect(double dy) {
    if (!overlay_) return;
    if (move_) move_->kill();
    TweenOptions options;
    options.onComplete = platform::weakly(this, &TweenOverlayProxy::announce, TWEEN_FINISHED);
    // The target counts from the present position, even in mid-move: from y 100 a dy of -20 aims
    // at 80, and a second such call at y 90 aims at 70.
    TweenValue y{.name = Text("y"),
                 .to = overlay_->y() + dy,
                 .get = [](Object& target) { return static_cast<platform::DisplayObject&>(target).y(); },
                 .set = &setY};
    move_ = Tweens::current().to(overlay_, MOVE_SECONDS, {std::move(y)}, std::move(options));
}

void TweenOverlayProxy::announce(std::string_view type) {
    dispatchEvent(std::make_shared<Event>(Text(type)));
}

void TweenOverlayProxy::dispose() {
    if (fade_) fade_->kill();
    if (move_) move_->kill();
    fade_.reset();
    move_.reset();
    overlay_.reset();
}

}  // namespace kalvo
