/*
 * Runs the client's messaging over two destinations, one for the user channel and one for rooms.
 * Connecting, sending and server calls first pass through withDestination, which looks up the
 * servers once and keeps the channel set. Incoming messages go from a consumer through
 * whenRunning, which holds them during a pause, to dispatchUser or dispatchRoom; these drop forged
 * ones and hand the rest to the handler maps. Outgoing messages wait in a queue per destination
 * and leave one at a time. Callbacks that need the manager hold it weakly, so late answers do not
 * keep it alive.
 */
#include "core/rpc/MessagingManager.h"

#include <algorithm>
#include <array>

#include "core/rpc/ChannelUtil.h"
#include "core/rpc/KalvoMessageAgents.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/ServiceLookup.h"
#include "core/rpc/Services.h"
#include "domain/Core.gen.h"
#include "domain/support/MessageInterfaces.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/AsyncResponder.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

using platform::AbstractMessage;
using platform::AsyncMessage;
using platform::ChannelSet;
using platform::ErrorMessage;
using platform::MessageEvent;
using platform::MessageFaultEvent;

namespace {

// The header's text names the message type and is the key under which the handler maps are
// searched.
constexpr const char* kTypeHeader = "KalvoType";

// Sent by the servers alone: on a room subtopic, where every client may publish, they are forged.
constexpr std::array<std::string_view, 13> kServerOnlyTypes = {
    "com.kalvo.auth.AuthCookieChangedMessage",
    "com.kalvo.service.usrmsg.ServerStateChangedMessage",
    "com.kalvo.service.room.message.EnergyChangedMessage",
    "com.kalvo.service.room.message.DimesBalanceChangedMessage",
    "com.kalvo.service.room.message.GroupCoinsBalanceChangedMessage",
    "com.kalvo.service.room.message.TransientBalanceChanged",
    "com.kalvo.service.room.message.CallInfoChangedMessage",
    "com.kalvo.service.room.message.MyProfileChangedMessage",
    "com.kalvo.service.usrmsg.ReprimandMessage",
    // A copy from a peer would show a made-up winner in the style contest.
    "com.kalvo.service.usrmsg.AvatarContestResultMessage",
    "com.kalvo.client.DumpInfoMessage",
    // Notices and activities: a peer's copy could close the coin screen as paid, set a VIP
    // status or mute, whatever its body.
    "com.kalvo.service.notification.UserNotificationMessage",
    "com.kalvo.activity.ActivityEnvelopeMessage",
};

// Sent by the servers on a room's channel, where clients publish too: a copy with a publisher's
// stamp is forged. A peer's video screen message could set any video or stream on the room's
// screens, or start and lock them.
constexpr std::array<std::string_view, 3> kServerRoomTypes = {
    "com.kalvo.service.videoroom.VideoRoomMessage",
    // A peer's roulette result or close of bets would move the table's rounds and hold back wins.
    "com.kalvo.service.room.message.RouletteWinMessage",
    "com.kalvo.service.room.message.RienNeVaPlusMessage",
};

bool isServerRoomType(const Text& type) {
    return !type.isNull() &&
           std::find(kServerRoomTypes.begin(), kServerRoomTypes.end(), type.view()) != kServerRoomTypes.end();
}

// A null error becomes a general "Client.Error", so responders are handed an event in either case.
std::shared_ptr<FaultEvent> faultEventOf(const platform::ErrorMessagePtr& error) {
    return FaultEvent::fromErrorMessage(error ? error : ErrorMessage::make(Text("Client.Error"), Text("failed")),
                                        nullptr);
}

std::shared_ptr<FaultEvent> localFault(const char* code, const char* string) {
    return faultEventOf(ErrorMessage::make(Text(code), Text(string)));
}

// The fault is delivered on a later turn of the event loop, so a caller does not have its
// responder called while it is still inside the call that failed.
void answerLater(const std::shared_ptr<IResponder>& responder, std::shared_ptr<FaultEvent> event) {
    if (!responder) return;
    EventLoop::current().later([responder, event] { responder->fault(Value(event)); });
}

}  // namespace

