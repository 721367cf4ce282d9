/*
 * Turns reward messages into pictures that jump out of a room item, and hangs a mark over an item
 * that calls for the user. A message that got a picture is held in pending_ until its container
 * has left the reward collection, and only then goes to the RPC manager. The pointer rolling over
 * a reward, the reward timeout and disposal start that hand-over; the first two put it off with a
 * zero-delay timer. The mark sits in a holder in the room view's bubble layer. Showing, removing
 * and disposing share one fade tween, which they kill before they change anything else.
 */
#include "module/world2/hlo/controller/HLODefaultStateIconMediators.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/AbstractMessage.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "uikit/view/images/HomeValueArt.h"
#include "uikit/view/images/RewardArt.h"
#include "uikit/view/toolbar/IToolBar.h"

namespace kalvo {

namespace {

constexpr std::string_view kFame = "com.kalvo.service.room.message.FamePointsChangedMessage";
constexpr std::string_view kEnergy = "com.kalvo.service.room.message.EnergyChangedMessage";
constexpr std::string_view kCoins = "com.kalvo.service.room.message.TransientBalanceChanged";
constexpr std::string_view kDimes = "com.kalvo.service.room.message.DimesBalanceChangedMessage";
constexpr std::string_view kHomeValue = "com.kalvo.service.room.message.HomeValueChangedMessage";
constexpr std::string_view kItem = "com.kalvo.service.room.message.FunctionalItemIncrementedMessage";
constexpr std::string_view kSocial = "com.kalvo.service.room.message.SocialPointsChangedMessage";
constexpr std::string_view kNotification = "com.kalvo.service.notification.UserNotificationMessage";

// A reward's picture, and the member of its message's body that holds its amount.
struct RewardLook {
    std::string_view type;
    // Empty when the message has no amount to read; the reward is then shown with amount 0.
    std::string_view amount;
    // A maker rather than a finished picture, so that each reward gets a display object of its
    // own.
    DisplayObjectPtr (*icon)();
};

template <class T>
DisplayObjectPtr picture() {
    return std::make_shared<T>();
}

// A type without a row here is declined by receiveLocalUserMessage and stays with the caller, so a
// new kind of reward needs a row.
const RewardLook kLooks[] = {
    {kFame, "famePointCounterValue", picture<RewardIconFamePoints>},
    {kEnergy, "delta", picture<RewardIconEnergy>},
    {kCoins, "balance", picture<RewardIconCoins>},
    {kDimes, "delta", picture<RewardIconDimes>},
    {kHomeValue, "delta", picture<RewardIconHomeValue>},
    {kItem, "delta", picture<RewardIconFunctionalItem>},
    {kSocial, "socialPointCounterValue", picture<RewardIconSocialPoints>},
    {kNotification, {}, picture<RewardIconNotification>},
};

// Rounds down and clamps to the unsigned range: 2.9 gives 2, -3 gives 0 and 5000000000 gives
// 4294967295. NaN and infinity give 0. The clamp has to come before the cast, because casting a
// double outside the range is undefined.
uint32_t amountOf(const Value& v) {
    if (!v.isNumber()) return 0;
    const double n = std::floor(v.asNumber());
    return n > 0 && std::isfinite(n) ? static_cast<uint32_t>(std::min(n, 4294967295.0)) : 0;
}

Text textOf(const Value& v) {
    return v.isText() ? v.asText() : Text("");
}

}  // namespace

// --- the reward mediator

HLORewardClickMediator::HLORewardClickMediator(std::weak_ptr<HLOManager> manager,
                                               std::shared_ptr<World2PersistableObject> object)
    : BaseRewardClickMediator(object, object ? HLOManager::skuOf(*object) : Text()), manager_(std::move(manager)) {}

HLORewardClickMediator::~HLORewardClickMediator() = default;

// Null when the base holds no object or one of another kind, so callers check it before use.
std::shared_ptr<World2PersistableObject> HLORewardClickMediator::item() const {
    return std::dynamic_pointer_cast<World2PersistableObject>(object());
}

bool HLORewardClickMediator::hasObject(const std::shared_ptr<World2PersistableObject>& object) const {
    return BaseRewardClickMediator::hasObject(object.get());
}

bool HLORewardClickMediator::receiveLocalUserMessage(const Text& type,
                                                     const std::shared_ptr<platform::AbstractMessage>& message) {
    // Nothing is changed before this check, so a declined message leaves no trace here. The room
    // view is dereferenced further down on the strength of it.
    if (!message || !registered() || !roomView() || !objectView()) return false;
    const auto* look =
        std::find_if(std::begin(kLooks), std::end(kLooks), [&](const RewardLook& l) { return l.type == type.view(); });
    if (look == std::end(kLooks)) return false;
    auto body = message->body.asObject();
    const uint32_t amount = body && !look->amount.empty() ? amountOf(body->get(look->amount)) : 0;
    // The reward text of an item names the item's sku, that of a notification the notified sku.
    Text sku = item() ? HLOManager::skuOf(*item()) : Text("");
    // A body without a text sku gives an empty text here; the item's own sku is not used as a
    // fallback.
    if (type.view() == kItem && body) sku = textOf(body->get("sku"));
    std::optional<platform::Rectangle> target;
    if (type.view() == kHomeValue) {
        auto gui = Contexts::available(GUI_MANAGER);
        auto toolbar = gui ? gui->as<IGuiManager>().getToolbar() : nullptr;
        if (toolbar) {
            // The space of the screen around the room: three levels above its view.
            const DisplayObject* space = roomView().get();
            // Stops early at the topmost ancestor, so space is never null: a view with only two
            // ancestors ends at the second.
            for (int level = 0; level < 3 && space->parentRaw(); ++level) space = space->parentRaw();
            target = toolbar->getStageViewBounds(*space);
        }
    }
    // pending_ grows only in addRewardContainer, so a longer list after displayReward means that a
    // container now carries this message. If none was added, the result is false and the caller
    // still has to deliver the message.
    const std::size_t before = pending_.size();
    // addRewardContainer takes no message, so it reads the current one from this member. It is
    // reset after the call so that a container added at another time is not tied to an old
    // message.
    shown_ = message;
    displayReward(type.view(), look->icon(), target, generateRandomRewardInfo(type.view(), amount, sku.view()));
    shown_.reset();
    return pending_.size() > before;
}

void HLORewardClickMediator::addRewardContainer(const RewardContainerPtr& container) {
    // The reference is valid only until pending_ grows again, so the entry is filled before the
    // base class is called.
    Pending& pending = pending_.emplace_back();
    pending.container = container;
    pending.message = shown_;
    // The pointer collects it: its message goes on once the collection has taken it.
    pending.touched = container->addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                                                  weakly(&HLORewardClickMediator::deliverCollectedLater));
    BaseRewardClickMediator::addRewardContainer(container);
}

