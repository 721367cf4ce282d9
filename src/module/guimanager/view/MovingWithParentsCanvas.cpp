/*
 * Keeps an overlay beside an owner that is not its parent. setBubbleOwner() subscribes to the
 * owner and its ancestors; their moves invalidate the display list, while their hiding and showing
 * adjust one count that decides visibility. updateDisplayList() schedules placeBubble(), where a
 * subclass sets the position. When the owner leaves the stage, remove() fades the overlay out and
 * ends in fadeOutEnd(), while internal_remove() does the actual detaching.
 */
#include "module/guimanager/view/MovingWithParentsCanvas.h"

#include "platform/events/Event.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// What the overlay follows on its owner and on each watched ancestor.
constexpr const char* kMoves[] = {"xChanged", "yChanged", "scaleXChanged", "scaleYChanged", "scroll"};

}  // namespace

MovingWithParentsCanvas::MovingWithParentsCanvas(const std::shared_ptr<BubbleManager>& manager,
                                                 bool onlyVisibleContainer)
    : manager_(manager), onlyVisibleContainer_(onlyVisibleContainer) {
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
}

MovingWithParentsCanvas::~MovingWithParentsCanvas() = default;

void MovingWithParentsCanvas::internal_add(const std::shared_ptr<BubbleManager>& manager) {
    manager_ = manager;
    // Raised again so that an overlay attached a second time also fades in.
    fadeIn_ = true;
    invalidateProperties();
}

void MovingWithParentsCanvas::commitProperties() {
    Canvas::commitProperties();
    if (!fadeIn_) return;
    fadeIn_ = false;
    setAlpha(0);
    fade_ = platform::Tweens::current().to(shared_from_this(), FADE_IN_SECONDS, {{.name = Text("alpha"), .to = 1}});
}

IBubbleContainer* MovingWithParentsCanvas::bubbleContainer() const {
    return dynamic_cast<IBubbleContainer*>(container_.lock().get());
}

void MovingWithParentsCanvas::setBubbleOwner(const DisplayObjectContainerPtr& owner) {
    // Also when the old owner is gone already: its registrations go with the new owner.
    ownerRemoved_.reset();
    // The old watchers go before the owner changes; otherwise events from the old owner's
    // ancestors would still alter the hidden count.
    unsetupPositionWatchers();
    owner_ = owner;
    if (owner) {
        ownerRemoved_ = owner->addEventListener(Text(Event::REMOVED_FROM_STAGE),
                                                weakly(this, &MovingWithParentsCanvas::onOwnerRemoved));
        setupPositionWatchers();
    }
    invalidateDisplayList();
}

void MovingWithParentsCanvas::onOwnerRemoved(Event& e) {
    // Only the owner's own departure (or an ancestor's, which reaches it too) counts.
    if (e.target() != owner_.lock().get()) return;
    callLater(weakly(this, &MovingWithParentsCanvas::onOwnerLeftStage));
}

void MovingWithParentsCanvas::onOwnerLeftStage() {
    auto owner = owner_.lock();
    // A destroyed owner counts as gone. One that is back on the stage only needs a new placement.
    if (!owner || !owner->stage())
        remove();
    else
        invalidateDisplayList();
}

// Only starts the fade and detaches nothing: unless fadeOutEnd() takes the overlay away, it stays
// in its parent at alpha 0.
void MovingWithParentsCanvas::remove() {
    TweenOptions options;
    options.onComplete = weakly(this, &MovingWithParentsCanvas::fadeOutEnd);
    fade_ = platform::Tweens::current().to(shared_from_this(), FADE_OUT_SECONDS, {{.name = Text("alpha"), .to = 0}},
                                           std::move(options));
}

void MovingWithParentsCanvas::watch(DisplayObject& target) {
    for (const char* type : kMoves)
        watchers_.push_back(
            target.addEventListener(Text(type), weakly(this, &MovingWithParentsCanvas::invalidateDisplayList)));
    watchers_.push_back(target.addEventListener(Text("hide"), weakly(this, &MovingWithParentsCanvas::watchedHidden)));
    watchers_.push_back(target.addEventListener(Text("show"), weakly(this, &MovingWithParentsCanvas::watchedShown)));
    // A target that is already hidden sends no "hide" now, so it is counted here; its later "show"
    // then brings the count back down.
    if (!target.visible()) ++hiddenCount_;
}