MessagingManager::MessagingManager(platform::RemoteObjectPtr lookupObject, std::shared_ptr<IUserData> userData)
    : log_(LogUtil::getLogger("com.kalvo.core.rpc::MessagingManager")),
      lookupObject_(std::move(lookupObject)),
      userData_(std::move(userData)) {}

MessagingManager::~MessagingManager() = default;

bool MessagingManager::isServerOnlyType(std::string_view type) {
    return std::find(kServerOnlyTypes.begin(), kServerOnlyTypes.end(), type) != kServerOnlyTypes.end();
}

// Without profile data the id is 0. For profile 42 the subtopic is the user prefix followed by
// "42".
Text MessagingManager::userSubtopic() const {
    const int32_t id = userData_ && userData_->hasProfileData() ? userData_->profileId() : 0;
    return Text(std::string(Services::USER_SUBTOPIC_PREFIX) + std::to_string(id));
}

// --- destinations

void MessagingManager::withDestination(const char* name, std::function<void(bool ok)> fn) {
    // With a channel set at hand fn runs at once, inside this call; otherwise it waits for the
    // lookup. Callers must cope with both.
    Destination& d = destinations_[name];
    if (d.channelSet) {
        fn(true);
        return;
    }
    d.waiting.push_back(std::move(fn));
    // One lookup serves all who wait: a second caller during it only joins the list. Without a
    // lookup object there is nothing to wait for, so the list is answered with false immediately.
    if (d.lookingUp || !lookupObject_) {
        if (!lookupObject_) lookupFailed(name);
        return;
    }
    d.lookingUp = true;
    // Domain 1 is used when there is no user data.
    const int32_t domain = userData_ ? userData_->currentDomain() : 1;
    auto token = lookupObject_->call(Text("getServiceInfos"), {Value(domain), Value(Text(name))});
    auto weak = weakSelf<MessagingManager>();
    // The callback runs after this call has returned, so it takes its own copy of the name.
    const std::string key = name;
    token->addResponder(std::make_shared<platform::AsyncResponder>(
        platform::weakly(weak,
                         [key](MessagingManager* self, const Value& data, const Value&) {
                             if (auto event = data.as<platform::ResultEvent>()) self->lookupResult(key, event->result);
                         }),
        weakly(&MessagingManager::lookupFailed, key)));
}

// Turns the servers found into one channel set and then releases the waiting functions. The set is
// built in a local variable and stored only when at least one server gave a channel, so a stored
// set means the destination is usable.
void MessagingManager::lookupResult(const std::string& name, const Value& result) {
    Destination& d = destinations_[name];
    d.lookingUp = false;
    auto infos = ServiceLookup::infosOf(result);
    auto set = std::make_shared<ChannelSet>();
    bool reachable = false;
    for (std::size_t i = 0; i < infos.size(); ++i) {
        auto channel = ChannelUtil::addServerChannel(*infos[i], [&](ChannelInfo& channelInfo) {
            return ChannelUtil::addChannelFromChannelInfo(infos[i]->serverUuid(), channelInfo, *set, true, Text(name));
        });
        // A server that yields no channel is skipped; the others can still carry the destination.
        if (!channel) continue;
        reachable = true;
        // The whole list and this server's position in it are passed on, so the other servers can
        // serve as fail-overs.
        ChannelUtil::addFailOversFromServiceInfos(*channel, infos, i, true, Text(name));
        // Pushed messages come by polling: this client has no streaming transport.
        channel->setPollingEnabled(true);
    }
    if (!reachable) {
        log_->warn("no servers for the messaging destination {0}", {Value(Text(name))});
        // The channel set stays empty, so the next withDestination starts a fresh lookup.
        lookupFailed(name);
        return;
    }
    // Covers credentials set before this lookup ended; setCredentials itself reaches only the sets
    // that exist when it is called.
    if (hasCredentials_) set->setCredentials(user_, password_, Text("UTF-8"));
    d.channelSet = set;
    // Channel faults are listened for on the user destination alone, as their handler deals with
    // the loss of the user channel.
    if (name == Services::USERMESSAGES) {
        d.faultSubscription =
            set->addEventListener(Text(MessageFaultEvent::FAULT), weakly(&MessagingManager::onUserChannelFault));
    }
    // The list is moved out before the functions run: one of them may call withDestination again,
    // and that must not change the list being walked. The channel set is already stored, so such a
    // call is served at once.
    auto waiting = std::move(d.waiting);
    d.waiting.clear();
    for (auto& fn : waiting) fn(true);
}

