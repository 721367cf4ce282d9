/*
 * Keeps a figure's badges stacked and animates every change to the stack. Adding or removing a
 * badge only fills two queues; commitProperties empties them in one pass, and while a badge still
 * moves the queues wait for badgeMoveFinished to ask for that pass. The info panel works on
 * another level: it moves the whole badge container through its own proxy, and requests made
 * during that move are held until containerMoveFinished. The you-are-here panel only fades and
 * never shifts the badges. After dispose, requests to add or remove are ignored.
 */
#include "module/world2/avatar/view/OverlayUI.h"

#include <algorithm>
#include <cmath>

#include "module/world2/avatar/TweenOverlayProxy.h"
#include "module/world2/avatar/overlay/OverlayCanvas.h"
#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

namespace {

// Stack moves are computed from this value, for components the height they report as components,
// for other views the display height.
double heightOf(const platform::DisplayObject& view) {
    if (const auto* component = dynamic_cast<const platform::UIComponent*>(&view)) return component->height();
    return view.height();
}

void takeOut(const std::shared_ptr<platform::DisplayObject>& view) {
    if (auto parent = view ? view->parent() : nullptr) parent->removeChild(view);
}

}  // namespace

OverlayUI::OverlayUI(std::optional<platform::Point> position, double offset, double minOffset)
    : position_(position), offset_(offset), minOffset_(minOffset) {
    placeOrigin();
}

OverlayUI::~OverlayUI() = default;

// Subtracting the offset raises the origin, as y grows downwards: position y 300 with offset 55
// gives y 245. Without a position the overlay stays where it is.
void OverlayUI::placeOrigin() {
    if (!position_) return;
    setX(position_->x);
    setY(position_->y - offset_);
}

void OverlayUI::setPosition(std::optional<platform::Point> position) {
    position_ = position;
    placeOrigin();
    dispatchEvent(std::make_shared<Event>(Text("positionChanged")));
}

void OverlayUI::setOffset(double value) {
    offset_ = value + HEAD_GAP;
    // With a bound of 70, setOffset(40) first gives 55 and is then raised to 70; setOffset(60)
    // gives 75 and stays. NaN > 0 is false, so the default bound never applies.
    if (minOffset_ > 0 && offset_ < minOffset_) offset_ = minOffset_;
    placeOrigin();
    dispatchEvent(std::make_shared<Event>(Text("offsetChanged")));
}

void OverlayUI::createChildren() {
    platform::UIComponent::createChildren();
    // A repeated call must not build a second container, since the badges and the proxy belong to
    // the first.
    if (disposed_ || badgesContainer_) return;
    badgesContainer_ = std::make_shared<platform::UIComponent>();
    badgesContainer_->setName(Text("badgesContainer"));
    addChild(badgesContainer_);
    // This proxy moves the container as a whole, while each badge has a proxy of its own, so the
    // info panel's lift and the badge moves add up instead of competing for one y.
    badgesContainerProxy_ = std::make_shared<TweenOverlayProxy>(badgesContainer_);
}

void OverlayUI::markDirty() {
    overlaysDirty_ = true;
    invalidateProperties();
}

bool OverlayUI::isTweening() const {
    return std::any_of(badgeTweenProxies_.begin(), badgeTweenProxies_.end(),
                       [](const auto& proxy) { return proxy->isMoveEffectActive(); });
}

void OverlayUI::addOverlay(const std::shared_ptr<platform::UIComponent>& view, std::optional<platform::Point> point,
                           const std::string& key) {
    if (!view || disposed_) return;
    if (point) {
        view->setX(point->x);
        view->setY(point->y);
    }
    // A view still queued under another key is refused as well; otherwise one view would get two
    // proxies in the same commit.
    const bool waiting = std::find(overlaysToAdd_.begin(), overlaysToAdd_.end(), view) != overlaysToAdd_.end();
    if (overlaysByKey_.count(key) || waiting) return;
    overlaysByKey_[key] = view;
    view->setVisible(true);
    overlaysToAdd_.push_back(view);
    // During a move the request just stays queued; badgeMoveFinished marks the overlay dirty
    // later.
    if (!isTweening()) markDirty();
}

