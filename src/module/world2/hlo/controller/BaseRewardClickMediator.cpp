/*
 * Carries each reward from display to collection: displayReward builds a container and lists it in
 * rewards_, containerCreated starts its jump, landed lets the pointer touch it, and collect takes
 * it out. The steps are joined by events that hold the container weakly and look it up again with
 * find, so a late event for a collected reward does nothing. initialize has to run before a reward
 * can jump, because containerCreated checks registered(). The ways out of the context meet in
 * removeSelf, and dispose collects what is left.
 */
#include "module/world2/hlo/controller/BaseRewardClickMediator.h"

#include <algorithm>
#include <cmath>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/composites/CompositeInterfaces.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/INotifier.h"
#include "uikit/view/toolbar/IToolBar.h"
#include "uikit/view/toolbar/ToolbarItem.h"

namespace kalvo {

namespace {

constexpr std::string_view kChangeRoom = "changeRoom";

std::shared_ptr<IContextFacade> contextOf(const World2Object* object) {
    // The cast gives null for a null object as well as for one that is no INotifier, so callers
    // need only check the result.
    auto* member = dynamic_cast<const INotifier*>(object);
    return member ? member->facade() : nullptr;
}

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.hlo.BaseRewardClickMediator");
}

platform::Point toRoom(const DisplayObject& from, const platform::Point& p, const DisplayObject& room) {
    // Goes through global coordinates, so the two display objects need not share a parent.
    return room.globalToLocal(from.localToGlobal(p));
}

// The width rewards must keep inside. A room view that no layout sizes has no width of its own:
// then the room's picture tells it.
double roomWidthOf(const World2RoomContainer& room) {
    if (room.width() > 0) return room.width();
    auto background = room.layer(World2RoomContainer::ROOM_BACKGROUND);
    if (!background) return 0;
    const auto b = background->getBounds(&room);
    // This is the picture's right edge in room coordinates: a picture at x 40 and 760 wide gives
    // 800. A result of 0 means the width is unknown, and the caller then sets no right limit.
    return b.width > 0 ? b.x + b.width : 0;
}

}  // namespace

BaseRewardClickMediator::BaseRewardClickMediator(std::shared_ptr<World2Object> object, Text sku)
    : object_(std::move(object)), sku_(std::move(sku)) {
    // A descriptor that is still pending is not waited for here; initialize asks again and does
    // wait.
    fetchDescriptor(false);
}

BaseRewardClickMediator::~BaseRewardClickMediator() = default;

Text BaseRewardClickMediator::getMediatorName() const {
    throw Error(Text("You must sublass and override!"));
}

void BaseRewardClickMediator::fetchDescriptor(bool retry) {
    // Nothing to do without a sku or once the descriptor is held, which makes repeated calls
    // harmless.
    if (sku_.empty() || descriptor_) return;
    auto pool = available(NEEDS_POOL);
    if (!pool) return;
    try {
        descriptor_ = pool->as<IHLONeedsPool>().getHLObjectDescriptor(sku_);
    } catch (ItemPendingError& pending) {
        if (!retry) return;
        // Asked again once it has arrived (or failed); until then no reward counts as random.
        pending.addResponder(
            responder(&BaseRewardClickMediator::refetchDescriptor, &BaseRewardClickMediator::refetchDescriptor));
    }
}

void BaseRewardClickMediator::refetchDescriptor() {
    // Result and fault both lead here. Passing false means a descriptor that is pending yet again
    // is not waited for a second time, and an answer after disposal is ignored.
    if (registered()) fetchDescriptor(false);
}

void BaseRewardClickMediator::withContainer(const std::weak_ptr<RewardContainer>& weakContainer,
                                            void (BaseRewardClickMediator::*then)(const RewardContainerPtr&)) {
    // The locked pointer keeps the container alive through the call, even when the called method
    // drops the reward that held it.
    if (auto container = weakContainer.lock()) (this->*then)(container);
}

void BaseRewardClickMediator::initialize() {
    registered_ = true;
    auto context = facade();
    composites::watchBus(context, kChangeRoom, true);
    // The object's own context is watched for its deletion, apart from the context this mediator
    // is registered in.
    if (auto objectContext = contextOf(object_.get()))
        objectContextDeleted_ = objectContext->addEventListener(Text(KalvoVMEvent::CONTEXT_DELETED),
                                                                weakly(&BaseRewardClickMediator::objectContextDeleted));
    lookUpViews();
    rewards_.clear();
    fetchDescriptor(true);
}