void MessagingManager::lookupFailed(const std::string& name) {
    Destination& d = destinations_[name];
    // Cleared before the functions run, so one that asks again can start a new lookup.
    d.lookingUp = false;
    auto waiting = std::move(d.waiting);
    d.waiting.clear();
    for (auto& fn : waiting) fn(false);
}

// --- user channel

void MessagingManager::connectUser(std::shared_ptr<IResponder> responder) {
    // After a final disconnect the caller still gets an answer, a fault, instead of silence.
    if (endedForGood_) {
        answerLater(responder, localFault("Client.Error.MessagingDisabled", "messaging has ended"));
        return;
    }
    auto weak = weakSelf<MessagingManager>();
    withDestination(
        Services::USERMESSAGES.data(), platform::weakly(weak, [weak, responder](MessagingManager* self, bool ok) {
            if (!ok) {
                answerLater(responder, localFault("Client.Error.Subscribe", "the user channel has no server"));
                return;
            }
            // A second connect replaces the first consumer. With both alive a message could be
            // dispatched twice.
            if (self->userConsumer_) {
                self->userConsumer_->unsubscribe();
                self->userSubscriptions_.clear();
            }
            auto consumer = std::make_shared<KalvoMultiTopicConsumer>();
            consumer->setDestination(Text(Services::USERMESSAGES));
            consumer->setChannelSet(self->destinations_[std::string(Services::USERMESSAGES)].channelSet);
            consumer->addSubscription(self->userSubtopic());
            self->userSubscriptions_.push_back(consumer->addEventListener(
                Text(MessageEvent::MESSAGE), platform::weakly(weak, [](MessagingManager* self, platform::Event& e) {
                    auto* event = dynamic_cast<MessageEvent*>(&e);
                    if (!event) return;
                    // Other kinds of message are ignored here. During a pause the dispatch is
                    // stored with its message and runs on resumption, and the forgery check runs
                    // with it.
                    if (auto message = std::dynamic_pointer_cast<AsyncMessage>(event->message))
                        self->whenRunning(self->weakly(&MessagingManager::dispatchUser, message));
                })));
            // One answer per connect: the first acknowledgement or fault of the subscription.
            auto answered = std::make_shared<bool>(false);
            // The flag is shared with the fault listener below, so an acknowledgement followed by
            // a fault answers the responder once, with the result.
            self->userSubscriptions_.push_back(
                consumer->addEventListener(Text(MessageEvent::ACKNOWLEDGE), [responder, answered](platform::Event& e) {
                    if (*answered) return;
                    *answered = true;
                    if (responder) responder->result(Value(e.shared_from_this()));
                }));
            self->userSubscriptions_.push_back(
                consumer->addEventListener(Text(MessageFaultEvent::FAULT), [responder, answered](platform::Event& e) {
                    auto* event = dynamic_cast<MessageFaultEvent*>(&e);
                    if (*answered || !event) return;
                    *answered = true;
                    if (responder) responder->fault(Value(faultEventOf(event->message)));
                }));
            self->userConsumer_ = consumer;
            // Subscribing comes last, when the listeners are in place and the consumer is stored,
            // so that an answer finds both.
            consumer->subscribe();
        }));
}

// The flag is ignored. The listener handles go first, so that what unsubscribing sets off no
// longer reaches them.
void MessagingManager::disconnectUser(bool) {
    if (!userConsumer_) return;
    userSubscriptions_.clear();
    userConsumer_->unsubscribe();
    userConsumer_.reset();
}

bool MessagingManager::userConnected() const {
    return userConsumer_ && userConsumer_->subscribed();
}

// Gives an empty string when the destination is unknown, has no current channel, or the channel
// has no client id yet. It uses find, so asking about a destination does not create an entry for
// it.
std::string MessagingManager::flexClientIdOf(std::string_view destination) const {
    auto d = destinations_.find(std::string(destination));
    auto channel = d != destinations_.end() && d->second.channelSet ? d->second.channelSet->currentChannel() : nullptr;
    return channel && !channel->flexClientId().isNull() ? channel->flexClientId().str() : std::string();
}