void OverlayUI::removeOverlay(const std::string& key) {
    if (keysDropped_) return;
    const auto it = overlaysByKey_.find(key);
    if (it == overlaysByKey_.end()) return;
    const auto view = it->second;
    const bool shown = contains(view);
    // A badge that was never shown simply leaves the queue, so nothing is animated for it.
    if (!shown) std::erase(overlaysToAdd_, view);
    if (shown && std::find(overlaysToRemove_.begin(), overlaysToRemove_.end(), view) == overlaysToRemove_.end())
        overlaysToRemove_.push_back(view);
    if (!isTweening()) markDirty();
    // The key is free at once, even if the view stays visible until the commit, so a new badge can
    // be registered under it meanwhile.
    overlaysByKey_.erase(it);
}

std::shared_ptr<platform::UIComponent> OverlayUI::overlayByKey(const std::string& key) const {
    const auto it = overlaysByKey_.find(key);
    return it == overlaysByKey_.end() ? nullptr : it->second;
}

std::shared_ptr<OverlayCanvas> OverlayUI::getOverlayByKey(const std::string& key) const {
    return std::dynamic_pointer_cast<OverlayCanvas>(overlayByKey(key));
}

bool OverlayUI::containsOverlay(const std::string& key) const {
    return overlaysByKey_.count(key) > 0;
}

void OverlayUI::badgeMoveFinished() {
    // Each badge's move ends with its own event, and only the one that finds no other move active
    // triggers the commit. This relies on a proxy no longer counting as active when it dispatches
    // TWEEN_FINISHED.
    if (!isTweening()) markDirty();
}

void OverlayUI::commitProperties() {
    platform::UIComponent::commitProperties();
    if (!overlaysDirty_) return;
    // Cleared before the work, so a change marked during the commit is kept for the next one.
    overlaysDirty_ = false;
    if (disposed_ || !badgesContainer_) return;
    commitBadges();
}

// Applies removals before additions, so a view queued in both lists ends up shown.
// badgeTweenProxies_ runs from the top of the stack to its base: the last entry stands lowest.
void OverlayUI::commitBadges() {
    // Sums the shifts per badge, so each starts at most one move. With badge A above B, removing B
    // (height 30) and adding C (height 10) gives A +30 - 10 = +20, downwards.
    std::map<const TweenOverlayProxy*, double> moves;
    while (!overlaysToRemove_.empty()) {
        const auto view = overlaysToRemove_.back();
        overlaysToRemove_.pop_back();
        const double h = heightOf(*view);
        const auto at = std::find_if(badgeTweenProxies_.begin(), badgeTweenProxies_.end(),
                                     [&](const auto& proxy) { return proxy->overlay() == view; });
        if (at != badgeTweenProxies_.end()) {
            const auto index = static_cast<std::size_t>(at - badgeTweenProxies_.begin());
            // The older badges stand above the removed one and come down by its height.
            for (std::size_t i = 0; i < index; ++i) moves[badgeTweenProxies_[i].get()] += h;
            // The listener goes before its proxy is disposed, and at the same index, to keep both
            // vectors in step.
            badgeMoves_.erase(badgeMoves_.begin() + static_cast<std::ptrdiff_t>(index));
            (*at)->dispose();
            // The keys are raw pointers, so the entry must go before the proxy can be freed; a
            // proxy made below might otherwise reuse the address and inherit the shift.
            moves.erase(at->get());
            badgeTweenProxies_.erase(at);
        }
        takeOut(view);
    }
    // Taken from the back, so the first badge asked for ends up lowest. With A (height 20) and B
    // queued in that order, B is placed first, then A comes in at the base and B moves by -20.
    while (!overlaysToAdd_.empty()) {
        const auto view = overlaysToAdd_.back();
        overlaysToAdd_.pop_back();
        auto proxy = std::make_shared<TweenOverlayProxy>(view);
        badgesContainer_->addChild(view);
        proxy->startAlphaEffect(0, 1);
        const double h = heightOf(*view);
        for (const auto& older : badgeTweenProxies_) moves[older.get()] -= h;
        badgeTweenProxies_.push_back(proxy);
        badgeMoves_.push_back(proxy->addEventListener(Text(TweenOverlayProxy::TWEEN_FINISHED),
                                                      platform::weakly(this, &OverlayUI::badgeMoveFinished)));
    }
    for (const auto& proxy : badgeTweenProxies_) {
        const auto sum = moves.find(proxy.get());
        // A badge whose shifts cancel out, as when one of equal height replaces another below it,
        // starts no move.
        if (sum != moves.end() && sum->second != 0) proxy->startMoveEffect(sum->second);
    }
    invalidateDisplayList();
}