void BaseRewardClickMediator::lookUpViews() {
    // Each view is looked up only while it is missing, so displayReward can call this every time
    // and pick up a view that appeared after initialize.
    if (!objectView_) objectView_ = composites::objectViewOf(contextOf(object_.get()));
    if (!roomView_ && object_)
        roomView_ = std::dynamic_pointer_cast<World2RoomContainer>(composites::roomViewOf(*object_));
}

std::vector<RewardContainerPtr> BaseRewardClickMediator::rewardCollection() const {
    std::vector<RewardContainerPtr> out;
    out.reserve(rewards_.size());
    for (const Reward& r : rewards_) out.push_back(r.container);
    return out;
}

RandomRewardInfo BaseRewardClickMediator::generateRandomRewardInfo(std::string_view messageType, uint32_t amount,
                                                                   std::string_view sku) const {
    // Without a descriptor there are no rewards to judge by, so the info is made with false. The
    // happy-hour service is optional: null is passed on when it is not available.
    if (!descriptor_) return RandomRewardInfo(false);
    auto happyHours = available(HAPPY_HOUR);
    if (!happyHours)
        return kalvo::generateRandomRewardInfo(descriptor_->rewards().get(), nullptr, messageType, amount, sku);
    auto stub = happyHours->as<IHappyHours>();
    return kalvo::generateRandomRewardInfo(descriptor_->rewards().get(), &stub, messageType, amount, sku);
}

void BaseRewardClickMediator::displayReward(std::string_view messageType, DisplayObjectPtr icon,
                                            std::optional<platform::Rectangle> target,
                                            const RandomRewardInfo& randomInfo) {
    lookUpViews();
    if (!roomView_ || !objectView_) {
        logger().warn("a reward of " + std::string(messageType) + " cannot be shown: its object has no view in a room");
        return;
    }
    // Set only after both views are found, so a refused reward leaves the flag as it was.
    isCollecting_ = true;
    // The box takes the icon's place here; landed recognises it by its type and opens it.
    if (randomInfo.isRandom() && icon) icon = RandomRewardBox::create(icon, randomInfo.color());

    RewardContainerPtr container;
    if (messageType == HOME_VALUE_CHANGED) {
        auto homeValue = std::make_shared<HomveValueRewardContainer>();
        auto gui = available(GUI_MANAGER);
        auto toolbar = gui ? gui->as<IGuiManager>().getToolbar() : nullptr;
        // Without a GUI manager or toolbar the container is still shown, just with no toolbar icon
        // set.
        if (toolbar) homeValue->setStageViewToolbarIcon(toolbar->getStageViewToolbarIcon());
        container = homeValue;
    } else {
        container = std::make_shared<RewardContainer>();
    }
    // Untouchable while it jumps; the hand shows once it waits for the pointer.
    container->setMouseEnabled(false);
    container->setMouseChildren(false);
    container->setButtonMode(true);
    container->setUseHandCursor(true);
    container->setTargetDestination(target);
    container->setIcon(icon);

    // The middle of the object view's top edge.
    if (auto parent = objectView_->parent()) {
        // Both top corners are converted, not just one, so a scaled parent still gives the right
        // middle: corners at room x 100 and 180 put the container at 140.
        const auto left = toRoom(*parent, {objectView_->x(), objectView_->y()}, *roomView_);
        const auto right = toRoom(*parent, {objectView_->x() + objectView_->width(), objectView_->y()}, *roomView_);
        container->move((left.x + right.x) / 2, left.y);
    }
    container->setRoomContainer(roomView_);

    // This reference is good only until rewards_ changes, so it is used up before
    // addRewardContainer runs. The listener is stored before the container is added, so a
    // creationComplete raised while adding finds its reward in the list.
    Reward& reward = rewards_.emplace_back();
    reward.container = container;
    reward.created =
        container->addEventListener(Text("creationComplete"), weakly(&BaseRewardClickMediator::withContainer,
                                                                     std::weak_ptr<RewardContainer>(container),
                                                                     &BaseRewardClickMediator::containerCreated));
    addRewardContainer(container);
}

void BaseRewardClickMediator::addRewardContainer(const RewardContainerPtr& container) {
    if (roomView_) roomView_->addBubble(container);
}

