/*
 * Joins the chat panel, the line list in ChatProxy and the room's message traffic behind one
 * object. Calls from other modules arrive through IChat, room changes through IRoomChangeListener,
 * and what the user does in the panel through private handlers such as panelSend() and
 * emoteChosen(). An incoming AsyncMessage enters at receive(), and the methods declared after it
 * take a typed line or a message body. The current room, the disabled flag and the room-change
 * flag are plain members shared by these paths, so a change to one path has to keep them true for
 * the others.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class ChatBubbleManager;
class ChatPanel;
class ChatProxy;
class IMoveableCanvas;
class IUserData;
class KalvoChatEvent;
namespace platform {
class AsyncMessage;
class LocalStore;
}  // namespace platform

// The member "ChatMediator" of "com.kalvo.chat::Chat": the public chat of the room the user is
// in. It sends the user's lines (after the room's listeners and the bad-word filter) to the
// room's chat subtopic, lists and bubbles the lines the room's clients send, shows the history of
// a room on entry, and handles emotes, purchase and slot-machine notices, pet speech and the
// typing indicator. It owns the chat panel, its window states and the bubble switch.
//
// Whatever another client sends is taken only when its claimed sender is the publisher the
// broker stamped on it; names come from the profile cache, never from the message.
class ChatMediator : public ControllerMediator, public IChat, public IRoomChangeListener {
public:
    static constexpr std::string_view NAME = "ChatMediator";
    static constexpr std::string_view CONTEXT = contexts::Chat;
    static constexpr const char* ALL_ROOMS_LISTENER = "allRooms";
    static constexpr int64_t MAX_PURCHASE_SPAMPROTECTION = 60000;
    // ChatPanel::MAX_LINE_LENGTH has the same value, 512, and ChatPanel::send() measures against
    // it in UTF-16 units. The two constants are not linked, so a change to one has to be carried
    // to the other by hand.
    static constexpr int32_t MAX_RECEIVED_LENGTH = 512;
    static constexpr const char* CHAT_MESSAGE = "com.kalvo.service.chat.ChatMessage";
    static constexpr const char* EMOTE = "com.kalvo.service.chat.Emote";
    static constexpr const char* PURCHASE_NOTIFICATION = "com.kalvo.service.chat.PurchaseNotificationMessage";
    static constexpr const char* SLOT_MACHINE_WON = "com.kalvo.service.room.message.SlotMachineWonMessage";
    static constexpr const char* PET_MESSAGE = "com.kalvo.service.chat.PetMessage";
    static constexpr const char* PROTO_MESSAGE = "com.kalvo.service.room.message.ProtoMessage";
    static constexpr const char* STORE_NAME = "ChatCookie";
    static constexpr const char* STORE_KEY = "showBubbleChat";

    ChatMediator();
    ~ChatMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    // Names the same two interfaces that the class inherits beside ControllerMediator. The list is
    // written out by hand: an interface added to the base list does not appear here by itself.
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IChat::desc, &IRoomChangeListener::desc};
    }
    void initialize() override;
    void dispose() override;

    // --- IChat
    void doSendMessage(std::shared_ptr<IChatMessage> message, bool checkBadWords = true) override;
    void addChatMessageListener(Text roomId, std::shared_ptr<Function> listener) override;
    void removeMessageListener(Text roomId, std::shared_ptr<Function> listener) override;
    void sendLocalChatMessage(std::shared_ptr<IChatMessage> message) override;
    void addChatBubble(Text text, Text avatarType, Text senderId, std::shared_ptr<ChatBubbleType> kind) override;
    void kicked() override;
    void avatarLeft(std::shared_ptr<Array> avatarIds) override;
    std::shared_ptr<ArrayCollection> getChatEntries() override;
    bool showBubbleChat() override { return showBubbleChat_; }
    // Where the chat's observable switch raises its property change ("showBubbleChat"), for the
    // views that bind to it.
    platform::EventDispatcher& events() { return *events_; }
    void setShowBubbleChat(bool value) override;
    void expandChat() override;
    bool chatIsExpanded() override;
    void dockChat() override;
    void dockChatIfExpanded() override;
    void expandChatIfDocked() override;
    bool chatIsDocked() override;
    void floatChat() override;
    bool chatIsFloating() override;
    void mobileFadeOut() override;
    void adjustMobileStyle() override;
    void toggleSidebar(bool present) override;
    void highestInRoom(Text field, int32_t profileId) override;

    // --- IRoomChangeListener
    void enterRoom(Text roomId) override;
    void changeRoom(Text currentRoomId, Text nextRoomId) override;
    void currentRoomInfo(Text roomId) override;
    void leaveRoom(Text roomId) override;
    void leaveBlacklisted() override;
    void roomChangeCanceled(Text roomId) override;

    // --- state, for tests
    const std::shared_ptr<ChatPanel>& panel() const { return panel_; }
    const std::shared_ptr<ChatBubbleManager>& bubbleManager() const { return bubbles_; }
    const Text& currentIsrn() const { return currentIsrn_; }
    const Text& oldIsrn() const { return oldIsrn_; }
    bool disabled() const { return disabled_; }
    bool roomChangeInProgress() const { return roomChangeInProgress_; }
    bool wasExpanded() const { return wasExpanded_; }
    // Hands out the live deque, not a copy: its contents change as the mediator works, and the
    // reference ends with the mediator.
    const std::deque<int64_t>& purchaseMessageTimestamps() const { return purchaseMessageTimestamps_; }

private:
    void createPanel();
    void bindPanel();
    void registerRelays(bool on);
    void readBubbleSwitch();
    void registerHandlers();
    void unregisterHandlers();
    void listenToTasks();
    void reevaluateTaskArrow();
    void removeTaskArrow();
    int32_t ownProfileId() const;
    bool hasCurrentRoom() const;
    void list(const std::shared_ptr<IChatMessage>& line);
    // The default sender is a Text that is not null. ChatProxy::received() drops a line whose
    // sender is null, so a null default would keep such notices out of the list.
    void listLocal(const Text& message, const Text& sender = Text(""));
    // Expects one of the state names that ChatPanel registers in its constructor: EXPANDED,
    // DOCKED, FLOATING or MOBILE.
    void setState(const char* state);
    void clearRecordHolders();

    // ChatPanel::send() looks at isDefaultPrevented() as soon as its dispatch returns. A line that
    // is to stay in the input must therefore be cancelled before this handler returns; cancelling
    // from a later callback comes after the input was emptied.
    void panelSend(Event& event);
    void showProfile(Event& event);
    // The panel raises its event on each change that leaves text in the input, so this can be
    // asked for once per keystroke.
    void sendProtoBubble();
    void popOut();
    void popIn();
    // The panel's SHOW_BUBBLE_CHAT_CHANGED event carries no value. It is raised after the panel
    // has stored the new one, so ChatPanel::showBubbleChat() is already up to date by then.
    void copyBubbleSwitch();
    void askCurrentRoom();
    Value receiveEvent(Args args);
    void roomLogLoaded(const Text& roomId, bool userRoom, const Value& result);
    void emoteChosen(Event& event);
    void filterAndSend(std::shared_ptr<IChatMessage> line, bool checkBadWords);
    void sendToRoom(const char* type, const std::shared_ptr<Object>& body, std::string_view subtopicPrefix);
    void loadHistory(const Text& roomId);
    void historyLoaded(const Value& result);
    void activitiesLoaded(const Value& result);

    void receive(const std::shared_ptr<platform::AsyncMessage>& message);
    void receiveLine(const std::shared_ptr<IChatMessage>& line);
    void listUnderCachedName(const std::shared_ptr<IChatMessage>& line);
    void receivePurchase(const std::shared_ptr<Object>& body);
    void purchaseProducts(const std::shared_ptr<Object>& body, const Value& products);
    void receiveSlotMachineWin(const std::shared_ptr<Object>& body);
    void receivePetSpeech(const std::shared_ptr<Object>& body);

    std::shared_ptr<ChatPanel> panel_;
    std::shared_ptr<ChatProxy> proxy_;
    std::shared_ptr<ChatBubbleManager> bubbles_;
    std::shared_ptr<IUserData> user_;
    std::shared_ptr<platform::LocalStore> chatSharedObject_;
    std::shared_ptr<Object> handlers_;
    std::shared_ptr<Object> pointingArrow_;
    Text contextName_;
    Text currentIsrn_;
    Text oldIsrn_;
    bool disabled_ = true;
    bool roomChangeInProgress_ = false;
    bool wasExpanded_ = false;
    // ChatPanel starts with the same value, true, and its setter ignores a value it already has,
    // so handing it this default raises no change event.
    bool showBubbleChat_ = true;
    // Created together with the object, so events() can be dereferenced, and views can bind,
    // before initialize() has run.
    std::shared_ptr<platform::EventDispatcher> events_ = std::make_shared<platform::EventDispatcher>();
    bool relaysRegistered_ = false;
    bool currentRoomInfoRegistered_ = false;
    bool disposed_ = false;
    // Listeners by room id, with ALL_ROOMS_LISTENER as a further key name. The vector keeps the
    // order of adding and does not by itself turn away a listener that is added twice.
    std::map<std::string, std::vector<std::shared_ptr<Function>>> chatListeners_;
    std::deque<int64_t> purchaseMessageTimestamps_;
    // Members are destroyed in reverse order of declaration, so the subscriptions from here on go
    // before events_, bubbles_, proxy_ and panel_. Keep them below the objects they listen to.
    Subscription clientClose_;
    Subscription emoteListener_;
    Subscription taskListener_;
    std::vector<Subscription> panelListeners_;
};

}  // namespace kalvo