void MessagingManager::onUserChannelFault() {
    // A failed poll: the broker no longer delivers to this client. Only a subscribed channel
    // can be lost, and each loss is told once.
    if (!userConsumer_ || !userConsumer_->subscribed()) return;
    log_->warn("user channel lost");
    userSubscriptions_.clear();
    // The member is empty before any handler runs, so a handler sees the channel as gone and may
    // connect again, and a second fault stops at the check above.
    auto lost = std::move(userConsumer_);
    lost->unsubscribe();
    // A copy, because a handler may add or remove maps while the loop runs.
    auto maps = userMaps_;
    auto event = std::make_shared<platform::Event>(Text(CHANNEL_DISCONNECT));
    for (auto& map : maps) {
        // The loss is reported through the same maps as messages, under the CHANNEL_DISCONNECT
        // key; a map without that entry is passed over.
        auto handler = MessageHandlerDescriptor::handlerOf(map->get(CHANNEL_DISCONNECT));
        if (!handler) continue;
        try {
            const Value args[] = {Value(std::static_pointer_cast<Object>(event))};
            handler->call(Args(args, 1));
        } catch (...) {
            // A handler that throws is logged and the remaining maps are still told.
            log_->error("ChannelDisconnect handler failed: {0}",
                        {Value(platform::errorMessage(std::current_exception()))});
        }
    }
}

void MessagingManager::addUserHandlers(std::shared_ptr<Object> handlers, bool) {
    // The same map object is kept once however often it is added, so its handlers run once per
    // message. One removal therefore takes it out completely.
    if (handlers && std::find(userMaps_.begin(), userMaps_.end(), handlers) == userMaps_.end())
        userMaps_.push_back(std::move(handlers));
}

void MessagingManager::removeUserHandlers(std::shared_ptr<Object> handlers, bool) {
    std::erase(userMaps_, handlers);
}

void MessagingManager::sendToUser(int32_t recipientProfileId, std::shared_ptr<AbstractMessage> message,
                                  std::shared_ptr<IResponder> responder) {
    // Recipient 42 is reached through the user prefix followed by "42", the same form
    // userSubtopic() listens on.
    send(Services::USERMESSAGES.data(),
         Text(std::string(Services::USER_SUBTOPIC_PREFIX) + std::to_string(recipientProfileId)), message, responder);
}

void MessagingManager::addUserSubtopic(Text subtopic, std::shared_ptr<Function> onAcknowledged) {
    // Without a consumer nothing is added and onAcknowledged is not called. An added subtopic
    // belongs to the current consumer: a new connectUser starts again with the user's own subtopic
    // alone.
    if (!userConsumer_) return;
    userConsumer_->addSubscription(std::move(subtopic), {}, [onAcknowledged] {
        if (onAcknowledged) onAcknowledged->call({});
    });
}

void MessagingManager::removeUserSubtopic(Text subtopic) {
    if (userConsumer_) userConsumer_->removeSubscription(std::move(subtopic));
}

void MessagingManager::callOnUserServer(Text method, std::shared_ptr<IResponder> responder, Args args) {
    if (endedForGood_) {
        answerLater(responder, localFault("Client.Error.MessagingDisabled", "messaging has ended"));
        return;
    }
    auto weak = weakSelf<MessagingManager>();
    // The arguments are copied because the call may go out after this method has returned, once
    // the lookup is done.
    ValueList list(args.begin(), args.end());
    withDestination(
        Services::USERMESSAGES.data(),
        platform::weakly(weak, [method, responder, list](MessagingManager* self, bool ok) {
            if (!ok) {
                answerLater(responder, localFault("Client.Error.MessageSend", "the user channel has no server"));
                return;
            }
            // The remote object is made on the first call and reused. It shares the user channel's
            // set, so these calls travel over the same channels as the subscription.
            if (!self->userServer_) {
                self->userServer_ = std::make_shared<platform::RemoteObject>(Text(Services::USERMESSAGING));
                self->userServer_->setChannelSet(self->destinations_[std::string(Services::USERMESSAGES)].channelSet);
            }
            auto token = self->userServer_->call(method, list);
            if (responder) token->addResponder(responder);
        }));
}