void MovingWithParentsCanvas::watchedHidden() {
    ++hiddenCount_;
    setVisible(false);
}

void MovingWithParentsCanvas::watchedShown() {
    // With the owner and one ancestor hidden the count is 2. The first "show" leaves 1 and the
    // overlay stays hidden; the second reaches 0 and reveals it.
    if (--hiddenCount_ == 0) setVisible(true);
}

void MovingWithParentsCanvas::setupPositionWatchers() {
    // The count belongs to the current set of watchers, so both start again together.
    hiddenCount_ = 0;
    watchers_.clear();
    container_.reset();
    auto owner = owner_.lock();
    if (!owner) return;
    watch(*owner);
    for (auto ancestor = owner->parent(); ancestor; ancestor = ancestor->parent()) {
        if (auto* container = dynamic_cast<IBubbleContainer*>(ancestor.get())) {
            // A container that is not visible is passed over and not watched, and the search goes
            // on above it.
            if (onlyVisibleContainer_ && !container->containerIsVisible()) continue;
            container_ = ancestor;
            // The chosen container is not watched itself: an overlay lying inside it moves and
            // hides along with it.
            break;
        }
        if (dynamic_cast<UIComponent*>(ancestor.get())) watch(*ancestor);
    }
    setVisible(hiddenCount_ <= 0);
}

void MovingWithParentsCanvas::unsetupPositionWatchers() {
    watchers_.clear();
    container_.reset();
}

void MovingWithParentsCanvas::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    callLater(weakly(this, &MovingWithParentsCanvas::placeBubble));
}

void MovingWithParentsCanvas::internal_remove() {
    // Leaving the container may release the last outside reference, so the overlay holds itself
    // until this method ends.
    auto keep = shared_from_this();
    // Must be read before setBubbleOwner(nullptr), which resets container_; afterwards an overlay
    // in a container would be taken for one in the pop-up layer.
    auto container = container_.lock();
    setBubbleOwner(nullptr);
    if (auto* bubbles = dynamic_cast<IBubbleContainer*>(container.get()))
        bubbles->removeBubble(std::static_pointer_cast<UIComponent>(keep));
    else
        platform::PopUpManager::removePopUp(std::static_pointer_cast<DisplayObject>(keep));
    manager_.reset();
    // Sent last, so listeners already find the overlay without owner, container and manager.
    dispatchEvent(std::make_shared<Event>(Text(Event::REMOVED)));
}

DisplayObject* MovingWithParentsCanvas::systemManager() const {
    return platform::SystemManager::of(*this);
}

// Off the stage and without a system manager the result is an empty rectangle.
platform::Rectangle MovingWithParentsCanvas::screen() const {
    if (auto* sm = platform::SystemManager::of(*this)) return sm->screen();
    if (const auto* s = stage())
        return platform::Rectangle{0, 0, static_cast<double>(s->stageWidth()), static_cast<double>(s->stageHeight())};
    return {};
}

platform::Rectangle MovingWithParentsCanvas::ownerBounds(const DisplayObject& owner, const DisplayObject* fallback,
                                                         bool withHitArea) const {
    // The hit area replaces only what is measured; the coordinate space is still chosen from the
    // owner.
    const DisplayObject* measured = &owner;
    if (withHitArea)
        if (const auto* sprite = dynamic_cast<const Sprite*>(&owner); sprite && sprite->hitArea())
            measured = sprite->hitArea().get();
    const DisplayObject* space = container_.lock().get();
    if (!space && dynamic_cast<const UIComponent*>(&owner)) space = platform::SystemManager::of(owner);
    if (!space) space = fallback;
    if (!space) space = owner.stage();
    return measured->getBounds(space);
}

}  // namespace kalvo
