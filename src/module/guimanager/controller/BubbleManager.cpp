/*
 * Builds overlays for an owner, styles them and places them in a bubble container or the pop-up
 * layer. Bubbles shown by createBubble() or added by addBubble() enter createdBubbles_, the list
 * on which removeBubble() and ownerMoved() work; arrows have a list of their own, while simple
 * bubbles and movable pop-ups are not recorded. createBubble() also watches the owner's position
 * and scale, and a change runs chooseStyle() again for that owner's bubbles. Time-outs are
 * watchers that call removeBubble() later. The manager must itself be owned by a shared_ptr,
 * because self() hands it to overlays and watchers.
 */
#include "module/guimanager/controller/BubbleManager.h"

#include <algorithm>

#include "callproxy/Contexts.gen.h"
#include "core/vm/KalvoVMGlobals.h"
#include "module/guimanager/controller/BubbleTimeOutWatcher.h"
#include "module/guimanager/view/BubbleBorderSkin.h"
#include "module/guimanager/view/GenericBubble.h"
#include "module/guimanager/view/MoveablePopUp.h"
#include "module/guimanager/view/PointingArrow.h"
#include "module/guimanager/view/SimpleBubble.h"
#include "platform/display/Stage.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/ui/skins/SkinRegistry.h"
#include "platform/util/WeakSelf.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

// The owner's property changes that make its bubbles choose their style again. A change of size
// without a change of scale is not among them.
constexpr const char* kOwnerMoves[] = {"xChanged", "yChanged", "scaleXChanged", "scaleYChanged"};

// A sprite with a hit area is measured by that area, so decoration outside it does not shift the
// bubble's style.
platform::Rectangle boundsOf(const DisplayObject& owner, const DisplayObject* space) {
    const DisplayObject* measured = &owner;
    if (const auto* sprite = dynamic_cast<const Sprite*>(&owner); sprite && sprite->hitArea())
        measured = sprite->hitArea().get();
    return measured->getBounds(space);
}

DisplayObjectPtr asDisplayObject(const std::shared_ptr<IBubble>& bubble) {
    return std::dynamic_pointer_cast<DisplayObject>(bubble);
}

}  // namespace

// When neither the globals nor a top-level system manager exist, systemManager_ stays null and
// screen() answers an empty rectangle.
BubbleManager::BubbleManager() {
    if (auto globals = KalvoVMGlobals::getInstance()) systemManager_ = globals->systemManager();
    // Without the client's globals (a tool, a test), the screen is the runtime's top-level one.
    if (!systemManager_)
        if (auto* top = platform::SystemManager::topLevel())
            systemManager_ = std::static_pointer_cast<Sprite>(top->shared_from_this());
    BubbleBorderSkin::registerSkin(platform::SkinRegistry::getInstance());
}

BubbleManager::~BubbleManager() = default;

// Needs a shared_ptr that already owns the manager, so it cannot be used in the constructor.
std::shared_ptr<BubbleManager> BubbleManager::self() {
    return std::static_pointer_cast<BubbleManager>(shared_from_this());
}

bool BubbleManager::userInitialized() const {
    return Contexts::has(contexts::User);
}

// Asks the system manager for its screen first; a plain sprite in its place answers with the size
// of its stage, measured from 0,0.
platform::Rectangle BubbleManager::screen() const {
    if (auto* sm = dynamic_cast<platform::SystemManager*>(systemManager_.get())) return sm->screen();
    if (systemManager_)
        if (const auto* stage = systemManager_->stage())
            return {0, 0, static_cast<double>(stage->stageWidth()), static_cast<double>(stage->stageHeight())};
    return {};
}

void BubbleManager::chooseStyle(ISimpleBubble& bubble, const DisplayObject& owner, const Text& requested) const {
    // A null request is read as an empty name, which takes the branch below and is passed on as
    // null.
    const std::string_view name = requested.isNull() ? std::string_view() : requested.view();
    UIComponent& c = bubble.bubbleComponent();
    if (name != "auto" && name != "bubbleNoPointer") {
        c.setStyleName(requested);
        return;
    }
    // The owner is measured in the system manager's space, so that its numbers can be compared
    // with those of screen().
    const platform::Rectangle r = boundsOf(owner, systemManager_.get());
    const platform::Rectangle s = screen();
    const double W = s.width, H = s.height;
    // The owner must really cross the line. With H = 800, one from y 350 to 450 centres the
    // bubble, while one that ends exactly at 400 does not.
    if (r.y < H / 2 && r.bottom() > H / 2) bubble.setCenterOnStage(true);
    const double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    if (name == "auto") {
        // The owner's centre picks the quarter, and a centre exactly on a middle line counts as
        // right or bottom. On a screen of 1000 by 800, a centre at 200,700 gives
        // "bubbleLeftBottom".
        const bool left = cx < W / 2, top = cy < H / 2;
        c.setStyleName(
            Text(left ? (top ? "bubbleLeftTop" : "bubbleLeftBottom") : (top ? "bubbleRightTop" : "bubbleRightBottom")));
        return;
    }
    c.setStyleName(requested);
    // An owner in the left half gets "right", one in the right half "leftAligned".
    c.setStyle(Text("horizontalAlign"), Text(cx < W / 2 ? "right" : "leftAligned"));
    // The height is split into thirds, each border belonging to the lower one: with H = 900, a
    // centre at 299 gives "topAligned", 300 gives "middle" and 600 gives "bottomAligned".
    c.setStyle(Text("verticalAlign"), Text(cy < H / 3 ? "topAligned" : cy < 2 * H / 3 ? "middle" : "bottomAligned"));
}