void MessagingManager::receiveLocalUserMessage(std::shared_ptr<AbstractMessage> message) {
    // Goes through the same forgery check and maps as a message from the broker, but directly,
    // without waiting for a pause to end.
    if (auto async = std::dynamic_pointer_cast<AsyncMessage>(message)) dispatchUser(async);
}

void MessagingManager::addPiggyBackedMessages(const std::shared_ptr<Array>& messages) {
    if (!messages) return;
    const ValueList list = messages->items();  // a handler may change the list under us
    // Items that are not asynchronous messages are skipped. Like local messages, these are
    // dispatched even during a pause.
    for (const Value& v : list)
        if (auto message = v.as<AsyncMessage>()) dispatchUser(message);
}

// --- room channels

void MessagingManager::connectRoom(Text roomId, std::shared_ptr<IResponder> responder) {
    if (endedForGood_) {
        answerLater(responder, localFault("Client.Error.MessagingDisabled", "messaging has ended"));
        return;
    }
    auto weak = weakSelf<MessagingManager>();
    withDestination(
        Services::ROOMMESSAGES.data(),
        platform::weakly(weak, [weak, roomId, responder](MessagingManager* self, bool ok) {
            if (!ok) {
                answerLater(responder, localFault("Client.Error.Subscribe", "the room channel has no server"));
                return;
            }
            const std::string id = roomId.str();
            // Any earlier connection of the same room is closed first, so the room has one
            // consumer and its entry below starts empty.
            self->disconnectRoom(roomId);
            Room& room = self->rooms_[id];
            auto consumer = std::make_shared<KalvoMultiTopicConsumer>();
            consumer->setDestination(Text(Services::ROOMMESSAGES));
            consumer->setChannelSet(self->destinations_[std::string(Services::ROOMMESSAGES)].channelSet);
            // One consumer hears both the room's and its chat's subtopic. For room "7" these are
            // the two prefixes, each followed by "7".
            consumer->addSubscription(Text(std::string(Services::ROOM_SUBTOPIC_PREFIX) + id));
            consumer->addSubscription(Text(std::string(Services::CHAT_SUBTOPIC_PREFIX) + id));
            room.subscriptions.push_back(consumer->addEventListener(
                Text(MessageEvent::MESSAGE), platform::weakly(weak, [id](MessagingManager* self, platform::Event& e) {
                    auto* event = dynamic_cast<MessageEvent*>(&e);
                    if (!event) return;
                    auto message = std::dynamic_pointer_cast<AsyncMessage>(event->message);
                    if (!message) return;
                    // The room is the one whose subscription heard it: a subtopic added for the room
                    // (one a server named, say) need not carry the room id.
                    self->whenRunning(self->weakly(&MessagingManager::dispatchRoom, id, message));
                })));
            // As for the user channel, the first acknowledgement or fault answers the responder
            // and later ones are ignored.
            auto answered = std::make_shared<bool>(false);
            room.subscriptions.push_back(
                consumer->addEventListener(Text(MessageEvent::ACKNOWLEDGE), [responder, answered](platform::Event& e) {
                    if (*answered) return;
                    *answered = true;
                    if (responder) responder->result(Value(e.shared_from_this()));
                }));
            room.subscriptions.push_back(
                consumer->addEventListener(Text(MessageFaultEvent::FAULT), [responder, answered](platform::Event& e) {
                    auto* event = dynamic_cast<MessageFaultEvent*>(&e);
                    if (*answered || !event) return;
                    *answered = true;
                    if (responder) responder->fault(Value(faultEventOf(event->message)));
                }));
            room.consumer = consumer;
            // The consumer is stored and its listeners attached before it subscribes, for the same
            // reason as in connectUser.
            consumer->subscribe();
        }));
}

void MessagingManager::disconnectRoom(Text roomId) {
    auto it = rooms_.find(roomId.str());
    if (it == rooms_.end()) return;
    // Listeners are released before unsubscribing and the entry is erased last, since both steps
    // still use it. The handler maps live elsewhere and survive a disconnect.
    it->second.subscriptions.clear();
    if (it->second.consumer) it->second.consumer->unsubscribe();
    rooms_.erase(it);
}