void OverlayUI::updateDisplayList(double w, double h) {
    platform::UIComponent::updateDisplayList(w, h);
    // Badges get their explicit or measured size here, whatever size the overlay itself has; those
    // still queued are included.
    for (const auto& [key, view] : overlaysByKey_)
        view->setActualSize(view->getExplicitOrMeasuredWidth(), view->getExplicitOrMeasuredHeight());
    if (youAreHereOverlay_) {
        const double width = youAreHereOverlay_->getExplicitOrMeasuredWidth();
        const double height = youAreHereOverlay_->getExplicitOrMeasuredHeight();
        youAreHereOverlay_->setActualSize(width, height);
        // A panel 80 wide and 24 high goes to (-40, -24), which centres it with its bottom edge on
        // the origin.
        youAreHereOverlay_->move(-width / 2, -height);
    }
}

std::shared_ptr<platform::UIComponent> OverlayUI::avatarInfoOverlay() const {
    return avatarInfoTweenProxy_ ? std::dynamic_pointer_cast<platform::UIComponent>(avatarInfoTweenProxy_->overlay())
                                 : nullptr;
}

void OverlayUI::addAvatarInfoOverlay(const std::shared_ptr<platform::UIComponent>& panel) {
    // Only one info panel is shown at a time: while one is, a further request is dropped, as is
    // one made before createChildren has built the proxy.
    if (!panel || disposed_ || !badgesContainerProxy_ || avatarInfoTweenProxy_) return;
    if (badgesContainerProxy_->isMoveEffectActive()) {
        // A later request during the same move replaces the waiting panel.
        avatarInfoOverlayToAdd_ = panel;
        avatarInfoOverlayIsRemoved_ = false;
        listenToContainerMove();
        return;
    }
    showInfoPanel(panel);
}

void OverlayUI::removeAvatarInfoOverlay() {
    if (disposed_ || !badgesContainerProxy_) return;
    if (!avatarInfoTweenProxy_) {
        // No panel is shown, so removing means forgetting the one that may be waiting.
        avatarInfoOverlayToAdd_.reset();
        return;
    }
    if (badgesContainerProxy_->isMoveEffectActive()) {
        avatarInfoOverlayToAdd_.reset();
        avatarInfoOverlayIsRemoved_ = true;
        listenToContainerMove();
        return;
    }
    hideInfoPanel();
}

void OverlayUI::showInfoPanel(const std::shared_ptr<platform::UIComponent>& panel) {
    avatarInfoTweenProxy_ = std::make_shared<TweenOverlayProxy>(panel);
    addChild(panel);
    avatarInfoTweenProxy_->startAlphaEffect(0, 1);
    // The move is relative: a panel 60 high shifts the container by -60, and hideInfoPanel gives
    // the same height back.
    badgesContainerProxy_->startMoveEffect(-heightOf(*panel));
}

