/*
 * Keeps an avatar's clip in step with its model and runs the strategy of its current action.
 * `setContainer` makes the clip, subscribes to the model's events and applies each state once;
 * from then on the events drive the same handlers. `actionChange` replaces one strategy with the
 * next and sets the lock that tells the model whether the action holds its queue.
 */
#include "module/world2/avatar/controller/BaseAvatarMediator.h"

#include "domain/room/AvatarInterfaces.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/avatar/actions/AvatarActionStrategies.h"
#include "module/world2/avatar/view/AvatarMovementManager.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Error.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

std::shared_ptr<AbstractAvatarOrPetAction> BaseAvatarMediator::createStrategy(
    const std::shared_ptr<IAvatarAction>& action, const std::shared_ptr<WorldBaseAvatar>& avatar,
    const std::shared_ptr<AvatarMovementManager>& movementManager, const std::shared_ptr<BaseAvatarMC>& avatarMC,
    bool isOwnAvatar) {
    return AvatarActionStrategies::create(action, avatar, movementManager, avatarMC, isOwnAvatar);
}

void BaseAvatarMediator::setAvatarMC(std::shared_ptr<BaseAvatarMC> clip) {
    avatarMC_ = std::move(clip);
    viewComponent_ = avatarMC_ ? Value(std::static_pointer_cast<Object>(avatarMC_)) : Value();
}

// The movement manager and the clip must be there before the handlers run, because `actionChange`
// passes both to the strategy. Each handler is called once by hand after its subscription, since
// state set earlier sends no event. The clip enters the layer last, when its position and
// visibility have been applied.
void BaseAvatarMediator::setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) {
    if (!avatar_) return;
    findMovementManager();
    createMC();
    // Until its animation is measured the avatar sorts by a narrow front line at its feet.
    if (!avatar_->frontier()) {
        auto frontier = std::make_shared<ArrayCollection>();
        // Gives the two points (-10, 5) and (10, 5); a frontier the avatar already has is kept.
        for (const double x : {-kUnmeasuredFrontHalfWidth, kUnmeasuredFrontHalfWidth}) {
            auto p = std::make_shared<P2D>();
            p->setX(x);
            p->setY(5);
            frontier->addItem(Value(std::static_pointer_cast<Object>(p)));
        }
        avatar_->setFrontier(std::move(frontier));
    }

    // The handlers are virtual, and a call through a member pointer still reaches a subclass's
    // override.
    auto guarded = [this](void (BaseAvatarMediator::*handler)(Event*)) {
        return weakly(&BaseAvatarMediator::relayEvent, handler);
    };
    onDisplayData_ =
        avatar_->addEventListener(Text("actionDisplayDataChanged"), weakly(&BaseAvatarMediator::applyDisplayData));
    applyDisplayData();
    onActionChange_ = avatar_->addEventListener(Text("actionChange"), guarded(&BaseAvatarMediator::actionChange));
    actionChange();
    onScreenPosition_ =
        avatar_->addEventListener(Text("screenPositionChanged"), guarded(&BaseAvatarMediator::screenPositionChanged));
    screenPositionChanged();
    onHidden_ = avatar_->addEventListener(Text("isHiddenChanged"), weakly(&BaseAvatarMediator::applyVisibility));
    applyVisibility();
    contentLayer_ = layer;
    if (layer && avatarMC_) layer->addChild(avatarMC_);
}

void BaseAvatarMediator::relayEvent(void (BaseAvatarMediator::*handler)(Event*), Event& e) {
    (this->*handler)(&e);
}

// Cheap to repeat: a manager once found is kept, and a failed search leaves null, to be tried
// again later.
void BaseAvatarMediator::findMovementManager() {
    // A room preview has none. A shown room registers its manager once its display is complete,
    // which may come after its first avatars were placed: they find it at their next action.
    if (movementManager_ || !avatar_) return;
    auto room = avatar_->parent();
    auto roomContext = contextOfModel(room.get());
    movementManager_ = roomContext ? std::dynamic_pointer_cast<AvatarMovementManager>(
                                         roomContext->retrieveProxy(Text(AvatarMovementManager::NAME)))
                                   : nullptr;
}

void BaseAvatarMediator::applyDisplayData() {
    if (avatarMC_ && avatar_) avatarMC_->setActionDisplayData(avatar_->actionDisplayData());
}

void BaseAvatarMediator::disposeStrategy() {
    if (!currentActionStrategy_) return;
    // Forgotten before it is disposed, so a strategy that re-enters the queue while ending finds
    // none to end again.
    auto strategy = std::move(currentActionStrategy_);
    currentActionStrategy_.reset();
    strategy->dispose();
}

// The old strategy ends before the new action is read, even when the avatar is gone. A null event
// means a direct call.
void BaseAvatarMediator::actionChange(Event*) {
    disposeStrategy();
    if (!avatar_) return;
    auto action = avatar_->currentAction();
    if (!action) return;
    findMovementManager();
    auto strategy = createStrategy(action, avatar_, movementManager_, avatarMC_, isOwnAvatar_);
    // A type without a strategy must not keep the lock that an earlier walk may have left set.
    if (!strategy) {
        avatar_->setClientDurableActionLock(false);
        return;
    }
    // Stored before it runs, because `execute` can move the queue on and re-enter this method; a
    // walk to the spot where the avatar already stands does so. The nested call then finds this
    // strategy and disposes it, while the local pointer keeps it alive until `execute` returns.
    currentActionStrategy_ = strategy;
    strategy->execute();
    // A strategy that ended inside execute may have run the queue again and been replaced: the
    // lock then comes from the newest strategy, which set it itself.
    if (currentActionStrategy_ != strategy) return;
    // Only strategies marked as durable, such as the walk, hold the queue; for others the lock is
    // released.
    avatar_->setClientDurableActionLock(dynamic_cast<const IAvatarClientDurableAction*>(strategy.get()) != nullptr);
}

// Without a position or a current action the clip stays where it is.
void BaseAvatarMediator::screenPositionChanged(Event*) {
    if (!avatarMC_ || !avatar_) return;
    const auto& at = avatar_->screenPosition();
    if (!at || !avatar_->currentAction()) return;
    avatarMC_->setX(at->x());
    avatarMC_->setY(at->y());
}

// Hides or shows the clip together with the overlay member of the same context. That member is
// looked up on each call, so it may be missing; then only the clip changes.
void BaseAvatarMediator::applyVisibility() {
    if (!avatar_) return;
    const bool visible = !avatar_->isHidden();
    if (avatarMC_) avatarMC_->setVisible(visible);
    auto context = facade();
    auto overlay =
        context ? std::dynamic_pointer_cast<IWorld2OverlayMediator>(context->retrieveMediator(Text("OverlayMediator")))
                : nullptr;
    if (overlay) overlay->setVisible(visible);
}

// Subclasses must override this, since `setContainer` calls it and the base version throws.
void BaseAvatarMediator::createMC() {
    throw Error(kAbstractCreateMC);
}

// The model is marked as disposing while the listeners are still attached. The strategy, clip and
// avatar are left in place here, so a subclass can still use them after calling this.
void BaseAvatarMediator::dispose() {
    if (avatar_) avatar_->setDisposing(true);
    movementManager_.reset();
    onDisplayData_.reset();
    onActionChange_.reset();
    onScreenPosition_.reset();
    onHidden_.reset();
}

}  // namespace kalvo