bool MessagingManager::roomConnected(const std::string& roomId) const {
    auto it = rooms_.find(roomId);
    // An entry alone is not enough: until the subscription is acknowledged or after it is lost,
    // the consumer decides through subscribed().
    return it != rooms_.end() && it->second.consumer && it->second.consumer->subscribed();
}

void MessagingManager::addRoomHandlers(Text roomId, std::shared_ptr<Object> handlers) {
    if (!handlers) return;
    // A null or empty id registers the map for all rooms. Maps are kept apart from the
    // connections, so they can be added before the room is connected.
    auto& maps = roomId.isNull() || roomId.empty() ? anyRoomMaps_ : roomMaps_[roomId.str()];
    if (std::find(maps.begin(), maps.end(), handlers) == maps.end()) maps.push_back(std::move(handlers));
}

void MessagingManager::removeRoomHandlers(Text roomId, std::shared_ptr<Object> handlers) {
    // A map must be removed with the same kind of id it was added with: one added for all rooms is
    // not found under a single room's id.
    if (roomId.isNull() || roomId.empty()) {
        std::erase(anyRoomMaps_, handlers);
        return;
    }
    auto it = roomMaps_.find(roomId.str());
    if (it == roomMaps_.end()) return;
    std::erase(it->second, handlers);
    // An empty list is dropped, so rooms that have been left do not pile up in the map.
    if (it->second.empty()) roomMaps_.erase(it);
}

void MessagingManager::sendToRoom(Text, Text subtopic, std::shared_ptr<AbstractMessage> message,
                                  std::shared_ptr<IResponder> responder) {
    // The room id is not used: the subtopic, taken exactly as given, decides where the message
    // goes.
    send(Services::ROOMMESSAGES.data(), std::move(subtopic), message, responder);
}

void MessagingManager::addRoomSubtopic(Text roomId, Text subtopic, std::shared_ptr<Function> onAcknowledged) {
    auto it = rooms_.find(roomId.str());
    // For a room that is not connected nothing is added and onAcknowledged is not called.
    // Subtopics added here end with the room's consumer.
    if (it == rooms_.end() || !it->second.consumer) return;
    it->second.consumer->addSubscription(std::move(subtopic), {}, [onAcknowledged] {
        if (onAcknowledged) onAcknowledged->call({});
    });
}

void MessagingManager::removeRoomSubtopic(Text roomId, Text subtopic) {
    auto it = rooms_.find(roomId.str());
    if (it != rooms_.end() && it->second.consumer) it->second.consumer->removeSubscription(std::move(subtopic));
}

void MessagingManager::receiveLocalRoomMessage(Text roomId, std::shared_ptr<AbstractMessage> message) {
    // The caller names the room, and dispatchRoom applies the same checks as to a message that
    // came over the channel.
    if (auto async = std::dynamic_pointer_cast<AsyncMessage>(message)) dispatchRoom(roomId.str(), async);
}

// --- sending