void BaseRewardClickMediator::containerCreated(const RewardContainerPtr& container) {
    Reward* reward = find(container.get());
    // Besides the creation event, the per-frame wait below calls this too, so the reward and the
    // views are checked on every entry.
    if (!registered() || !reward || !roomView_ || !objectView_) return;
    reward->created.reset();
    roomView_->removeBubble(container);
    roomView_->addHLOStateIconNoAni(container);

    const DisplayObject& room = *roomView_;
    const auto bounds = objectView_->getBounds(&room);
    const std::weak_ptr<RewardContainer> weakContainer = container;
    // Counts as still loading only when both sizes are missing; a view of width 0 and height 30
    // goes ahead.
    if (bounds.width <= 0 && bounds.height <= 0) {
        // The object's picture is still loading (an item just placed): the reward jumps out of it
        // once it shows, and stays hidden until then.
        container->setVisible(false);
        // Subscribed once; each later frame comes back to this method and leaves here again until
        // the view has a size.
        if (!reward->waiting.active())
            reward->waiting = loop().onFrame(weakly(&BaseRewardClickMediator::withContainer, weakContainer,
                                                    &BaseRewardClickMediator::containerCreated));
        return;
    }
    reward->waiting.reset();
    container->setVisible(true);
    auto* sprite = dynamic_cast<Sprite*>(objectView_.get());
    // A sprite's hit area, when it has one, decides how far down the reward lands; the view's own
    // bounds give the peak and the sideways middle.
    const DisplayObject& hitSource = sprite && sprite->hitArea() ? *sprite->hitArea() : *objectView_;
    const auto hitBounds = hitSource.getBounds(&room);
    const double viewWidth = objectView_->width();

    auto& random = loop().random();
    // At least 20 to the side, plus a share of one and a half view widths: a view 100 wide and a
    // draw of 0.4 give 0.4 * 150 + 20 = 80. The next draw picks the side, so 0.5 or less turns
    // this into -80.
    double sideOffset = std::round(random.next() * 1.5 * viewWidth + 20);
    if (!(random.next() > 0.5)) sideOffset = -sideOffset;

    double startX = bounds.x + viewWidth / 2;
    // Starts from the view's own x, which can differ from the left edge of its bounds when its
    // content does not begin at 0; the bounds serve only a view without a parent.
    if (auto parent = objectView_->parent())
        startX = toRoom(*parent, {objectView_->x(), objectView_->y()}, room).x + viewWidth / 2;
    container->move(startX, bounds.y);

    double landingX = bounds.x + bounds.width / 2 + sideOffset;
    if (landingX < 0) landingX = 0;
    const double iconWidth = container->width();
    const double roomWidth = roomWidthOf(*roomView_);
    // Keeps the whole icon inside the room: with a room 800 wide and an icon of 40, a landing at
    // 790 moves to 760.
    if (roomWidth > 0 && landingX + iconWidth > roomWidth) landingX = roomWidth - iconWidth;
    // Smaller y is higher up. A draw of 0.4 puts the peak 0.4 * 50 + 10 = 30 above the view's top.
    const double peakY = bounds.y - std::round(random.next() * 50 + 10);
    const double landingY = hitBounds.y + hitBounds.height;

    // Rise and fall run one after the other beside the sideways move: 0.2 + 0.8 seconds equal its
    // 1 second, so both end together. Changing one duration means adjusting the others.
    auto clip = TweenClip::parallel({
        TweenClip::sequence({TweenClip::tween(container, RISE_SECONDS, {{"y", peakY}}),
                             TweenClip::tween(container, FALL_SECONDS, {{"y", landingY}}, Easing::bounceOut)}),
        TweenClip::tween(container, SIDEWAYS_SECONDS, {{"x", landingX}}, Easing::sineIn),
    });
    reward->jump = TweenTimeline::play(
        Tweens::current(), std::move(clip),
        weakly(&BaseRewardClickMediator::withContainer, weakContainer, &BaseRewardClickMediator::landed));

    // Started with the jump and not in displayReward, so time spent waiting for the object's
    // picture does not count.
    timers_.add(loop().setTimeout(COLLECTION_TIMEOUT_MS, weakly(&BaseRewardClickMediator::collectionTimeout)));
}

