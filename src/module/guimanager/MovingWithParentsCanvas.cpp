/*
 * Keeps an overlay placed against an owner object and tied to that owner's life on the stage.
 * Setting an owner registers listeners on it and on its ancestors up to the nearest usable bubble
 * container; their moves invalidate the display list, and each update then schedules placeBubble.
 * Hide and show events are counted, so the overlay is visible only while nothing it watches is
 * hidden. When the owner leaves the stage for good the overlay fades out, and internal_remove
 * detaches it from the owner, its container and the manager.
 */
#include "module/guimanager/MovingWithParentsCanvas.h"

#include "platform/events/Event.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/ui/managers/SystemManager.h"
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

// Only notes that a fade is due; the tween itself starts in the next commitProperties.
void MovingWithParentsCanvas::internal_add(const std::shared_ptr<BubbleManager>& manager) {
    manager_ = manager;
    fadeIn_ = true;
    invalidateProperties();
}

void MovingWithParentsCanvas::commitProperties() {
    Canvas::commitProperties();
    // The flag is cleared before the tween starts, so later property passes do not restart the
    // fade and blank the overlay again.
    if (!fadeIn_) return;
    fadeIn_ = false;
    setAlpha(0);
    fade_ = platform::Tweens::of(platform::Runtime::current())
                .to(shared_from_this(), FADE_IN_SECONDS, {{.name = Text("alpha"), .to = 1}});
}

// Gives null both when no container was found and when the one found has been destroyed, since
// only a weak reference is kept.
IBubbleContainer* MovingWithParentsCanvas::bubbleContainer() const {
    return dynamic_cast<IBubbleContainer*>(container_.lock().get());
}

// Passing null detaches the overlay: the old listeners go and no new ones are made. The old
// registrations must be dropped before owner_ changes, so that nothing from the former owner
// reaches the overlay afterwards.
void MovingWithParentsCanvas::setBubbleOwner(const DisplayObjectContainerPtr& owner) {
    // Also when the old owner is gone already: its registrations go with the new owner.
    ownerRemoved_.reset();
    unsetupPositionWatchers();
    owner_ = owner;
    if (owner) {
        // The listeners hold the overlay weakly. The overlay stores their subscriptions, so a
        // strong reference here could keep it alive through its own members.
        std::weak_ptr<MovingWithParentsCanvas> self =
            std::static_pointer_cast<MovingWithParentsCanvas>(shared_from_this());
        ownerRemoved_ = owner->addEventListener(Text(Event::REMOVED_FROM_STAGE), [self](Event& e) {
            auto overlay = self.lock();
            // Only the owner's own departure (or an ancestor's, which reaches it too) counts.
            if (!overlay || e.target() != overlay->owner_.lock().get()) return;
            // Judged later and not inside the event, because an owner that is moved to another
            // parent leaves the stage and comes straight back.
            overlay->callLater([self] {
                if (auto o = self.lock()) o->onOwnerLeftStage();
            });
        });
        setupPositionWatchers();
    }
    invalidateDisplayList();
}

// Runs after the delay. An owner that is destroyed or still off the stage starts the fade-out; one
// that has returned only needs the overlay placed anew.
void MovingWithParentsCanvas::onOwnerLeftStage() {
    auto owner = owner_.lock();
    if (!owner || !owner->stage())
        remove();
    else
        invalidateDisplayList();
}

// Starts the fade-out and returns at once; the rest of the removal waits for fadeOutEnd when the
// tween completes.
void MovingWithParentsCanvas::remove() {
    std::weak_ptr<MovingWithParentsCanvas> self = std::static_pointer_cast<MovingWithParentsCanvas>(shared_from_this());
    TweenOptions options;
    options.onComplete = [self] {
        if (auto o = self.lock()) o->fadeOutEnd();
    };
    fade_ = platform::Tweens::of(platform::Runtime::current())
                .to(shared_from_this(), FADE_OUT_SECONDS, {{.name = Text("alpha"), .to = 0}}, std::move(options));
}