void MessagingManager::send(const char* destination, Text subtopic, const std::shared_ptr<AbstractMessage>& message,
                            const std::shared_ptr<IResponder>& responder) {
    // The cast also fails for a null message, which is answered with the same fault.
    auto async = std::dynamic_pointer_cast<AsyncMessage>(message);
    if (!async) {
        answerLater(responder, localFault("Client.Error.MessageSend", "only asynchronous messages can be sent"));
        return;
    }
    if (endedForGood_) {
        answerLater(responder, localFault("Client.Error.MessagingDisabled", "messaging has ended"));
        return;
    }
    auto weak = weakSelf<MessagingManager>();
    const std::string name = destination;
    // The whole send is queued, lookup included, so messages keep their order even when the first
    // of them has to wait for the servers.
    destinations_[name].outgoing.push_back(platform::weakly(weak, [weak, name, subtopic, async,
                                                                   responder](MessagingManager* self) {
        self->withDestination(
            name.c_str(), platform::weakly(weak, [name, subtopic, async, responder](MessagingManager* self, bool ok) {
                // Every way out of this function must lead to done() once; without it the
                // destination would stay marked as sending and its queue would stand still.
                auto done = self->weakly(&MessagingManager::sent, name);
                if (!ok) {
                    // The queue moves on before the fault is reported. Each message behind this
                    // one then asks for the destination itself and may start another lookup.
                    done();
                    answerLater(responder, localFault("Client.Error.MessageSend", "the destination has no server"));
                    return;
                }
                auto producer = std::make_shared<KalvoProducer>();
                producer->setDestination(Text(name));
                producer->setChannelSet(self->destinations_[name].channelSet);
                producer->setSubtopic(subtopic);
                platform::MessageResponder answer;
                // The producer lives until its message is answered.
                answer.onAck = [responder, producer, done](const platform::AcknowledgeMessagePtr& ack) mutable {
                    // Frees the queue before the responder runs, so a message waiting behind this
                    // one goes ahead of what the responder may send.
                    done();
                    if (responder) responder->result(Value(std::static_pointer_cast<Object>(ack)));
                };
                answer.onFault = [responder, producer, done](const platform::ErrorMessagePtr& error) mutable {
                    done();
                    if (responder) responder->fault(Value(faultEventOf(error)));
                };
                producer->send(async, std::move(answer));
            }));
    }));
    // Starts the message at once when the destination is idle; otherwise it waits for sent().
    sendNext(name);
}

void MessagingManager::sent(const std::string& destination) {
    // Runs for an acknowledgement, a fault and a missing server alike, so one failed message does
    // not hold up the next.
    destinations_[destination].sending = false;
    sendNext(destination);
}

void MessagingManager::sendNext(const std::string& destination) {
    auto& d = destinations_[destination];
    // One message per destination is under way at a time. With A, B and C queued, B leaves after
    // A's answer and C after B's; the other destination is not held up.
    if (d.sending || d.outgoing.empty()) return;
    d.sending = true;
    // Taken off the queue before it runs: next() may fail at once and come back here through
    // sent(), which must then find the following message at the front.
    auto next = std::move(d.outgoing.front());
    d.outgoing.pop_front();
    next();
}

// --- dispatch

void MessagingManager::whenRunning(std::function<void()> fn) {
    if (paused_)
        heldWhilePaused_.push_back(std::move(fn));
    else
        fn();
}

void MessagingManager::setPaused(bool paused) {
    // The flag changes first, so messages that arrive while the held ones are being run are
    // dispatched directly.
    paused_ = paused;
    if (paused_) return;
    // Moved out before running, so that a handler which pauses again adds to a fresh list and not
    // to the one being walked. The held functions run in the order of arrival.
    auto held = std::move(heldWhilePaused_);
    heldWhilePaused_.clear();
    for (auto& fn : held) fn();
}

void MessagingManager::dispatchTo(const std::vector<std::shared_ptr<Object>>& maps,
                                  const std::shared_ptr<AsyncMessage>& message) {
    const Text type = message->header(kTypeHeader).asText();
    // Without a type there is no key to look up, so the message is dropped without a log entry.
    if (type.isNull() || type.empty()) return;
    // One event object is shared by all handlers of the message, so a change made to it by one is
    // seen by the next.
    auto event = std::make_shared<MessageEvent>(Text(MessageEvent::MESSAGE), message);
    // A snapshot: a handler may add or remove maps.
    const auto snapshot = maps;
    for (const auto& map : snapshot) {
        auto handler = MessageHandlerDescriptor::handlerOf(map->get(type.view()));
        if (!handler) continue;
        // An exception stays with its handler: it is logged, and the maps after it still get the
        // message.
        try {
            const Value args[] = {Value(std::static_pointer_cast<Object>(event))};
            handler->call(Args(args, 1));
        } catch (...) {
            log_->error("handler of {0} failed: {1}",
                        {Value(type), Value(platform::errorMessage(std::current_exception()))});
        }
    }
}