void OverlayUI::hideInfoPanel() {
    const auto panel = avatarInfoTweenProxy_->overlay();
    badgesContainerProxy_->startMoveEffect(heightOf(*panel));
    // A new panel may be asked for while the badges come down; this listener then shows it at the
    // end of the move.
    listenToContainerMove();
    if (panel && panel->parent().get() == this) removeChild(panel);
    avatarInfoTweenProxy_->dispose();
    avatarInfoTweenProxy_.reset();
}

void OverlayUI::listenToContainerMove() {
    // Assigning replaces the previous registration, so several requests during one move still lead
    // to one callback.
    containerMove_ = badgesContainerProxy_->addEventListener(Text(TweenOverlayProxy::TWEEN_FINISHED),
                                                             platform::weakly(this, &OverlayUI::containerMoveFinished));
}

void OverlayUI::containerMoveFinished() {
    // Must come first: hideInfoPanel below registers a new listener in the same member, which a
    // later reset would end.
    containerMove_.reset();
    if (disposed_) return;
    if (auto waiting = std::exchange(avatarInfoOverlayToAdd_, nullptr)) {
        showInfoPanel(waiting);
    } else if (std::exchange(avatarInfoOverlayIsRemoved_, false) && avatarInfoTweenProxy_) {
        hideInfoPanel();
    }
}

void OverlayUI::addYouAreHere(const std::shared_ptr<platform::UIComponent>& panel) {
    if (!panel || disposed_) return;
    // Lets go of the previous panel and its pending fade first, so the end of that fade cannot
    // take away the new panel.
    letGoOfYouAreHere();
    youAreHereOverlay_ = panel;
    youAreHereTweenProxy_ = std::make_shared<TweenOverlayProxy>(panel);
    youAreHereTweenProxy_->startAlphaEffect(0, 1);
    addChild(panel);
    invalidateDisplayList();
}

void OverlayUI::removeYouAreHere() {
    if (!youAreHereOverlay_ || !youAreHereTweenProxy_) return;
    // The panel is kept until its fade-out ends; letGoOfYouAreHere then runs as the listener.
    youAreHereFade_ = youAreHereTweenProxy_->addEventListener(Text(TweenOverlayProxy::ALPHA_FINISHED),
                                                              platform::weakly(this, &OverlayUI::letGoOfYouAreHere));
    youAreHereTweenProxy_->startAlphaEffect(1, 0);
}

void OverlayUI::letGoOfYouAreHere() {
    youAreHereFade_.reset();
    youAreHereTweenProxy_.reset();
    // The member is emptied before the panel's dispose runs, so a nested call finds nothing left
    // to dispose.
    if (auto panel = std::exchange(youAreHereOverlay_, nullptr))
        if (auto disposable = std::dynamic_pointer_cast<IDisposable>(panel)) disposable->dispose();
}

void OverlayUI::dispose() {
    if (disposed_) return;
    // Set before anything is torn down, so calls that come back in during the teardown return
    // early.
    disposed_ = true;
    // Ended before the proxies are disposed, so no badge can ask for another commit.
    badgeMoves_.clear();
    for (const auto& proxy : badgeTweenProxies_) proxy->dispose();
    badgeTweenProxies_.clear();
    if (youAreHereTweenProxy_) youAreHereTweenProxy_->dispose();
    youAreHereTweenProxy_.reset();
    youAreHereFade_.reset();
    youAreHereOverlay_.reset();
    if (avatarInfoTweenProxy_) avatarInfoTweenProxy_->dispose();
    avatarInfoTweenProxy_.reset();
    avatarInfoOverlayToAdd_.reset();
    overlaysByKey_.clear();
    keysDropped_ = true;
    overlaysToAdd_.clear();
    overlaysToRemove_.clear();
    removeChildren();
    if (badgesContainer_) badgesContainer_->removeChildren();
    containerMove_.reset();
    if (badgesContainerProxy_) badgesContainerProxy_->dispose();
    badgesContainerProxy_.reset();
}

}  // namespace kalvo