// Subscribes to one object. The subscriptions collect in watchers_, so clearing that list ends the
// watching of the owner and its ancestors together.
void MovingWithParentsCanvas::watch(DisplayObject& target) {
    std::weak_ptr<MovingWithParentsCanvas> self = std::static_pointer_cast<MovingWithParentsCanvas>(shared_from_this());
    for (const char* type : kMoves)
        watchers_.push_back(target.addEventListener(Text(type), [self](Event&) {
            if (auto o = self.lock()) o->invalidateDisplayList();
        }));
    watchers_.push_back(target.addEventListener(Text("hide"), [self](Event&) {
        auto o = self.lock();
        if (!o) return;
        ++o->hiddenCount_;
        o->setVisible(false);
    }));
    watchers_.push_back(target.addEventListener(Text("show"), [self](Event&) {
        auto o = self.lock();
        if (!o) return;
        // Shows the overlay only when the last hidden object returns: with owner and parent both
        // hidden the count is 2, and the first show leaves it at 1.
        if (--o->hiddenCount_ == 0) o->setVisible(true);
    }));
    // An object that is already hidden sent its hide event before anyone listened, so it is
    // counted here; its later show then brings the count back down.
    if (!target.visible()) ++hiddenCount_;
}

// Rebuilds everything from the present parent chain, so the count starts at 0 and the old
// subscriptions go first.
void MovingWithParentsCanvas::setupPositionWatchers() {
    hiddenCount_ = 0;
    watchers_.clear();
    container_.reset();
    auto owner = owner_.lock();
    if (!owner) return;
    watch(*owner);
    for (auto ancestor = owner->parent(); ancestor; ancestor = ancestor->parent()) {
        if (auto* container = dynamic_cast<IBubbleContainer*>(ancestor.get())) {
            // A container that is not visible is passed over and the search goes on upwards,
            // without watching it.
            if (onlyVisibleContainer_ && !container->containerIsVisible()) continue;
            container_ = ancestor;
            break;
        }
        // Ancestors that are not UI components are not watched, but the walk still continues
        // through them.
        if (dynamic_cast<UIComponent*>(ancestor.get())) watch(*ancestor);
    }
    setVisible(hiddenCount_ <= 0);
}

void MovingWithParentsCanvas::unsetupPositionWatchers() {
    watchers_.clear();
    container_.reset();
}

// Placement is put off with callLater so that it does not run in the middle of this layout pass.
void MovingWithParentsCanvas::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    std::weak_ptr<MovingWithParentsCanvas> self = std::static_pointer_cast<MovingWithParentsCanvas>(shared_from_this());
    callLater([self] {
        if (auto o = self.lock()) o->placeBubble();
    });
}

void MovingWithParentsCanvas::internal_remove() {
    // Holds the overlay until the end of the method, since the removal below may release the last
    // other reference to it.
    auto keep = shared_from_this();
    // Taken before setBubbleOwner(nullptr), which resets container_; read afterwards it would be
    // empty and the overlay would be treated as a pop-up.
    auto container = container_.lock();
    setBubbleOwner(nullptr);
    if (auto* bubbles = dynamic_cast<IBubbleContainer*>(container.get()))
        bubbles->removeBubble(std::static_pointer_cast<UIComponent>(keep));
    else
        platform::PopUpManager::removePopUp(std::static_pointer_cast<DisplayObject>(keep));
    manager_.reset();
    // Sent last, so listeners meet an overlay that has already lost its owner, its container and
    // its manager.
    dispatchEvent(std::make_shared<Event>(Text(Event::REMOVED)));
}

DisplayObject* MovingWithParentsCanvas::systemManager() const {
    return platform::SystemManager::of(*this);
}

// Prefers the system manager's screen, then the stage size; an overlay that is attached to neither
// gets an empty rectangle.
platform::Rectangle MovingWithParentsCanvas::screen() const {
    if (auto* sm = platform::SystemManager::of(*this)) return sm->screen();
    if (const auto* s = stage())
        return platform::Rectangle{0, 0, static_cast<double>(s->stageWidth()), static_cast<double>(s->stageHeight())};
    return {};
}

// Measures the owner, or its hit area if asked and present, in the first coordinate space
// available: the bubble container, the system manager for a UI component, the given fallback, then
// the owner's stage.
platform::Rectangle MovingWithParentsCanvas::ownerBounds(const DisplayObject& owner, const DisplayObject* fallback,
                                                         bool withHitArea) const {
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