void BubbleManager::showAsPopUp(const DisplayObjectPtr& overlay, const DisplayObjectContainerPtr& owner) const {
    // The cast of a null owner is null too, so a bubble without an owner also falls back to the
    // system manager.
    DisplayObjectPtr parent = dynamic_cast<UIComponent*>(owner.get()) ? DisplayObjectPtr(owner) : systemManager_;
    platform::PopUpManager::addPopUp(overlay, parent, false);
}

bool BubbleManager::isRegistered(const IBubble* bubble) const {
    return std::any_of(createdBubbles_.begin(), createdBubbles_.end(),
                       [bubble](const auto& b) { return b.get() == bubble; });
}

// Always returns a bubble, even when it is not shown; a caller cannot tell from the result whether
// it is on display.
std::shared_ptr<IBubble> BubbleManager::createBubble(DisplayObjectContainerPtr owner, Text position, Value content,
                                                     Value image, bool closeable, std::shared_ptr<Array> buttons,
                                                     bool onlyVisibleContainer, std::shared_ptr<IProduct> product) {
    auto bubble = std::make_shared<GenericBubble>(self(), position, onlyVisibleContainer);
    if (owner) chooseStyle(*bubble, *owner, position);
    bubble->setBubbleContent(content);
    bubble->setProduct(std::move(product));
    bubble->setImageSrc(image);
    bubble->setBubbleOwner(owner);
    bubble->setCloseable(closeable);
    std::vector<UIComponentPtr> elements;
    // Entries that are not components are skipped without an error.
    if (buttons)
        for (const Value& v : buttons->items())
            if (auto c = v.as<UIComponent>()) elements.push_back(std::move(c));
    bubble->setButtonElements(std::move(elements));
    // Without a facade, an initialised user or an owner, the finished bubble is handed back
    // unplaced and unregistered, and the owner is not watched.
    if (!facade() || !userInitialized() || !owner) return bubble;
    watchOwner(owner);
    // For an owner off the stage the bubble is not registered either, so removeBubble() and
    // ownerMoved() pass over it unless addBubble() takes it in later.
    if (owner->stage()) {
        if (IBubbleContainer* container = bubble->bubbleContainer())
            container->addBubble(bubble);
        else
            showAsPopUp(bubble, owner);
        createdBubbles_.push_back(bubble);
    }
    return bubble;
}

void BubbleManager::watchOwner(const DisplayObjectContainerPtr& owner) {
    // Watches of owners that are gone are dropped, so a new owner at the same address is watched.
    ownerWatches_.erase(std::remove_if(ownerWatches_.begin(), ownerWatches_.end(),
                                       [](const OwnerWatch& w) { return w.alive.expired(); }),
                        ownerWatches_.end());
    // One watch serves all bubbles of an owner; a second would restyle each of them twice for
    // every move.
    for (const auto& w : ownerWatches_)
        if (w.owner == owner.get()) return;
    OwnerWatch watch;
    // The weak pointer tells whether the owner still lives without keeping it alive; the raw one
    // is only a key to compare.
    watch.alive = owner;
    watch.owner = owner.get();
    for (const char* type : kOwnerMoves)
        watch.subscriptions.push_back(
            owner->addEventListener(Text(type), weakly(&BubbleManager::ownerMoved, watch.owner)));
    ownerWatches_.push_back(std::move(watch));
}

void BubbleManager::unwatchOwner(const DisplayObject* owner) {
    ownerWatches_.erase(std::remove_if(ownerWatches_.begin(), ownerWatches_.end(),
                                       [owner](const OwnerWatch& w) { return w.owner == owner; }),
                        ownerWatches_.end());
}

