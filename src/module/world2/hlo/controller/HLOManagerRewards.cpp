// The functional item manager's default state icons and reward collection.
#include <algorithm>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/hlo/controller/HLODefaultStateIconMediators.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "platform/log/Log.h"
#include "platform/remoting/AbstractMessage.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IProxy.h"

namespace kalvo {

namespace {

using ObjectPtr = HLOManager::ObjectPtr;

// Reply header whose value is the array of messages sent along with it; processRewardMessage takes
// the reward messages out of that array.
constexpr std::string_view kPiggyback = "KalvoPiggy";
constexpr std::string_view kType = "KalvoType";

// Climbs from the object to its container and on to the room. Null if either link is missing, so
// callers treat an object outside a room as having nothing to show.
std::shared_ptr<World2Room> roomOf(const World2PersistableObject& object) {
    auto container = object.parent();
    return container ? container->parent() : nullptr;
}

// True only for an object that is also a proxy and currently has a facade. The const_cast is there
// because the object arrives const, while facade() is called on a non-const IProxy.
bool hasContext(const World2PersistableObject& object) {
    auto* model = dynamic_cast<const IProxy*>(&object);
    return model && const_cast<IProxy*>(model)->facade() != nullptr;
}

// A header that is missing or not text reads as "", which matches no entry of
// rewardMessageTypes(), so such a message stays in the reply.
Text typeOf(const platform::AbstractMessage& message) {
    const Value type = message.header(kType);
    return type.isText() ? type.asText() : Text("");
}

// The user channel's handlers, as if the message had been pushed.
void deliver(const std::shared_ptr<platform::AbstractMessage>& message) {
    if (auto rpc = Contexts::available(contexts::RPCManager))
        rpc->as<IMessagingManager>().receiveLocalUserMessage(message);
}

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.world2.HLOManager");
}

}  // namespace

// Exact type names that acceptRewardResult lets processRewardMessage pull out of a reply; a type
// not listed here stays for the general delivery. The vector is static because callers receive a
// reference to it.
const std::vector<std::string_view>& HLOManager::rewardMessageTypes() {
    static const std::vector<std::string_view> types = {
        "com.kalvo.service.room.message.FamePointsChangedMessage",
        "com.kalvo.service.room.message.EnergyChangedMessage",
        "com.kalvo.service.room.message.TransientBalanceChanged",
        "com.kalvo.service.room.message.DimesBalanceChangedMessage",
        "com.kalvo.service.room.message.HomeValueChangedMessage",
        "com.kalvo.service.room.message.FunctionalItemIncrementedMessage",
        "com.kalvo.service.room.message.SocialPointsChangedMessage",
        "com.kalvo.service.notification.UserNotificationMessage",
    };
    return types;
}

// Decides from the object's state alone whether an icon belongs on it. Help shows to everyone.
// Disabled shows only when a status exists and its help delta is above NO_HELP_DELTA. An active
// reward shows only to the room's owner, so a visitor gets false for the same object.
bool HLOManager::hasDefaultStateIcon(const World2PersistableObject& object, bool owner) {
    const auto& transients = object.transients();
    const Value* found = transients ? transients->members().find("status") : nullptr;
    auto status = found ? found->as<HLObjectStatus>() : nullptr;
    const Text state = stateOf(object);
    if (state == HLOState::HELP_VALUE) return true;
    if (state == HLOState::DISABLED_VALUE) return status && status->helpDelta() > HLObjectStatus::NO_HELP_DELTA;
    return owner && state == HLOState::REWARD_ACTIVE_VALUE;
}

// Looks the mediator up by DEFAULT_STATE_ICON plus the object key. Two instances with the same key
// therefore share one name, which is why displayDefaultStateIcon also checks hasObject. The cast
// finds the owner's mediator too, since that type converts to the visitor's.
std::shared_ptr<HLODefaultStateIconMediatorOther> HLOManager::defaultStateIconOf(const ObjectPtr& object) const {
    auto context = own();
    if (!object || !context) return nullptr;
    return std::dynamic_pointer_cast<HLODefaultStateIconMediatorOther>(
        context->retrieveMediator(Text(std::string(DEFAULT_STATE_ICON) + createObjectKey(*object).str())));
}

// The map is keyed by raw address and holds weak pointers. Comparing the locked pointer as well
// keeps a new object, created at the address of a destroyed one, from passing as the one that is
// collecting.
bool HLOManager::isAcceptingReward(const ObjectPtr& object) const {
    auto it = object ? rewardAcceptingObjects_.find(object.get()) : rewardAcceptingObjects_.end();
    return it != rewardAcceptingObjects_.end() && it->second.lock() == object;
}

// Brings the icon in line with the object's present state: it creates, marks, unmarks or removes
// the mediator. It may be called repeatedly, as an existing mediator for the same instance is
// reused.
void HLOManager::displayDefaultStateIcon(ObjectPtr object, bool mark) {
    if (!object) return;
    auto room = roomOf(*object);
    auto context = own();
    if (!room || !context) return;
    auto mediator = defaultStateIconOf(object);
    if (mediator && !mediator->hasObject(object)) {
        // It served an earlier instance of the same item.
        context->removeMediator(mediator->getMediatorName());
        // Cleared so that the code below registers a fresh mediator for this instance, or returns
        // if the state calls for no icon.
        mediator.reset();
    }
    const bool owner = room->userIsOwner();
    if (!hasDefaultStateIcon(*object, owner)) {
        if (!mediator) return;
        // One that collects stays until its rewards are gone, without its mark.
        if (mediator->isCollecting())
            mediator->removeMark(false);
        else
            context->removeMediator(mediator->getMediatorName());
        return;
    }
    if (!mediator) {
        // The kind is chosen once, at creation; later calls only display the mark on whichever
        // mediator is registered.
        mediator = owner ? std::make_shared<HLODefaultStateIconMediatorOwn>(weakSelf<HLOManager>(), object)
                         : std::make_shared<HLODefaultStateIconMediatorOther>(weakSelf<HLOManager>(), object);
        context->registerMediator(mediator);
    }
    mediator->displayMark(mark);
}