bool HLORewardClickMediator::canRemoveOnRewardTimeOut() const {
    // The timeout collects every reward, whether or not the mediator goes.
    deliverCollectedLater();
    return BaseRewardClickMediator::canRemoveOnRewardTimeOut();
}

// The zero delay lets the current event finish first, so that the base class can take the
// container out of the collection before deliverCollected compares the lists. later_ is mutable
// because the const timeout check comes through here too.
void HLORewardClickMediator::deliverCollectedLater() const {
    later_ = loop().setTimeout(0, weakly(&HLORewardClickMediator::deliverCollected, false));
}

// Splits pending_ first and sends afterwards, so the list is already up to date if a receiver
// calls back into this mediator. With rewards A, B and C pending and only B still in the
// collection, the messages of A and C go out and B stays.
void HLORewardClickMediator::deliverCollected(bool all) {
    const auto waiting = rewardCollection();
    std::vector<std::shared_ptr<platform::AbstractMessage>> collected;
    std::erase_if(pending_, [&](Pending& p) {
        const bool gone = all || std::find(waiting.begin(), waiting.end(), p.container) == waiting.end();
        if (gone && p.message) collected.push_back(p.message);
        return gone;
    });
    auto rpc = collected.empty() ? nullptr : Contexts::available(contexts::RPCManager);
    for (const auto& message : collected)
        if (rpc) rpc->as<IMessagingManager>().receiveLocalUserMessage(message);
}

void HLORewardClickMediator::dispose() {
    // Drops the delayed hand-over; the call with true below sends whatever is left, without
    // looking at the collection.
    later_.reset();
    // Disposal collects what still waits; its messages go on now.
    BaseRewardClickMediator::dispose();
    deliverCollected(true);
}

// --- the marks

HLODefaultStateIconMediatorOther::HLODefaultStateIconMediatorOther(std::weak_ptr<HLOManager> manager,
                                                                   std::shared_ptr<World2PersistableObject> object)
    : HLORewardClickMediator(std::move(manager), object),
      name_(std::string(HLOManager::DEFAULT_STATE_ICON) + (object ? HLOManager::createObjectKey(*object).str() : "")) {}

HLODefaultStateIconMediatorOther::~HLODefaultStateIconMediatorOther() = default;

bool HLODefaultStateIconMediatorOwn::showsReward() const {
    return item() && HLOManager::stateOf(*item()) == HLOState::REWARD_ACTIVE_VALUE;
}