void BubbleManager::ownerMoved(const DisplayObject* owner) {
    // A copy is walked, so that a bubble added or removed while styles change does not invalidate
    // the loop.
    const auto bubbles = createdBubbles_;
    for (const auto& b : bubbles) {
        auto* simple = dynamic_cast<ISimpleBubble*>(b.get());
        if (!simple) continue;
        auto bubbleOwner = simple->bubbleOwner();
        if (bubbleOwner.get() != owner) continue;
        // The originally requested name is needed here. chooseStyle() has replaced "auto" by a
        // quarter style such as "bubbleLeftTop", and passing that one back would fix the bubble to
        // its first quarter.
        chooseStyle(*simple, *bubbleOwner, simple->originalStyleName());
    }
}

void BubbleManager::addBubble(DisplayObjectContainerPtr owner, std::shared_ptr<IBubble> bubble) {
    // A bubble already in the list is ignored, which keeps each one there once and lets
    // removeBubble() erase a single entry.
    if (!bubble || !userInitialized() || isRegistered(bubble.get())) return;
    if (auto overlay = std::dynamic_pointer_cast<MovingWithParentsCanvas>(bubble)) {
        // The owner is set before the container is asked for below, since the container is looked
        // up from the owner.
        overlay->setBubbleOwner(owner);
        overlay->internal_add(self());
    }
    if (IBubbleContainer* container = bubble->bubbleContainer()) {
        if (auto c = std::dynamic_pointer_cast<UIComponent>(bubble)) container->addBubble(c);
    } else if (auto o = asDisplayObject(bubble)) {
        // The owner itself is the parent here, whether or not it is a component, unlike in
        // showAsPopUp().
        platform::PopUpManager::addPopUp(o, owner, false);
    }
    createdBubbles_.push_back(std::move(bubble));
}

// The bubble is taken by value: this reference keeps it alive after the list has let go of it,
// also when the list held the last other one.
void BubbleManager::removeBubble(std::shared_ptr<IBubble> bubble) {
    auto it = std::find(createdBubbles_.begin(), createdBubbles_.end(), bubble);
    if (!bubble || it == createdBubbles_.end()) return;
    // Taken out first, so a listener of the notification that removes it again changes nothing.
    createdBubbles_.erase(it);
    // Listeners hear of the closing while the bubble is still in its place on the display; it is
    // taken off only afterwards.
    if (auto* dispatcher = dynamic_cast<platform::EventDispatcher*>(bubble.get()))
        dispatcher->dispatchEvent(std::make_shared<Event>(Text(GenericBubble::BUBBLE_CLOSED)));
    DisplayObjectContainerPtr owner;
    if (auto overlay = std::dynamic_pointer_cast<MovingWithParentsCanvas>(bubble)) {
        // Read before internal_remove(), so that ending the watch does not depend on what the
        // removal leaves in the bubble.
        owner = overlay->bubbleOwner();
        overlay->internal_remove();
    }
    if (owner) unwatchOwner(owner.get());
}

void BubbleManager::addTimeOut(int seconds, const std::shared_ptr<IBubble>& bubble) {
    if (!bubble) return;
    auto watcher = std::make_shared<BubbleTimeOutWatcher>(bubble, self());
    // The list is what keeps the watcher alive, since its timer and listener refer to it weakly.
    // The watcher takes itself out when it ends.
    watchers_.push_back(watcher);
    watcher->start(seconds);
}

std::size_t BubbleManager::pendingTimeOuts() const {
    return watchers_.size();
}

std::shared_ptr<IBubble> BubbleManager::createTimoutBubble(int32_t seconds, DisplayObjectContainerPtr owner,
                                                           Text position, Value content, Value image, bool closeable,
                                                           std::shared_ptr<Array> buttons, bool onlyVisibleContainer) {
    auto bubble = createBubble(std::move(owner), std::move(position), std::move(content), std::move(image), closeable,
                               std::move(buttons), onlyVisibleContainer);
    // The time-out also starts for a bubble that was not shown; its expiry then finds nothing
    // registered and merely ends the watcher.
    addTimeOut(seconds, bubble);
    return bubble;
}

std::shared_ptr<IBubble> BubbleManager::createUniqueTimeoutBubble(int32_t seconds, DisplayObjectContainerPtr owner,
                                                                  Text position, Value content, Value image,
                                                                  bool closeable, std::shared_ptr<Array> buttons,
                                                                  bool onlyVisibleContainer) {
    // The last unique bubble is remembered even after it was closed in another way. It is then no
    // longer registered, and this call does nothing.
    if (lastUniqueBubble_) removeBubble(lastUniqueBubble_);
    lastUniqueBubble_ = createTimoutBubble(seconds, std::move(owner), std::move(position), std::move(content),
                                           std::move(image), closeable, std::move(buttons), onlyVisibleContainer);
    return lastUniqueBubble_;
}

void BubbleManager::addTimoutBubble(int32_t seconds, DisplayObjectContainerPtr owner, std::shared_ptr<IBubble> bubble) {
    addBubble(std::move(owner), bubble);
    // Runs even when addBubble() ignored a bubble that was already registered, so time-outs add up
    // and the shortest wins: 10 seconds followed at once by 3 removes it after 3.
    addTimeOut(seconds, bubble);
}