// Gives the reason why a message counts as forged, or null when nothing speaks against it. The
// text is meant for the log.
const char* MessagingManager::forgeryOf(const AsyncMessage& message) {
    const Value stamp = message.header(SENDER_HEADER);
    // The sender header marks a message that a client published. Without it the checks below have
    // nothing to compare with and the message passes.
    if (stamp.isUndefined() || stamp.isNull()) return nullptr;
    const int32_t publisher = platform::toInt32(stamp);
    const Text type = message.header(kTypeHeader).asText();
    const Object* body = message.body.asObject().get();
    // Three separate grounds: a type from either list, or a body whose class is marked as coming
    // from the servers, which also covers types missing from the lists. A null body simply fails
    // the cast.
    if ((!type.isNull() && isServerOnlyType(type.view())) || isServerRoomType(type) ||
        dynamic_cast<const IServerOriginatingMessage*>(body))
        return "only the servers send it";
    // With publisher 7, a srcProfileId of 9 is a forgery and 7 is not; a missing header is no
    // ground for dropping the message.
    const Value source = message.header("srcProfileId");
    if (!source.isUndefined() && !source.isNull() && platform::toInt32(source) != publisher)
        return "its srcProfileId is not its publisher";
    // The same comparison for the id inside the body, for bodies that carry a sender.
    if (auto* peer = dynamic_cast<const IClientOriginatingMessage*>(body); peer && peer->senderId() != publisher)
        return "its senderId is not its publisher";
    return nullptr;
}

void MessagingManager::dispatchUser(const std::shared_ptr<AsyncMessage>& message) {
    // The check stands in front of the handlers for broker, local and piggy-backed messages alike,
    // since all of them enter here.
    if (const char* why = forgeryOf(*message)) {
        log_->warn("dropped {0} from client {1} on the user channel: {2}",
                   {message->header(kTypeHeader), message->header(SENDER_HEADER), Value(Text(why))});
        return;
    }
    dispatchTo(userMaps_, message);
}

void MessagingManager::dispatchRoom(const std::string& roomId, const std::shared_ptr<AsyncMessage>& message) {
    const Text type = message->header(kTypeHeader).asText();
    // These types are dropped here with or without a publisher's stamp, as they do not belong on a
    // room channel at all.
    if (!type.isNull() && isServerOnlyType(type.view())) {
        log_->warn("dropped {0} on the room channel of {1}: only the servers send it",
                   {Value(type), Value(Text(roomId))});
        return;
    }
    // Room types of the servers do arrive on this channel, so the stamp decides: for these types
    // forgeryOf gives a reason exactly when the header is present.
    if (isServerRoomType(type) && forgeryOf(*message)) {
        log_->warn("dropped {0} from client {1} on the room channel of {2}: only the servers send it",
                   {Value(type), message->header(SENDER_HEADER), Value(Text(roomId))});
        return;
    }
    // Maps for all rooms come first, then the room's own, each in the order they were added. A map
    // registered both ways is called twice.
    std::vector<std::shared_ptr<Object>> maps = anyRoomMaps_;
    if (auto it = roomMaps_.find(roomId); it != roomMaps_.end())
        maps.insert(maps.end(), it->second.begin(), it->second.end());
    dispatchTo(maps, message);
}

// --- credentials and the end

void MessagingManager::setCredentials(Text user, Text password) {
    user_ = std::move(user);
    password_ = std::move(password);
    // Remembered separately from the values, so that lookupResult can tell credentials that were
    // set from none at all, even if both texts are empty.
    hasCredentials_ = true;
    for (auto& [name, d] : destinations_)
        if (d.channelSet) d.channelSet->setCredentials(user_, password_, Text("UTF-8"));
}

void MessagingManager::disconnectMessaging(bool forGood) {
    disconnectUser();
    std::vector<std::string> ids;
    // The ids are collected first because disconnectRoom erases from rooms_, which would
    // invalidate the iterator of a loop over it.
    for (auto& [id, room] : rooms_) ids.push_back(id);
    for (auto& id : ids) disconnectRoom(Text(id));
    // With forGood set, later connects, sends and server calls are answered with a
    // MessagingDisabled fault. Otherwise the channel sets remain and connecting again needs no new
    // lookup. Handler maps stay registered in both cases.
    if (forGood) endedForGood_ = true;
}

void MessagingManager::dispose() {
    disconnectMessaging(false);
    // Replacing the handle with an empty one lets go of the fault listener on the channel set,
    // which disconnecting leaves in place.
    for (auto& [name, d] : destinations_) d.faultSubscription = Subscription();
}

}  // namespace kalvo
