// The reward timeouts of the functional item manager: the server tells which rewards of the
// user's items run out within the next hours (and pushes each change); every five minutes the
// due ones are announced through the notification centre, unless the user stands in that room.

#include <algorithm>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/ServiceAnswers.h"
#include "domain/Messages.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

// Text joined as the server's keys are: a missing part reads "null".
std::string part(const Text& text) {
    return text.isNull() ? std::string("null") : text.str();
}

Value asValue(const std::shared_ptr<Object>& object) {
    return Value(object);
}

Text currentRoomOfUser() {
    auto user = Contexts::available(contexts::User);
    auto authUser = user ? user->as<IUserHost>().authUser() : nullptr;
    return authUser ? authUser->currentRoom() : Text();
}

void removeEntry(DictionaryCollection& list, const Value& entry) {
    const auto& items = list.items();
    const auto at =
        std::find_if(items.begin(), items.end(), [&](const Value& v) { return v.asObject() == entry.asObject(); });
    if (at != items.end()) list.removeItemAt(static_cast<std::size_t>(at - items.begin()));
}

void withPostOffice(std::function<void(IMessagingPostOffice::Stub&)> fn) {
    // The notification centre may still load: the call follows once it is there.
    Contexts::resolve({Text(contexts::Alert)}, [fn = std::move(fn)](const std::vector<Value>& proxies) {
        auto proxy = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
        if (!proxy) return;
        auto office = proxy->as<IMessagingPostOffice>();
        fn(office);
    });
}

}  // namespace

void HLOManager::startRewardTimeouts() {
    activeRewardTimeouts_ = std::make_shared<DictionaryCollection>(Text("combinedKey"));
    auto handler = std::make_shared<Function>(weakly(&HLOManager::rewardTimeoutChanged));
    rewardTimeoutHandlers_ = std::make_shared<Object>();
    rewardTimeoutHandlers_->set(Text(REWARD_TIMEOUT_CHANGED),
                                Value(std::make_shared<MessageHandlerDescriptor>(handler)));
    if (auto rpc = Contexts::available(contexts::RPCManager))
        rpc->as<IMessagingManager>().addUserHandlers(rewardTimeoutHandlers_);
    rewardTimeoutTimer_ = loop().setInterval(REWARD_TIMEOUT_CHECK_MS, weakly(&HLOManager::checkRewardTimeouts));
    loadRewardTimeouts();
}

Value HLOManager::rewardTimeoutChanged(Args args) {
    auto event = args.empty() ? nullptr : args[0].as<platform::MessageEvent>();
    auto message = event ? std::dynamic_pointer_cast<platform::AsyncMessage>(event->message) : nullptr;
    auto descriptor = message ? message->body.as<RewardTimeoutDescriptor>() : nullptr;
    if (registered_ && descriptor) safeInsertRewardTimeoutDescriptor(descriptor);
    return Value();
}

void HLOManager::stopRewardTimeouts() {
    rewardTimeoutTimer_.reset();
    if (rewardTimeoutHandlers_)
        if (auto rpc = Contexts::available(contexts::RPCManager))
            rpc->as<IMessagingManager>().removeUserHandlers(rewardTimeoutHandlers_);
    rewardTimeoutHandlers_.reset();
}

void HLOManager::loadRewardTimeouts() {
    // Stamped before the call, so a failed load is retried one reload interval later.
    lastRewardTimeoutRetrieval_ = now();
    auto service = remote<RoomManagementService>();
    if (!service) return;
    service->getRewardTimeoutDescriptors(responder(&HLOManager::rewardTimeoutsLoaded, nullptr), REWARD_TIMEOUT_HOURS);
}

void HLOManager::rewardTimeoutsLoaded(const Value& answer) {
    if (!registered_) return;
    for (const Value& item : worldservices::answerItems(answer))
        if (auto descriptor = item.as<RewardTimeoutDescriptor>()) safeInsertRewardTimeoutDescriptor(descriptor);
}

void HLOManager::safeInsertRewardTimeoutDescriptor(const std::shared_ptr<RewardTimeoutDescriptor>& descriptor) {
    if (!descriptor || !activeRewardTimeouts_) return;
    const Text key(part(descriptor->isrn()) + part(descriptor->path()) + part(descriptor->key()));
    descriptor->setCombinedKey(key);
    if (descriptor->timeout() > 0 && !activeRewardTimeouts_->hasKey(Value(key)))
        activeRewardTimeouts_->addItem(asValue(descriptor));
    // A known item takes the new time, also one of 0 or less: it is then due at the next check.
    if (auto entry = activeRewardTimeouts_->itemByKey(Value(key)).as<RewardTimeoutDescriptor>())
        entry->setCalculatedTimeoutTime(now() + static_cast<double>(descriptor->timeout()) * 1000.0);
}

void HLOManager::checkRewardTimeouts() {
    if (!activeRewardTimeouts_) return;
    const double at = now();
    const Text room = currentRoomOfUser();
    // Over a copy: entries leave the list on the way.
    const ValueList entries = activeRewardTimeouts_->items();
    for (const Value& item : entries) {
        auto entry = item.as<RewardTimeoutDescriptor>();
        if (!entry || !(entry->calculatedTimeoutTime() < at)) continue;
        if (room.isNull() || room != entry->isrn()) {
            auto message = std::make_shared<LocalRewardActiveMessage>();
            message->setIsrn(entry->isrn());
            message->setPath(entry->path());
            message->setKey(entry->key());
            message->setSku(entry->sku());
            message->setCombinedKey(entry->combinedKey());
            withPostOffice([message](IMessagingPostOffice::Stub& office) {
                office.addNotificationEnvelope(office.createNotificationEnvelope(message));
            });
        }
        removeEntry(*activeRewardTimeouts_, item);
    }
    if (at - lastRewardTimeoutRetrieval_ > REWARD_TIMEOUT_RELOAD_MS) loadRewardTimeouts();
}

void HLOManager::cancelRewardTimeout(ObjectPtr object) {
    auto container = object ? object->parent() : nullptr;
    auto room = container ? container->parent() : nullptr;
    if (!room || !activeRewardTimeouts_) return;
    const std::string key = part(room->isrn()) + part(object->getPath()) + part(object->uid());
    const Value entry = activeRewardTimeouts_->itemByKey(Value(Text(key)));
    if (entry.isObject()) {
        removeEntry(*activeRewardTimeouts_, entry);
        return;
    }
    // Announced already: the reminder goes, since the reward is no longer waiting.
    const Text envelopeKey(std::string(NotificationPrefix::REWARD_ACTIVE) + key);
    withPostOffice(
        [envelopeKey](IMessagingPostOffice::Stub& office) { office.removeNotificationEnvelope(envelopeKey); });
}

}  // namespace kalvo
