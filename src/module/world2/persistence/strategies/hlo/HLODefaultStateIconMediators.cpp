/*
 * Shows a mark over a functional item inside the room view's bubble layer and takes it away again,
 * at once or by fading. The base mediator finds the views by walking from the item to its room,
 * and the derived classes decide which kind of mark appears. The mark sits in a holder, and it is
 * the holder that joins the room, moves and fades. Both are created on first display and reused
 * until released. Display works only between initialize and dispose, and removal ends in the same
 * detaching step whichever way it runs.
 */
#include "module/world2/persistence/strategies/hlo/HLODefaultStateIconMediators.h"

#include "core/mvc/IContextFacade.h"
#include "core/mvc/IMediator.h"
#include "core/mvc/INotifier.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/composites/CompositeSupport.h"
#include "module/world2/persistence/strategies/hlo/HLOManager.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/AbstractMessage.h"
#include "platform/value/Runtime.h"
#include "uikit/RewardArt.h"
#include "uikit/bubbles/IWorld2RoomContainer.h"

namespace kalvo {

namespace {

// The facade is reached through the object's proxy side, hence the cast across types; an object
// that is no proxy has no context here. The const_cast only allows the call to facade() on a const
// object.
std::shared_ptr<IContextFacade> contextOf(const World2PersistableObject& object) {
    auto* model = dynamic_cast<const IProxy*>(&object);
    return model ? const_cast<IProxy*>(model)->facade() : nullptr;
}

}  // namespace

// --- the reward mediator

HLORewardClickMediator::HLORewardClickMediator(std::weak_ptr<HLOManager> manager,
                                               std::shared_ptr<World2PersistableObject> object)
    : manager_(std::move(manager)), object_(std::move(object)) {}

HLORewardClickMediator::~HLORewardClickMediator() = default;

void HLORewardClickMediator::initialize() {
    registered_ = true;
}

void HLORewardClickMediator::dispose() {
    registered_ = false;
}

// Compares identity, not uid, and a null object never matches, even when this mediator holds none.
bool HLORewardClickMediator::hasObject(const std::shared_ptr<World2PersistableObject>& object) const {
    return object && object == object_;
}

// This base version declines every message, which leaves delivery to the caller.
bool HLORewardClickMediator::receiveLocalUserMessage(const Text&, const std::shared_ptr<platform::AbstractMessage>&) {
    return false;
}

// Walks item, container, room, then the room's context and its mediator named "Mediator", whose
// view component is the room view. A missing link at any step ends in null, so callers must check
// the result.
std::shared_ptr<IWorld2RoomContainer> HLORewardClickMediator::roomView() const {
    auto container = object_ ? object_->parent() : nullptr;
    auto room = container ? container->parent() : nullptr;
    auto* member = dynamic_cast<INotifier*>(room.get());
    auto roomContext = member ? member->facade() : nullptr;
    auto mediator = roomContext ? std::dynamic_pointer_cast<IMediator>(roomContext->retrieveMediator(Text("Mediator")))
                                : nullptr;
    if (!mediator) return nullptr;
    const Value view = mediator->getViewComponent();
    return view.isObject() ? std::dynamic_pointer_cast<IWorld2RoomContainer>(view.asObject()) : nullptr;
}

std::shared_ptr<platform::DisplayObject> HLORewardClickMediator::objectView() const {
    return object_ ? composites::objectViewOf(contextOf(*object_)) : nullptr;
}

// --- the marks

HLODefaultStateIconMediatorOther::HLODefaultStateIconMediatorOther(std::weak_ptr<HLOManager> manager,
                                                                   std::shared_ptr<World2PersistableObject> object)
    : HLORewardClickMediator(std::move(manager), object),
      name_(std::string(HLOManager::DEFAULT_STATE_ICON) + (object ? HLOManager::createObjectKey(*object).str() : "")) {}

HLODefaultStateIconMediatorOther::~HLODefaultStateIconMediatorOther() = default;

const ClassInfo& HLODefaultStateIconMediatorOther::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.world2::HLODefaultStateIconMediatorOther",
                                 .base = &Object::classInfoStatic()});
    return info;
}

const ClassInfo& HLODefaultStateIconMediatorOwn::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.world2::HLODefaultStateIconMediatorOwn",
                                 .base = &HLODefaultStateIconMediatorOther::classInfoStatic()});
    return info;
}

// The state is read anew at each displayMark, so the same mark can change from help to reward.
bool HLODefaultStateIconMediatorOwn::showsReward() const {
    return object() && HLOManager::stateOf(*object()) == HLOState::REWARD_ACTIVE_VALUE;
}

std::shared_ptr<RewardActiveMarkAnimation> HLODefaultStateIconMediatorOther::mark() const {
    return markShown() ? mark_ : nullptr;
}