bool HLODefaultStateIconMediatorOther::canRemoveOnRewardTimeOut() const {
    // The base is asked first and in every case, because its call also schedules the delivery of
    // collected messages. Moved behind the && it could be skipped, and those messages would stay
    // pending.
    const bool removable = HLORewardClickMediator::canRemoveOnRewardTimeOut();
    auto object = item();
    auto container = object ? object->parent() : nullptr;
    auto room = container ? container->parent() : nullptr;
    return removable && !(room && HLOManager::hasDefaultStateIcon(*object, room->userIsOwner()));
}
std::shared_ptr<RewardActiveMarkAnimation> HLODefaultStateIconMediatorOther::mark() const {
    return markShown() ? mark_ : nullptr;
}

bool HLODefaultStateIconMediatorOther::markShown() const {
    // Being attached to a parent decides, not the alpha, so a fading mark counts as shown until
    // faded detaches it.
    return holder_ && holder_->parentRaw() != nullptr && mark_;
}

// Can be called again at any time: holder and mark are reused, the kind and ring are set anew and
// the position is worked out afresh.
void HLODefaultStateIconMediatorOther::displayMark(bool marked) {
    if (!registered()) return;
    auto room = roomView();
    if (!room || !objectView()) return;
    // A fade left running would go on lowering the alpha and, at its end, take away the mark that
    // is being shown here.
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
        markClick_ = mark_->addEventListener(Text(platform::MouseEvent::CLICK),
                                             weakly(&HLODefaultStateIconMediatorOther::markClicked));
    }
    mark_->setKind(showsReward() ? RewardActiveMarkAnimation::Kind::Reward : RewardActiveMarkAnimation::Kind::Help);
    mark_->setMarked(marked);
    // A fade that was cut short may have left the holder half transparent.
    holder_->setAlpha(1);
    // After a change of room view the holder must leave the old one first; the parent check below
    // then adds it to the new one.
    if (shownIn_ && shownIn_ != room) takeAway();
    if (!holder_->parentRaw()) {
        room->addBubble(holder_);
        shownIn_ = room;
    }
    place();
}

void HLODefaultStateIconMediatorOther::markClicked(Event& e) {
    auto view = objectView();
    if (!view) return;
    // The original event ends at the mark and a clone is dispatched on the item's view, so
    // handlers above the mark do not see the same click twice.
    e.stopPropagation();
    view->dispatchEvent(e.clone());
}

void HLODefaultStateIconMediatorOther::place() {
    auto room = std::dynamic_pointer_cast<platform::DisplayObject>(shownIn_);
    auto view = objectView();
    if (!room || !view || !holder_) return;
    // Bounds are taken in the room's coordinates, where the holder lives. For an item at x 100, y
    // 200 and 60 wide, a mark 40 wide and 50 high would go to x 110, y 150. Only displayMark calls
    // this, so the mark does not follow an item that moves.
    const auto bounds = view->getBounds(room.get());
    holder_->move(bounds.x + bounds.width / 2 - RewardActiveMarkAnimation::WIDTH / 2,
                  bounds.y - RewardActiveMarkAnimation::HEIGHT);
}

void HLODefaultStateIconMediatorOther::removeMark(bool fade, bool release) {
    if (fade_) {
        fade_->kill();
        fade_.reset();
    }
    // A mark that is not on show has nothing to fade, so it takes the immediate path even when a
    // fade was asked for.
    if (!fade || !markShown()) {
        takeAway();
        if (release) dropMark();
        return;
    }
    platform::TweenOptions options;
    options.onComplete = weakly(&HLODefaultStateIconMediatorOther::faded, release);
    fade_ =
        platform::Tweens::current().to(holder_, FADE_SECONDS, {{.name = Text("alpha"), .to = 0}}, std::move(options));
}

void HLODefaultStateIconMediatorOther::faded(bool release) {
    fade_.reset();
    takeAway();
    if (release) dropMark();
}

// Keeps the holder, so the next displayMark only has to make a new mark and its click listener.
void HLODefaultStateIconMediatorOther::dropMark() {
    markClick_.reset();
    if (holder_ && mark_) holder_->removeChild(mark_);
    mark_.reset();
}

void HLODefaultStateIconMediatorOther::takeAway() {
    // Uses the room view that the holder was added to, not the current one, which may have changed
    // since.
    if (holder_ && holder_->parentRaw() && shownIn_) shownIn_->removeBubble(holder_);
    shownIn_.reset();
}

void HLODefaultStateIconMediatorOther::dispose() {
    if (fade_) {
        fade_->kill();
        fade_.reset();
    }
    // Has to come before the holder is let go, since takeAway needs it to remove the bubble from
    // the room.
    takeAway();
    dropMark();
    holder_.reset();
    HLORewardClickMediator::dispose();
}

}  // namespace kalvo