void BaseRewardClickMediator::landed(const RewardContainerPtr& container) {
    Reward* reward = find(container.get());
    if (!reward) return;
    // The jump is over, so its timeline is let go and takeOut has nothing left to kill. The
    // container reacts to the pointer only from here on.
    reward->jump.reset();
    container->setMouseEnabled(true);
    reward->touched =
        container->addEventListener(Text(MouseEvent::ROLL_OVER), weakly(&BaseRewardClickMediator::withContainer,
                                                                        std::weak_ptr<RewardContainer>(container),
                                                                        &BaseRewardClickMediator::collect));
    if (auto box = std::dynamic_pointer_cast<RandomRewardBox>(container->icon())) box->open();
}

BaseRewardClickMediator::Reward* BaseRewardClickMediator::find(const RewardContainer* container) {
    auto it = std::find_if(rewards_.begin(), rewards_.end(),
                           [container](const Reward& r) { return r.container.get() == container; });
    // Points into rewards_, so the result must not be used after a reward has been added or
    // erased.
    return it == rewards_.end() ? nullptr : &*it;
}

// Leaves the entry in rewards_; the callers drop it. The jump is killed before the container
// leaves the room, so it no longer moves it.
void BaseRewardClickMediator::takeOut(Reward& reward) {
    reward.created.reset();
    reward.touched.reset();
    reward.waiting.reset();
    if (reward.jump) reward.jump->kill();
    reward.jump.reset();
    if (roomView_) {
        // Removed from both layers, because the reward sits in the bubble layer before its
        // creation and in the state-icon layer after it.
        roomView_->removeBubble(reward.container);
        roomView_->removeHLOStateIconNoAni(reward.container);
    }
    // A home value given straight to the room view leaves it as well.
    if (roomView_ && reward.container->parentRaw() == roomView_.get()) roomView_->removeChild(reward.container.get());
}

void BaseRewardClickMediator::collect(const RewardContainerPtr& container) {
    Reward* reward = find(container.get());
    if (!reward) return;
    takeOut(*reward);
    // A copy, because the erase below shifts and destroys entries: `reward` is not valid after it,
    // while the container is still needed for its animation.
    const RewardContainerPtr held = reward->container;
    std::erase_if(rewards_, [&](const Reward& r) { return r.container == held; });
    held->playRewardCollectedAnimation();
    // Others still wait, so the mediator stays; the last one collected ends it.
    if (!rewards_.empty()) return;
    isCollecting_ = false;
    if (registered()) removeSelf();
}

void BaseRewardClickMediator::collectAll() {
    // The list is emptied before any animation starts, so code called from the loop finds no
    // rewards in rewards_ and cannot disturb the iteration.
    auto rewards = std::move(rewards_);
    rewards_.clear();
    for (Reward& reward : rewards) {
        takeOut(reward);
        reward.container->playRewardCollectedAnimation();
    }
    isCollecting_ = false;
}

void BaseRewardClickMediator::collectionTimeout() {
    // A subclass that answers false keeps its mediator in the context, and just the rewards are
    // collected.
    if (canRemoveOnRewardTimeOut()) {
        removeSelf();
        return;
    }
    collectAll();
}

bool BaseRewardClickMediator::canRemoveOnRewardTimeOut() const {
    return registered();
}

void BaseRewardClickMediator::removeSelf() {
    auto context = facade();
    // Makes a second call harmless, since dispose clears registered_. It also comes before
    // getMediatorName, which throws in the base.
    if (!context || !registered_) return;
    const Text name = getMediatorName();
    // Only this very member: a later one of the same name is not ours to remove.
    if (context->retrieveMediator(name).get() != this) return;
    context->removeMediator(name);
}

void BaseRewardClickMediator::changeRoom(Text, Text) {
    removeSelf();
}

void BaseRewardClickMediator::objectContextDeleted(Event& e) {
    removeSelf();
    e.preventDefault();
}

void BaseRewardClickMediator::dispose() {
    // The order matters: timers stop first so that none fires into a half-cleared mediator, and
    // collectAll runs while roomView_ is still set, because takeOut needs it to remove the
    // containers. collectAll does not call removeSelf, so disposal is not entered again from it.
    // object_ and sku_ are kept, which lets a later initialize look up the rest.
    timers_.clear();
    objectContextDeleted_.reset();
    composites::watchBus(facade(), kChangeRoom, false);
    collectAll();
    registered_ = false;
    roomView_.reset();
    objectView_.reset();
    descriptor_.reset();
}

}  // namespace kalvo