void HLOManager::clickRewardActive(ObjectPtr object) {
    // While an action on this object is pending, a further click does nothing, so the reward is
    // not requested twice.
    if (!object || isObjectPending(object)) return;
    auto mediator = defaultStateIconOf(object);
    if (!mediator) return;
    if (!roomOf(*object)) {
        logger().error("HLO trying to accept reward, but not in any room:" + createObjectKey(*object).str());
        return;
    }
    // Set before the request goes out: from here on a state change only takes the mark away and
    // leaves the mediator registered to receive the rewards.
    mediator->setIsCollecting(true);
    rewardAcceptingObjects_[object.get()] = object;
    doAction(object, Text(ACCEPT_REWARD), nullptr,
             responder(&HLOManager::acceptRewardResult, &HLOManager::acceptRewardFault, WeakObject(object)));
}

// Hands the rewards in the reply to the icon's mediator. If it takes at least one, the mediator
// stays in its collecting state and endRewardCollection finishes the job; otherwise collecting
// ends here.
void HLOManager::acceptRewardResult(const WeakObject& weakObject, const Value& result) {
    auto object = weakObject.lock();
    if (!object) return;
    auto mediator = defaultStateIconOf(object);
    // Without it the rewards stay in the reply for the general delivery.
    if (!mediator) return;
    mediator->removeMark();
    auto event = result.as<platform::ResultEvent>();
    if (processRewardMessage(mediator, event ? event->message : nullptr, object, rewardMessageTypes())) return;
    // Must come before dropIdleDefaultStateIcon, which leaves a collecting mediator alone.
    mediator->setIsCollecting(false);
    // The state may have moved on before the reply came.
    dropIdleDefaultStateIcon(object);
}

void HLOManager::acceptRewardFault(const WeakObject& weakObject) {
    auto object = weakObject.lock();
    if (!object) return;
    rewardAcceptingObjects_.erase(object.get());
    auto mediator = defaultStateIconOf(object);
    if (!mediator) return;
    mediator->removeMark();
    // Cleared first, so that displayDefaultStateIcon can remove the mediator outright if the state
    // no longer has an icon.
    mediator->setIsCollecting(false);
    // The reward still waits: its mark comes back, so it can be collected again.
    displayDefaultStateIcon(object);
}

// Splits the reply's list by type, then offers each extracted message to the mediator. With fame,
// other and energy messages, fame and energy are moved and the other one stays. Returns true if
// the mediator accepted at least one; false also covers a reply without a list.
bool HLOManager::processRewardMessage(const std::shared_ptr<HLORewardClickMediator>& mediator,
                                      const std::shared_ptr<platform::AbstractMessage>& message,
                                      const ObjectPtr& object, const std::vector<std::string_view>& types) {
    if (!message || !message->hasHeader(kPiggyback)) return false;
    auto list = message->header(kPiggyback).as<Array>();
    if (!list) return false;
    // Moved out of the reply, so the general delivery after this responder does not see them.
    std::vector<std::shared_ptr<platform::AbstractMessage>> moved;
    ValueList kept;
    for (const Value& item : list->items()) {
        auto piggybacked = item.as<platform::AbstractMessage>();
        const Text type = piggybacked ? typeOf(*piggybacked) : Text("");
        if (piggybacked && std::find(types.begin(), types.end(), type.view()) != types.end())
            moved.push_back(piggybacked);
        else
            kept.push_back(item);
    }
    // The reply's own list is replaced before anything is handed out, so a handler run below
    // already sees it without the rewards.
    list->items() = std::move(kept);
    bool took = false;
    for (const auto& reward : moved) {
        if (mediator && object && hasContext(*object) && mediator->receiveLocalUserMessage(typeOf(*reward), reward)) {
            took = true;
            continue;
        }
        // Declined or without a mediator: its handlers get it now, so nothing is lost.
        deliver(reward);
    }
    return took;
}

// Closes a collection begun by clickRewardActive. Returns false if this very instance was not
// collecting, true otherwise, even when its mediator is already gone.
bool HLOManager::endRewardCollection(const ObjectPtr& object) {
    if (!isAcceptingReward(object)) {
        // Also clears an entry left under this address by an object that no longer exists.
        rewardAcceptingObjects_.erase(object.get());
        return false;
    }
    rewardAcceptingObjects_.erase(object.get());
    auto mediator = defaultStateIconOf(object);
    if (!mediator) return true;
    mediator->removeMark(false, true);
    auto room = roomOf(*object);
    // The item's state display may have shown the mark of the new state already.
    if (room && hasDefaultStateIcon(*object, room->userIsOwner()))
        mediator->displayMark();
    else
        dropIdleDefaultStateIcon(object);
    return true;
}

// Removes the mediator only if it is not collecting and the state calls for no icon. An object
// that has left its room counts as having none.
void HLOManager::dropIdleDefaultStateIcon(const ObjectPtr& object) {
    auto mediator = defaultStateIconOf(object);
    auto room = object ? roomOf(*object) : nullptr;
    if (!mediator || mediator->isCollecting()) return;
    if (room && hasDefaultStateIcon(*object, room->userIsOwner())) return;
    if (auto context = own()) context->removeMediator(mediator->getMediatorName());
}

}  // namespace kalvo
