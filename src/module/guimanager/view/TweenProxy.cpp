/*
 * Animates a bitmap copy of a window between two rectangles measured in the layer's space. A
 * flight first snapshots the window, then tweens progress, and each step reads the entry's
 * rectangle again before deriving position, scale and alpha from it. The animated flights and the
 * early exits both end in landed(), which uses the final progress and the window's parent to
 * decide whether the window goes back, then removes the proxy and drops the picture. Window, entry
 * and layer are held weakly, so they are locked and checked at the point of use.
 */
#include "module/guimanager/view/TweenProxy.h"

#include <algorithm>
#include <cmath>

#include "platform/display/BitmapData.h"
#include "platform/geom/Matrix.h"
#include "platform/ui/containers/ClassInfoFor.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// The size of a component as its parent shows it.
double shownWidth(const platform::DisplayObject& o) {
    // A component's width is multiplied by its scale here, while another object's width is taken
    // as it is. The absolute value keeps a mirrored component's size positive: width 200 at scaleX
    // -0.5 counts as 100.
    auto* c = dynamic_cast<const platform::UIComponent*>(&o);
    return (c ? c->width() : o.width()) * (c ? std::abs(c->scaleX()) : 1);
}
double shownHeight(const platform::DisplayObject& o) {
    auto* c = dynamic_cast<const platform::UIComponent*>(&o);
    return (c ? c->height() : o.height()) * (c ? std::abs(c->scaleY()) : 1);
}

}  // namespace

