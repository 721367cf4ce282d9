#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/rpc/IMessagingManagerControl.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/ChannelSet.h"
#include "platform/remoting/RemoteObject.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IKalvoLogger;
class KalvoMultiTopicConsumer;

// The member "MessagingManager": the user channel (messages for the signed-on user, on the
// subtopic "user." and the profile id), the room channels (one subscription per room to its
// "room." and "publicChat." subtopics) and the messages the client holds itself. Features
// register handler maps keyed by the header "KalvoType"; each message goes to every map that
// knows its type, in the order the maps were registered.
//
// The servers of the two destinations are looked up through the lookup object it is given;
// their channels poll. While paused, received messages wait and are dispatched on resume.
class MessagingManager : public ControllerMediator, public IMessagingManager, public IMessagingManagerControl {
public:
    // The domain id goes with every lookup; userData (optional) gives the profile id.
    MessagingManager(platform::RemoteObjectPtr lookupObject, std::shared_ptr<IUserData> userData);
    ~MessagingManager() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    static constexpr const char* CHANNEL_DISCONNECT = "ChannelDisconnect";

    Text getMediatorName() const override { return Text("MessagingManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IMessagingManager::desc}; }
    void initialize() override {}
    void dispose() override;

    // --- IMessagingManager
    void connectRoom(Text roomId, std::shared_ptr<IResponder> responder) override;
    void disconnectRoom(Text roomId) override;
    void addRoomHandlers(Text roomId, std::shared_ptr<Object> handlers) override;
    void removeRoomHandlers(Text roomId, std::shared_ptr<Object> handlers) override;
    void sendToRoom(Text roomId, Text subtopic, std::shared_ptr<platform::AbstractMessage> message,
                    std::shared_ptr<IResponder> responder = nullptr) override;
    void addRoomSubtopic(Text roomId, Text subtopic, std::shared_ptr<Function> onAcknowledged = nullptr) override;
    void removeRoomSubtopic(Text roomId, Text subtopic) override;
    void connectUser(std::shared_ptr<IResponder> responder) override;
    void disconnectUser(bool flag = false) override;
    void addUserHandlers(std::shared_ptr<Object> handlers, bool flag = true) override;
    void removeUserHandlers(std::shared_ptr<Object> handlers, bool flag = true) override;
    void sendToUser(int32_t recipientProfileId, std::shared_ptr<platform::AbstractMessage> message,
                    std::shared_ptr<IResponder> responder = nullptr) override;
    void addUserSubtopic(Text subtopic, std::shared_ptr<Function> onAcknowledged = nullptr) override;
    void removeUserSubtopic(Text subtopic) override;
    void setCredentials(Text user, Text password) override;
    void callOnUserServer(Text method, std::shared_ptr<IResponder> responder, Args args = {}) override;
    void receiveLocalUserMessage(std::shared_ptr<platform::AbstractMessage> message) override;
    void receiveLocalRoomMessage(Text roomId, std::shared_ptr<platform::AbstractMessage> message) override;

    // --- IMessagingManagerControl
    void addPiggyBackedMessages(const std::shared_ptr<Array>& messages) override;
    void disconnectMessaging(bool forGood) override;
    bool paused() const override { return paused_; }
    void setPaused(bool paused) override;

    // --- state, for tests
    bool userConnected() const;
    bool roomConnected(const std::string& roomId) const;
    // The broker's id for this client on destination's channel; empty before it connected.
    std::string flexClientIdOf(std::string_view destination) const;
    // Types that only the servers send: dropped when they arrive on a room subtopic.
    static bool isServerOnlyType(std::string_view type);
    // The header in which the broker names the profile id of the client that published a
    // message; messages of the servers carry none.
    static constexpr const char* SENDER_HEADER = "KalvoSenderId";
    // Why a message a client published cannot be what it claims (a server-only type or body, or a
    // sender other than the publisher), or null when it can.
    static const char* forgeryOf(const platform::AsyncMessage& message);

private:
    // One messaging destination: its servers' channels, once looked up, and what waits for them.
    struct Destination {
        platform::ChannelSetPtr channelSet;
        bool lookingUp = false;
        std::vector<std::function<void(bool ok)>> waiting;
        Subscription faultSubscription;
        // Messages go out one at a time, each once the one before was answered: each is its own
        // request, and two in flight together could reach the broker in either order.
        std::deque<std::function<void()>> outgoing;
        bool sending = false;
    };
    struct Room {
        std::shared_ptr<KalvoMultiTopicConsumer> consumer;
        std::vector<Subscription> subscriptions;
    };

    // Runs fn(true) once the destination's channels exist, fn(false) when they cannot be had.
    void withDestination(const char* name, std::function<void(bool ok)> fn);
    void lookupResult(const std::string& name, const Value& result);
    void lookupFailed(const std::string& name);
    void send(const char* destination, Text subtopic, const std::shared_ptr<platform::AbstractMessage>& message,
              const std::shared_ptr<IResponder>& responder);
    // Runs the destination's next waiting send, unless one is out.
    void sendNext(const std::string& destination);
    // The destination's message was answered: the next one goes.
    void sent(const std::string& destination);
    void onUserChannelFault();
    void dispatchUser(const std::shared_ptr<platform::AsyncMessage>& message);
    void dispatchRoom(const std::string& roomId, const std::shared_ptr<platform::AsyncMessage>& message);
    void dispatchTo(const std::vector<std::shared_ptr<Object>>& maps,
                    const std::shared_ptr<platform::AsyncMessage>& message);
    void whenRunning(std::function<void()> fn);
    Text userSubtopic() const;

    std::shared_ptr<IKalvoLogger> log_;
    platform::RemoteObjectPtr lookupObject_;
    std::shared_ptr<IUserData> userData_;
    std::map<std::string, Destination> destinations_;
    std::shared_ptr<KalvoMultiTopicConsumer> userConsumer_;
    std::vector<Subscription> userSubscriptions_;
    platform::RemoteObjectPtr userServer_;
    std::map<std::string, Room> rooms_;
    std::vector<std::shared_ptr<Object>> userMaps_;
    std::vector<std::shared_ptr<Object>> anyRoomMaps_;
    std::map<std::string, std::vector<std::shared_ptr<Object>>> roomMaps_;
    std::vector<std::function<void()>> heldWhilePaused_;
    Text user_, password_;
    bool hasCredentials_ = false;
    bool paused_ = false;
    bool endedForGood_ = false;
};

}  // namespace kalvo