std::shared_ptr<PointingArrow> BubbleManager::arrowOf(const DisplayObject* owner) const {
    for (const auto& a : arrows_)
        if (a.key == owner && !a.owner.expired()) return a.arrow;
    return nullptr;
}

std::shared_ptr<IMoveableCanvas> BubbleManager::createPointingArrow(DisplayObjectContainerPtr target,
                                                                    std::shared_ptr<ClassObject> arrowPicture,
                                                                    int32_t rotation, int32_t timeout) {
    // Entries of owners that are gone are dropped, so a new owner at the same address starts anew.
    arrows_.erase(std::remove_if(arrows_.begin(), arrows_.end(), [](const Arrow& a) { return a.owner.expired(); }),
                  arrows_.end());
    // A known owner's arrow is reused: it gets the new picture and rotation and is placed again,
    // but no second entry.
    auto arrow = arrowOf(target.get());
    const bool known = static_cast<bool>(arrow);
    if (!arrow) arrow = std::make_shared<PointingArrow>(self());
    arrow->setArrowClass(std::move(arrowPicture));
    arrow->setArrowRotation(rotation);
    arrow->setBubbleOwner(target);
    // Zero sets nothing, so a reused arrow is left with the time-out it had.
    if (timeout != 0) arrow->setTimeout(timeout);
    // Neither the arrow nor its children take mouse input, so clicks reach what lies beneath it.
    arrow->setMouseEnabled(false);
    arrow->setMouseChildren(false);
    if (IBubbleContainer* container = arrow->bubbleContainer())
        container->addBubble(arrow);
    else
        showAsPopUp(arrow, target);
    if (!known) arrows_.push_back({target, target.get(), arrow});
    // An arrow made while arrows are switched off must start hidden, as the switch itself only
    // touches those that exist when it changes.
    arrow->setVisible(arePointingArrowsVisible_);
    return arrow;
}

void BubbleManager::removePointingArrow(std::shared_ptr<IMoveableCanvas> canvas) {
    auto arrow = std::dynamic_pointer_cast<PointingArrow>(canvas);
    if (!arrow) return;
    arrow->dispose();
    const DisplayObject* owner = arrow->bubbleOwner().get();
    // Both the arrow and its present owner must match the entry.
    arrows_.erase(std::remove_if(arrows_.begin(), arrows_.end(),
                                 [&](const Arrow& a) { return a.arrow == arrow && a.key == owner; }),
                  arrows_.end());
    arrow->internal_remove();
}

void BubbleManager::setPointingArrowVisibility(bool visible) {
    if (visible == arePointingArrowsVisible_) return;
    // Kept for arrows created later, which read it in createPointingArrow().
    arePointingArrowsVisible_ = visible;
    for (const auto& a : arrows_) a.arrow->setVisible(visible);
}

std::shared_ptr<IMoveableCanvas> BubbleManager::addSelfPositioningPopup(DisplayObjectContainerPtr owner,
                                                                        UIComponentPtr content, Text position) {
    auto popUp = std::make_shared<MoveablePopUp>(self(), false, std::move(position));
    popUp->setBubbleOwner(owner);
    if (content) popUp->addChild(content);
    showAsPopUp(popUp, owner);
    // The manager keeps no record of the pop-up, so the returned canvas is the caller's handle for
    // it.
    return popUp;
}

// The bubble is not entered in createdBubbles_, so it does not restyle when the owner moves and is
// closed through removeSimpleBubble(), not removeBubble().
std::shared_ptr<ISimpleBubble> BubbleManager::createSimpleBubble(DisplayObjectContainerPtr owner, Text style,
                                                                 UIComponentPtr content, bool scaleOnMobile) {
    auto bubble = std::make_shared<SimpleBubble>(owner, style);
    bubble->scaleOnMobile = scaleOnMobile;
    if (owner) chooseStyle(*bubble, *owner, style);
    bubble->setBubbleContent(std::move(content));
    // Without an initialised user, or with an owner that is null or off the stage, the caller gets
    // a complete bubble that is not on display.
    if (!userInitialized()) return bubble;
    if (owner && owner->stage()) showAsPopUp(bubble, owner);
    return bubble;
}

void BubbleManager::removeSimpleBubble(std::shared_ptr<ISimpleBubble> bubble) {
    auto o = std::dynamic_pointer_cast<DisplayObject>(bubble);
    // A bubble that was never shown or is already closed is no pop-up, and the call is ignored.
    if (!o || !platform::PopUpManagerImpl::getInstance().isPopUp(o.get())) return;
    platform::PopUpManager::removePopUp(o);
}

}  // namespace kalvo