TweenProxy::TweenProxy(const KalvoWindowPtr& window, const platform::DisplayObjectPtr& entry,
                       const std::shared_ptr<IContextFacade>& facade, const std::shared_ptr<platform::Container>& layer)
    : window_(window), entry_(entry), facade_(facade), layer_(layer) {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void TweenProxy::createChildren() {
    UIComponent::createChildren();
    // takeWindow() may have added the picture already, so it is added only when it has no parent.
    if (!picture_->parent()) addChild(picture_);
}

TweenProxy::~TweenProxy() {
    if (tween_) tween_->kill();
}

void TweenProxy::setProgress(double p) {
    progress_ = p;
    readEntryRect();
    // With a window 400 wide and an entry 100 wide, progress 0.5 gives a width of 250; over a
    // bitmap 400 wide that is a scaleX of 0.625, and alpha is 0.7. Dividing by the bitmap's own
    // size also evens out the rounding up done in takeWindow().
    const double w = lerp(windowRect_.width, entryRect_.width, p);
    const double h = lerp(windowRect_.height, entryRect_.height, p);
    move(std::round(lerp(windowRect_.x, entryRect_.x, p)), std::round(lerp(windowRect_.y, entryRect_.y, p)));
    const auto& data = picture_->bitmapData();
    if (data) {
        setScaleX(w / data->width());
        setScaleY(h / data->height());
    }
    setAlpha(lerp(1, ALPHA_AT_ENTRY, p));
}

bool TweenProxy::endsMinimized() const {
    // Minimising flies toward 1; a reversed flight ends where it started.
    const bool towardEntry = flyingTo_ >= 1;
    return tween_ && tween_->reversed() ? !towardEntry : towardEntry;
}

void TweenProxy::minimize() {
    auto window = window_.lock();
    if (!window) return landed();
    // The snapshot comes before the removal because takeWindow() needs the window's parent to
    // convert its place into the layer's space.
    takeWindow(*window);
    // The window leaves its layer now: a modal layer must be free of it once "minimize" is
    // answered.
    auto layer = layer_.lock();
    if (layer && layer->getChildIndex(window) >= 0)
        layer->removeChild(window);
    else if (auto parent = window->parent())
        parent->removeChild(window);
    fly(1);
}

void TweenProxy::maximize() {
    auto window = window_.lock();
    if (!window) return landed();
    takeWindow(*window);
    // A window already on screen has nowhere to come back from.
    if (window->parent()) {
        // Progress 0 puts the proxy at the window's place, and landed() does not add the window
        // again because it still has a parent.
        setProgress(0);
        return landed();
    }
    fly(0);
}

void TweenProxy::reverse() {
    if (running()) tween_->reverse();
}

void TweenProxy::takeWindow(KalvoWindow& window) {
    if (!picture_->parent()) addChild(picture_);
    auto layer = layer_.lock();
    auto parent = window.parent();
    const double w = shownWidth(window), h = shownHeight(window);
    if (parent && layer && parent.get() != layer.get()) {
        const platform::Point topLeft = layer->globalToLocal(parent->localToGlobal({window.x(), window.y()}));
        windowRect_ = {topLeft.x, topLeft.y, w, h};
    } else {
        // Off screen the window keeps the place it had in the layer.
        windowRect_ = {window.x(), window.y(), w, h};
    }
    // Rounding up keeps a fractional edge inside the bitmap: 300.2 by 150 becomes 301 by 150.
    const int pw = static_cast<int>(std::ceil(w)), ph = static_cast<int>(std::ceil(h));
    // Cleared first, so that the early return for an empty or oversized window leaves no older
    // picture behind. The flight then runs without a picture.
    picture_->setBitmapData(nullptr);
    if (pw < 1 || ph < 1 || pw > platform::BitmapData::kMaxSide || ph > platform::BitmapData::kMaxSide ||
        int64_t(pw) * ph >= platform::BitmapData::kMaxPixels)
        return;
    auto data = std::make_shared<platform::BitmapData>(pw, ph, true, 0);
    platform::Matrix scale;
    // The bitmap is sized from the scaled width and height, so the window is drawn with its scale
    // as well.
    scale.scale(window.scaleX(), window.scaleY());
    data->draw(window, scale, nullptr, platform::BlendMode::Normal, nullptr, true);
    picture_->setBitmapData(data);
}

void TweenProxy::readEntryRect() {
    auto entry = entry_.lock();
    auto layer = layer_.lock();
    if (entry && layer && entry->stage() && entry->stage() == layer->stage()) {
        const platform::Point topLeft = layer->globalToLocal(entry->localToGlobal({0, 0}));
        entryRect_ = {topLeft.x, topLeft.y, shownWidth(*entry), shownHeight(*entry)};
        // From now on the last rectangle read is kept when the entry leaves the stage, and the
        // fallback below no longer applies.
        entrySeen_ = true;
    } else if (!entrySeen_ && layer) {
        // An entry that is nowhere on screen: the picture shrinks into the layer's bottom middle.
        entryRect_ = {shownWidth(*layer) / 2, shownHeight(*layer), 0, 0};
    }
}

void TweenProxy::fly(double to) {
    flyingTo_ = to;
    // The window holds the proxy strongly while the proxy holds the window weakly, so the two do
    // not keep each other alive.
    if (auto window = window_.lock()) window->tweenProxy = shared_from_this();
    // Places the picture at the opposite end before the tween is made: minimising starts from 0,
    // maximising from 1.
    setProgress(1 - to);
    platform::TweenValue value{Text("progress"), to, [](Object& o) { return static_cast<TweenProxy&>(o).progress(); },
                               [](Object& o, double v) { static_cast<TweenProxy&>(o).setProgress(v); }};
    platform::TweenOptions options;
    options.onComplete = weakly(this, &TweenProxy::landed);
    tween_ = platform::Tweens::current().to(shared_from_this(), SECONDS, {value}, options);
}

void TweenProxy::landed() {
    // Keeps the proxy alive to the last line: detach() and removeChild() can each drop a strong
    // reference to it, and picture_ is still used after them.
    auto self = std::static_pointer_cast<TweenProxy>(shared_from_this());
    auto layer = layer_.lock();
    auto window = window_.lock();
    detach();
    if (window && layer && progress_ <= 0 && !window->parent()) {
        // Back where the picture stands, so the window keeps its place among the others.
        const int at = layer->getChildIndex(self);
        layer->addChildAt(window, at >= 0 ? at : layer->numChildren());
    }
    if (layer && layer->getChildIndex(self) >= 0)
        layer->removeChild(self);
    else if (auto parent = this->parent())
        parent->removeChild(this);
    picture_->setBitmapData(nullptr);
}

void TweenProxy::detach() {
    auto window = window_.lock();
    // Clears the link only if it still points here, so a newer proxy set on the same window is
    // left alone.
    if (window && window->tweenProxy.get() == this) window->tweenProxy = nullptr;
}

}  // namespace kalvo