// Having a mark isn't enough: after a removal without release, mark_ is kept while the holder has
// no parent, and that counts as not shown.
bool HLODefaultStateIconMediatorOther::markShown() const {
    return holder_ && holder_->parentRaw() != nullptr && mark_;
}

// Can be called repeatedly: it reuses the holder and mark, refreshes kind and ring, and positions
// them again. Without a room view or item view it returns before touching a mark already on
// display.
void HLODefaultStateIconMediatorOther::displayMark(bool marked) {
    if (!registered()) return;
    auto room = roomView();
    if (!room || !objectView()) return;
    // A fade still running would go on lowering the alpha and, at its end, take away the mark that
    // is being shown again.
    if (fade_) {
        fade_->kill();
        fade_.reset();
    }
    if (!holder_) {
        holder_ = std::make_shared<platform::UIComponent>();
        holder_->setMouseEnabled(false);
    }
    if (!mark_) {
        mark_ = std::make_shared<RewardActiveMarkAnimation>();
        holder_->addChild(mark_);
        // A click on the mark is a click on the item.
        std::weak_ptr<Object> weak = weak_from_this();
        // The handler holds the mediator weakly, because the mediator itself owns the mark and the
        // subscription.
        markClick_ = mark_->addEventListener(Text(platform::MouseEvent::CLICK), [weak](Event& e) {
            auto self = std::static_pointer_cast<HLODefaultStateIconMediatorOther>(weak.lock());
            auto view = self ? self->objectView() : nullptr;
            if (!view) return;
            // The original click stops at the mark, and a clone goes to the item's view in its
            // place.
            e.stopPropagation();
            view->dispatchEvent(e.clone());
        });
    }
    mark_->setKind(showsReward() ? RewardActiveMarkAnimation::Kind::Reward : RewardActiveMarkAnimation::Kind::Help);
    mark_->setMarked(marked);
    // An earlier fade, finished or killed, can have left the holder partly or fully transparent.
    holder_->setAlpha(1);
    // After a change of room the holder must leave the old view first; while it still has a
    // parent, the next step wouldn't add it to the new one.
    if (shownIn_ && shownIn_ != room) takeAway();
    if (!holder_->parentRaw()) {
        room->addBubble(holder_);
        shownIn_ = room;
    }
    place();
}

// Works in the room view's coordinates. For an item at x 100 with width 60 the middle is 130, so
// the holder's left edge lies half the mark's width before 130, and its bottom edge meets the
// item's top. The position is computed once per display and doesn't follow the item by itself.
void HLODefaultStateIconMediatorOther::place() {
    auto room = std::dynamic_pointer_cast<platform::DisplayObject>(shownIn_);
    auto view = objectView();
    if (!room || !view || !holder_) return;
    const auto bounds = view->getBounds(room.get());
    holder_->move(bounds.x + bounds.width / 2 - RewardActiveMarkAnimation::WIDTH / 2,
                  bounds.y - RewardActiveMarkAnimation::HEIGHT);
}

void HLODefaultStateIconMediatorOther::removeMark(bool fade, bool release) {
    if (fade_) {
        fade_->kill();
        fade_.reset();
    }
    // There is nothing to fade when no mark is on display, so the removal finishes at once and
    // still honours release.
    if (!fade || !markShown()) {
        takeAway();
        if (release) dropMark();
        return;
    }
    std::weak_ptr<Object> weak = weak_from_this();
    platform::TweenOptions options;
    options.onComplete = [weak, release] {
        // The mediator may be gone by the time the fade ends, so the callback checks for it before
        // touching any member.
        auto self = std::static_pointer_cast<HLODefaultStateIconMediatorOther>(weak.lock());
        if (!self) return;
        self->fade_.reset();
        self->takeAway();
        if (release) self->dropMark();
    };
    fade_ = platform::Tweens::of(platform::Runtime::current())
                .to(holder_, FADE_SECONDS, {{.name = Text("alpha"), .to = 0}}, std::move(options));
}

// The click subscription goes before the mark it belongs to. The holder stays, ready for the next
// mark.
void HLODefaultStateIconMediatorOther::dropMark() {
    markClick_.reset();
    if (holder_ && mark_) holder_->removeChild(mark_);
    mark_.reset();
}

// Removes the holder from the view it was added to, remembered in shownIn_, since roomView() could
// by now name another room or none.
void HLODefaultStateIconMediatorOther::takeAway() {
    if (holder_ && holder_->parentRaw() && shownIn_) shownIn_->removeBubble(holder_);
    shownIn_.reset();
}

// The fade is killed first so that its completion doesn't work on parts being dismantled. The
// holder must outlast takeAway and dropMark, which both use it.
void HLODefaultStateIconMediatorOther::dispose() {
    if (fade_) {
        fade_->kill();
        fade_.reset();
    }
    takeAway();
    dropMark();
    holder_.reset();
    HLORewardClickMediator::dispose();
}

}  // namespace kalvo
