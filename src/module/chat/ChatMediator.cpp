/*
 * Runs the room chat between its panel, the room's message channel and the world bus. A typed line
 * passes the room checks, the listeners and the filters before it is sent and listed; a received
 * message is checked against its sender stamp and sorted by type into lines, notices or bubbles.
 * Lines reach the panel through the proxy's collection, which list() feeds. Room events set the
 * flags that block or reopen sending, and disposed_ stops answers that arrive after the end.
 */
#include "module/chat/ChatMediator.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/MessagingManager.h"
#include "core/rpc/Services.h"
#include "core/utils/ExternalIDFilter.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/Messages.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InventoryTag.h"
#include "domain/content/ReferenceInterfaces.h"
#include "domain/content/References.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/services/RoomService.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/chat/Chat.texts.h"
#include "module/chat/ChatBubbleManager.h"
#include "module/chat/ChatPanel.h"
#include "module/chat/ChatProxy.h"
#include "module/chat/KalvoChatEvent.h"
#include "module/chat/PublicChatEmoteMessageImpl.h"
#include "module/chat/PublicChatHistoryMessage.h"
#include "module/chat/PublicChatLocalMessageImpl.h"
#include "module/chat/PublicChatMavMessageImpl.h"
#include "module/chat/PublicChatObjectMessageImpl.h"
#include "module/chat/PublicChatPurchaseMessageImpl.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"
#include "platform/log/Swallow.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/store/LocalStores.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/TimeLog.h"
#include "texts/Shared.texts.h"
#include "uikit/bubbles/IMoveableCanvas.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/images/YellowArrow.h"
#include "uikit/view/sound/KalvoSound.h"

namespace kalvo {

namespace {

// Used twice with the same meaning: reevaluateTaskArrow() compares the open task's trigger with
// it, and filterAndSend() reports it as completed. The two have to stay equal for the arrow's task
// to be the one a sent line fulfils.
constexpr const char* kUsePublicChat = "triggerUsePublicChat";
constexpr int32_t kArrowRotation = 135;

// These names are registered on the world bus for this context, and the bus calls the operation of
// the same name here. Renaming an operation therefore means changing its entry as well.
constexpr const char* kRelays[] = {"leaveBlacklisted",
                                   "currentRoomInfo",
                                   "enterRoom",
                                   "changeRoom",
                                   "leaveRoom",
                                   "kicked",
                                   "addChatMessageListener",
                                   "removeMessageListener",
                                   "sendLocalChatMessage",
                                   "addChatBubble",
                                   "avatarLeft"};

// Null and empty text count alike as absent throughout the chat.
bool present(const Text& t) {
    return !t.isNull() && !t.empty();
}

// The name of an enumeration value, or the text itself.
std::string enumName(const Value& v) {
    if (const auto* e = v.asPtr<WireEnum>()) return e->val().str();
    return v.isText() ? v.asText().str() : std::string();
}

// Every "{0}" replaced by the name.
std::string withName(std::string text, const std::string& name) {
    // The search goes on behind the inserted name, so a name that itself contains "{0}" is not
    // replaced again and the loop ends. "{0} greets {0}" with "Ann" becomes "Ann greets Ann".
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + name.size()))
        text.replace(at, 3, name);
    return text;
}

// Products of these kinds appear in a purchase notice whatever the user's sex; purchaseProducts()
// drops the notice for a kind that is neither here nor an avatar kind.
bool isRoomKind(std::string_view kind) {
    static constexpr std::string_view kinds[] = {"FURNITURE", "ENTERTAINMENT", "DECORATION", "INTERACTIVE", "LUXUS"};
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

platform::Logger& logger() {
    return *platform::Log::instance().getLogger("com.kalvo.chat.ChatMediator");
}

// The result a remote answer carries.
// The items of a list of either kind; none for anything else.
ValueList itemsOf(const Value& list) {
    if (auto collection = list.as<ArrayCollection>()) return collection->items();
    if (auto array = list.as<Array>()) return array->items();
    return {};
}

}  // namespace

ChatMediator::ChatMediator() = default;

ChatMediator::~ChatMediator() = default;

// --- start

void ChatMediator::initialize() {
    // This name is what the relays are registered and unregistered under and what kicked() looks
    // up, so it is settled before those steps and then kept.
    contextName_ = facade() ? facade()->getContext() : Text(CONTEXT);
    // The signed-on user; the chat context ends when the client closes.
    if (auto user = available(contexts::User)) user_ = user->as<IUserHost>().authUser();
    clientClose_ = ClientCloseDispatcher::getInstance().addEventListener(Text(ClientCloseDispatcher::CLOSE),
                                                                         weakly(&ChatMediator::kicked));
    // The panel comes first, because the docking, the bubble switch and the task arrow further
    // down all work on it.
    createPanel();
    bindPanel();
    // The panel docks as the public chat.
    if (auto gui = available(contexts::GuiManager)) {
        gui->as<IGuiManager>().dockPublicChat(panel_);
        panel_->hasSidebar = gui->as<IGuiManager>().hasSidebar();
    }
    // The world bus relays the room events the chat follows.
    registerRelays(true);
    // The bubble manager shows lines over the avatars.
    bubbles_ = std::make_shared<ChatBubbleManager>();
    if (facade()) facade()->registerMediator(bubbles_);
    // Whether bubbles show comes from the chat's local store.
    readBubbleSwitch();
    // The handlers of the chat's message types.
    registerHandlers();
    // The task arrow follows the user's open task.
    listenToTasks();
    // Asked once the context is complete, so that the answer finds it.
    loop().later(weakly(&ChatMediator::askCurrentRoom));
}

void ChatMediator::askCurrentRoom() {
    // The call was queued by initialize(), and the chat may have ended before the loop got to it.
    if (disposed_) return;
    if (auto bus = available<IWorldController>(contexts::WorldBus)) bus->requestCurrentRoom(contextName_);
}

void ChatMediator::createPanel() {
    panel_ = std::make_shared<ChatPanel>();
    panel_->chatColor = Mapping::getInstance().randomChatColor;
}

void ChatMediator::bindPanel() {
    // The proxy of the context is preferred, as it may already hold lines and a user. Without one
    // the chat makes its own, so that proxy_ is set from here on, and a user is given to a proxy
    // that has none.
    if (facade()) proxy_ = std::dynamic_pointer_cast<ChatProxy>(facade()->retrieveProxy(Text(ChatProxy::NAME)));
    if (!proxy_) proxy_ = std::make_shared<ChatProxy>();
    if (!proxy_->authUser()) proxy_->setAuthUser(user_);
    panel_->setChatMessages(proxy_->collection());
    panel_->setUserData(user_);
    const std::pair<const char*, std::function<void(Event&)>> listeners[] = {
        {KalvoChatEvent::CHAT_MESSAGE_SEND, weakly(&ChatMediator::panelSend)},
        {ChatPanel::SHOW_PROFILE, weakly(&ChatMediator::showProfile)},
        {ChatPanel::SEND_PROTO_BUBBLE, weakly(&ChatMediator::sendProtoBubble)},
        {ChatPanel::POP_OUT, weakly(&ChatMediator::popOut)},
        {ChatPanel::POP_IN, weakly(&ChatMediator::popIn)},
        // The panel's switch is copied to the chat on every change, and once now.
        {ChatPanel::SHOW_BUBBLE_CHAT_CHANGED, weakly(&ChatMediator::copyBubbleSwitch)},
    };
    for (const auto& [type, listener] : listeners)
        panelListeners_.push_back(panel_->addEventListener(Text(type), listener));
    // The chat store has not been opened at this point, so copying the panel's initial switch here
    // does not overwrite the stored choice. readBubbleSwitch() settles the value afterwards.
    copyBubbleSwitch();
}

// The event's data has to be an array; its items become the arguments of the bus operation
// "showProfile". With other data or without a bus the event is stopped and nothing follows.
void ChatMediator::showProfile(Event& e) {
    e.stopPropagation();
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&e);
    auto bus = available(contexts::WorldBus);
    auto args = data ? data->data.as<Array>() : nullptr;
    if (bus && args) bus->call(Text("showProfile"), args->items());
}

// Tells the room that the user is typing. The message carries the sender's id without text and
// goes out under the room's subtopic prefix, not the chat's.
void ChatMediator::sendProtoBubble() {
    if (!hasCurrentRoom()) return;
    auto proto = std::make_shared<ProtoMessage>();
    proto->set(Text("senderId"), Value(ownProfileId()));
    sendToRoom(PROTO_MESSAGE, proto, Services::ROOM_SUBTOPIC_PREFIX);
}

void ChatMediator::popOut() {
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->unDockPublicChat(panel_);
}

void ChatMediator::popIn() {
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->dockPublicChat(panel_);
}

void ChatMediator::copyBubbleSwitch() {
    setShowBubbleChat(panel_->showBubbleChat());
}

void ChatMediator::registerRelays(bool on) {
    auto bus = available(contexts::WorldBus);
    // A repeated call with the same value changes nothing, so the bus does not count this context
    // twice. Without a bus the flag keeps its old value, and a later call can still do the work.
    if (!bus || relaysRegistered_ == on) return;
    relaysRegistered_ = on;
    for (const char* name : kRelays) {
        // enterRoom() may already have given up this one interest; the others are still registered
        // and are removed here.
        if (!on && std::string_view(name) == "currentRoomInfo" && !currentRoomInfoRegistered_) continue;
        if (on)
            bus->as<IBus>().registerInterest(Text(name), contextName_);
        else
            bus->as<IBus>().unregisterInterest(Text(name), contextName_);
    }
    currentRoomInfoRegistered_ = on;
}

void ChatMediator::readBubbleSwitch() {
    try {
        auto globals = KalvoVMGlobals::getInstance();
        auto app = globals ? globals->application() : nullptr;
        if (app && app->localStores()) chatSharedObject_ = app->localStores()->getLocal(STORE_NAME, "/");
    } catch (const std::exception&) {
        swallow(logger(), "no chat store: bubbles are shown");
        chatSharedObject_ = nullptr;
    }
    // Without a store the bubbles are on, and setShowBubbleChat() has nowhere to write the value.
    if (!chatSharedObject_) {
        setShowBubbleChat(true);
        panel_->setShowBubbleChat(true);
        return;
    }
    if (chatSharedObject_->has(STORE_KEY)) {
        // The stored value is converted, not trusted to be a Boolean; setShowBubbleChat() then
        // writes it back as one if it was of another kind.
        const bool stored = platform::toBoolean(chatSharedObject_->get(STORE_KEY));
        setShowBubbleChat(stored);
        panel_->setShowBubbleChat(stored);
    } else {
        // Forced, so that the first run writes the switch even though it is on already.
        showBubbleChat_ = false;
        setShowBubbleChat(true);
    }
}

void ChatMediator::registerHandlers() {
    auto rpc = available(contexts::RPCManager);
    if (!rpc) return;
    // Kept as a member because unregisterHandlers() has to name the same object it registered.
    handlers_ = std::make_shared<Object>();
    // One function serves the five message types, since receive() sorts them by their header
    // again.
    auto fn = std::make_shared<Function>(weakly(&ChatMediator::receiveEvent));
    for (const char* type : {CHAT_MESSAGE, EMOTE, PURCHASE_NOTIFICATION, SLOT_MACHINE_WON, PET_MESSAGE})
        handlers_->set(Text(type), Value(std::make_shared<MessageHandlerDescriptor>(fn)));
    rpc->as<IMessagingManager>().addRoomHandlers(Text(), handlers_);
}

Value ChatMediator::receiveEvent(Args args) {
    // Unwraps the message from the handler's first argument; a call without arguments or with
    // another kind of event or message is ignored.
    auto event = args.empty() ? nullptr : args[0].as<platform::MessageEvent>();
    auto message = event ? std::dynamic_pointer_cast<platform::AsyncMessage>(event->message) : nullptr;
    if (message) receive(message);
    return Value();
}

void ChatMediator::unregisterHandlers() {
    // Null means that nothing is registered, either because there was no messaging manager at the
    // start or because the handlers have been removed already.
    if (!handlers_) return;
    if (auto rpc = available(contexts::RPCManager)) rpc->as<IMessagingManager>().removeRoomHandlers(Text(), handlers_);
    handlers_ = nullptr;
}

void ChatMediator::listenToTasks() {
    auto tasks = available<IUserTaskManager>(contexts::UserTaskManager);
    if (disposed_ || !tasks) return;
    try {
        if (auto dispatcher = tasks->dispatcher())
            taskListener_ =
                dispatcher->addEventListener(Text("openTaskChanged"), weakly(&ChatMediator::reevaluateTaskArrow));
    } catch (const std::exception&) {
        swallow(logger(), "a task manager that cannot be followed leaves the chat without its arrow");
    }
}

// --- the task arrow

void ChatMediator::removeTaskArrow() {
    if (!pointingArrow_) return;
    auto arrow = std::dynamic_pointer_cast<IMoveableCanvas>(pointingArrow_);
    // The member is cleared before the bubble manager is called, so a call that comes back here
    // during the removal finds no arrow to remove a second time.
    pointingArrow_ = nullptr;
    if (auto bubbles = available(contexts::BubbleManager); bubbles && arrow)
        bubbles->as<IBubbleManager>().removePointingArrow(arrow);
}

void ChatMediator::reevaluateTaskArrow() {
    // The old arrow goes before any check, so the early returns below leave the chat without one.
    // A new arrow appears only when the open task asks for use of the public chat and the panel
    // offers a container to point at.
    removeTaskArrow();
    if (disposed_ || !panel_ || !facade()) return;
    auto tasks = available(contexts::UserTaskManager);
    auto bubbles = available(contexts::BubbleManager);
    if (!tasks || !bubbles) return;
    if (tasks->as<IUserTaskManager>().currentTaskTrigger() != kUsePublicChat) return;
    auto target = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(panel_->taskArrowTarget());
    if (!target) return;
    pointingArrow_ = std::dynamic_pointer_cast<Object>(bubbles->as<IBubbleManager>().createPointingArrow(
        target, std::make_shared<ClassObject>(YellowArrow::classInfoStatic()), kArrowRotation));
}

// --- helpers

int32_t ChatMediator::ownProfileId() const {
    // 0 stands for no user; it is also the sender id given to local lines.
    return user_ ? user_->profileId() : 0;
}

bool ChatMediator::hasCurrentRoom() const {
    // True also guarantees that user_ is set, which doSendMessage() and emoteChosen() rely on when
    // they read it without a check of their own.
    return user_ && present(user_->currentRoom());
}

void ChatMediator::list(const std::shared_ptr<IChatMessage>& line) {
    // The chat's own lines, received lines and notices all pass through here, so a missing proxy
    // or line is caught in this one place.
    if (!proxy_ || !line) return;
    proxy_->received(KalvoChatEvent(Text(KalvoChatEvent::CHAT_MESSAGE_RECEIVED), line));
}

void ChatMediator::listLocal(const Text& message, const Text& sender) {
    // A line of the chat itself: it is put in the list without being sent, and its sender id of 0
    // ties it to no user.
    auto line = std::make_shared<PublicChatLocalMessageImpl>();
    line->setMessage(message);
    line->setSender(sender);
    line->setChatColor(0);
    line->setSenderId(0);
    list(line);
}

// --- sending

void ChatMediator::panelSend(Event& e) {
    auto* event = dynamic_cast<KalvoChatEvent*>(&e);
    if (!event) return;
    if (!hasCurrentRoom() || roomChangeInProgress_) {
        // The panel learns from the prevented event that the line was not accepted.
        // doSendMessage() makes the same test but returns without a sign.
        event->preventDefault();
        return;
    }
    doSendMessage(event->chatMessage, true);
}

void ChatMediator::doSendMessage(std::shared_ptr<IChatMessage> message, bool checkBadWords) {
    // The task arrow at the chat is placed anew for the current task.
    reevaluateTaskArrow();
    // Nothing goes out outside a room or during a room change.
    if (!message || !hasCurrentRoom() || roomChangeInProgress_) return;
    // A blacklisted user only sees the notice.
    if (disabled_) {
        // The notice is a local line, so the others in the room do not see it, and the typed text
        // is neither sent nor listed.
        if (const Text notice = texts::chat::blacklistedMessage(); present(notice)) listLocal(notice);
        return;
    }
    // Listeners get the text as typed, before the word and id filters. They also run before the
    // chat commands are recognised, so they hear "/help" too and a listener of the room can stop
    // it.
    const Text text = message->message();
    const Value argument[] = {Value(text)};
    // 4. A room listener's false (or nothing) vetoes the line. The list is copied: a listener may
    // add or remove listeners.
    if (auto it = chatListeners_.find(user_->currentRoom().str()); it != chatListeners_.end()) {
        const auto listeners = it->second;
        for (const auto& listener : listeners) {
            const Value result = listener->call(argument);
            // Nothing but the Boolean true lets the line pass; a listener returning the number 1
            // stops it as well, and the listeners after it are not called.
            if (!result.isBool() || !result.asBool()) return;
        }
    }
    // Listeners of all rooms hear the line but cannot veto it.
    if (auto it = chatListeners_.find(ALL_ROOMS_LISTENER); it != chatListeners_.end()) {
        const auto listeners = it->second;
        for (const auto& listener : listeners) listener->call(argument);
    }
    // A null text is read as an empty one, which matches no command. Commands are matched by their
    // beginning, so "/help me" counts as "/help". With the time log's cache switched off,
    // "/showTimeLog" goes out as an ordinary line.
    const std::string_view view = text.isNull() ? std::string_view() : text.view();
    // Chat commands: the time log window.
    if (view.starts_with("/showTimeLog") && TimeLog::cacheEnabled()) {
        if (auto gui = available(contexts::GuiManager)) gui->as<IGuiManager>().openTimeLogWindow();
        return;
    }
    // Chat commands: the help objects of the room, logged.
    if (view.starts_with("/help")) {
        if (auto world = available(contexts::World)) world->as<IWorldController>().logHLOs();
        return;
    }
    filterAndSend(std::move(message), checkBadWords);
}

void ChatMediator::filterAndSend(std::shared_ptr<IChatMessage> line, bool checkBadWords) {
    // Reads the text from the line afresh, so that a repeated run after a pending word list starts
    // from the same typed text: the line itself is changed only once both filters are through.
    Text text = line->message();
    if (checkBadWords) {
        if (auto badwords = available(contexts::Badwords)) {
            try {
                text = badwords->as<IBadwords>().matchBadwords(text);
            } catch (ItemPendingError& pending) {
                // The list is loading: the whole filter runs again once it is here; a list that
                // cannot be had drops the line.
                pending.addResponder(makeResponder(weakly(&ChatMediator::filterAndSend, line, checkBadWords)));
                // Nothing has been sent or listed so far, so the repeated run does not produce the
                // line twice.
                return;
            }
        }
    }
    // Runs on the result of the word filter, and also when that filter was not asked for or is not
    // available.
    text = ExternalIDFilter::matchExternalIds(text);
    line->setMessage(text);
    if (auto body = std::dynamic_pointer_cast<Object>(line))
        sendToRoom(CHAT_MESSAGE, body, Services::CHAT_SUBTOPIC_PREFIX);
    // Listed here because receiveLine() leaves out the user's own lines when the room sends them
    // back. The listed line is the filtered one, the same text the others get.
    list(line);
    if (auto tasks = available(contexts::UserTaskManager))
        tasks->as<IUserTaskManager>().taskCompleted(Text(kUsePublicChat));
}

void ChatMediator::sendToRoom(const char* type, const std::shared_ptr<Object>& body, std::string_view subtopicPrefix) {
    auto rpc = available(contexts::RPCManager);
    if (!rpc || !user_) return;
    // The room is read when the message goes out. It serves as the destination and, behind the
    // prefix, as the subtopic.
    const Text room = user_->currentRoom();
    auto message = std::make_shared<platform::AsyncMessage>();
    message->body = Value(body);
    // receive() on the other side picks its branch by this header.
    message->setHeader("KalvoType", Value(Text(type)));
    rpc->as<IMessagingManager>().sendToRoom(room, Text(std::string(subtopicPrefix) + room.str()), message,
                                            std::make_shared<FireAndForgetResponder>());
}

// --- listeners

void ChatMediator::addChatMessageListener(Text roomId, std::shared_ptr<Function> listener) {
    if (!listener) return;
    // Listeners without a room id are kept under a key of their own, which doSendMessage() calls
    // after those of the current room.
    auto& listeners = chatListeners_[present(roomId) ? roomId.str() : std::string(ALL_ROOMS_LISTENER)];
    // The same function object is entered once per room, so a repeated registration does not make
    // it hear a line twice, and one removal is enough.
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) listeners.push_back(listener);
}

void ChatMediator::removeMessageListener(Text roomId, std::shared_ptr<Function> listener) {
    auto it = chatListeners_.find(present(roomId) ? roomId.str() : std::string(ALL_ROOMS_LISTENER));
    if (it == chatListeners_.end()) return;
    // The list stays in the map even when it becomes empty; doSendMessage() then simply finds
    // nobody to ask.
    std::erase(it->second, listener);
}

void ChatMediator::sendLocalChatMessage(std::shared_ptr<IChatMessage> message) {
    // Puts the line in this user's list without sending or filtering it and without asking the
    // listeners.
    list(message);
}

std::shared_ptr<ArrayCollection> ChatMediator::getChatEntries() {
    return proxy_ ? proxy_->collection() : nullptr;
}

void ChatMediator::kicked() {
    if (disposed_) return;
    // Reached both when the client closes and when the bus relays "kicked". The context is looked
    // up by name, so a second call after its deletion finds nothing to delete.
    if (auto chat = available(contextName_.str())) {
        if (auto f = chat->facade()) f->deleteContext();
    }
}

// --- room changes

void ChatMediator::currentRoomInfo(Text roomId) {
    // The answer to askCurrentRoom(): a chat that starts while the user is already in a room
    // treats that room as just entered.
    enterRoom(std::move(roomId));
}

void ChatMediator::enterRoom(Text roomId) {
    if (disposed_) return;
    // The room left no longer relays its room information.
    if (currentRoomInfoRegistered_) {
        // currentRoomInfo serves to learn the room at the start; from the first entry on,
        // enterRoom and changeRoom keep the chat up to date. The flag tells registerRelays() that
        // this interest is gone.
        if (auto bus = available(contexts::WorldBus))
            bus->as<IBus>().unregisterInterest(Text("currentRoomInfo"), contextName_);
        currentRoomInfoRegistered_ = false;
    }
    // The input opens for the room entered.
    panel_->setSendEnabled(true);
    panel_->field_textInput()->setEnabled(true);
    panel_->chatContainer()->autoScrollEnabled = true;
    // A new room: the list starts afresh with the welcome and the room's history.
    if (roomId != currentIsrn_) {
        const std::string own = "0-" + std::to_string(ownProfileId());
        const std::string id = roomId.isNull() ? std::string() : roomId.str();
        // The id must end after the profile id or go on with a dash. For profile 42, "0-42" and
        // "0-42-7" are own rooms, while "0-421" belongs to someone else.
        const bool ownRoom = id.starts_with(own) && (id.size() == own.size() || id[own.size()] == '-');
        // A chat minimized in the first session opens once, on the first new room that is not the
        // user's own; the flag is then cleared, so later rooms leave the window as it is.
        if (panel_->isMinimizedInFirstSession && !ownRoom) {
            panel_->maximize();
            panel_->isMinimizedInFirstSession = false;
        }
        oldIsrn_ = currentIsrn_;
        // Set before the history is requested, because roomLogLoaded() compares the answer's room
        // with it.
        currentIsrn_ = roomId;
        // Cleared before the welcome line is added, which makes the welcome the first entry; the
        // history follows when its answer arrives.
        if (proxy_) proxy_->clear();
        if (const Text welcome = texts::chat::welcomeMessage(); present(welcome)) listLocal(welcome);
        loadHistory(roomId);
    }
    // The room change is over.
    disabled_ = false;
    roomChangeInProgress_ = false;
    // Subscribed with the first room entered and kept through later ones; without this test a
    // chosen emote would be handled once per room visited.
    if (!emoteListener_.active()) {
        emoteListener_ = panel_->addEventListener(Text(ChatPanel::EMOTE_CHOOSEN), weakly(&ChatMediator::emoteChosen));
    }
}

void ChatMediator::clearRecordHolders() {
    // The record holders belong to the room being left, and highestInRoom() fills them again for
    // the next one.
    panel_->mostFamous = 0;
    panel_->highestHomeValue = 0;
    panel_->mostSocial = 0;
}

void ChatMediator::changeRoom(Text, Text) {
    // From here until enterRoom() or roomChangeCanceled(), typed lines and emotes are refused,
    // while received lines are still listed.
    roomChangeInProgress_ = true;
    clearRecordHolders();
}

void ChatMediator::leaveRoom(Text) {
    clearRecordHolders();
}

void ChatMediator::leaveBlacklisted() {
    // Stays set until the next enterRoom(). Meanwhile typed lines are answered with the notice,
    // and of the received messages only pet speech still comes through.
    disabled_ = true;
}

void ChatMediator::roomChangeCanceled(Text) {
    currentIsrn_ = oldIsrn_;
    roomChangeInProgress_ = false;
}

// --- history and activities

void ChatMediator::loadHistory(const Text& roomId) {
    if (!present(roomId)) return;
    // The service is addressed per room: for room "0-42" the name is "RoomService(0-42)".
    auto service = remote<RoomService>("RoomService(" + roomId.str() + ")");
    if (!service) return;
    // Ids beginning with "0-" are users' rooms, whose history is a list of activities; other rooms
    // answer with their last chat lines. The flag travels with the request, so that
    // roomLogLoaded() reads the answer in the right form.
    const bool userRoom = roomId.view().starts_with("0-");
    // A failed request shows nothing beyond the welcome line.
    auto answer = responder(&ChatMediator::roomLogLoaded, nullptr, roomId, userRoom);
    if (userRoom)
        service->getAggregatedRoomActivities(answer);
    else
        service->getLastChatLogs(answer);
}

void ChatMediator::roomLogLoaded(const Text& roomId, bool userRoom, const Value& result) {
    // The user may have moved on while the request was under way; an answer for another room must
    // not be added to the present room's list.
    if (disposed_ || currentIsrn_ != roomId) return;
    if (userRoom)
        activitiesLoaded(result);
    else
        historyLoaded(result);
}

void ChatMediator::activitiesLoaded(const Value& answer) {
    for (const Value& item : itemsOf(resultOf(answer))) {
        auto activity = item.asObject();
        if (!activity) continue;
        // A message that is not text becomes an empty one, and the line is still listed.
        std::string message = activity->get("message").isText() ? activity->get("message").asText().str() : "";
        const int32_t count = platform::toInt32(activity->get("activityCount"));
        // Repeated activities arrive as one entry with a count: 3 adds " (x 3)", while 1, or a
        // missing count, adds nothing.
        if (count > 1) message += " (x " + std::to_string(count) + ")";
        auto line = std::make_shared<PublicChatMavMessageImpl>();
        line->setMessage(Text(message));
        line->setRoomActivityType(activity->get("type"));
        line->setIsLink(true);
        line->setChatColor(0);
        line->setSender(Text(""));
        line->setSenderId(platform::toInt32(activity->get("actorId")));
        list(line);
    }
}

// Lists the old lines in the order received. The sender's name comes from the answer's own table
// first, then from the profile cache; if both fail, the line appears under the text for an unknown
// sender.
void ChatMediator::historyLoaded(const Value& answer) {
    auto logs = resultOf(answer).asObject();
    if (!logs || !panel_ || !panel_->chatContainer()) return;
    panel_->chatContainer()->autoScrollEnabled = true;
    auto senders = logs->get("senders").asObject();
    const ValueList items = itemsOf(logs->get("logs"));
    auto cache = available(contexts::ProfileManager);
    for (const Value& item : items) {
        auto log = item.asObject();
        if (!log) continue;
        const int32_t senderId = platform::toInt32(log->get("senderId"));
        const std::string text = log->get("message").isText() ? log->get("message").asText().str() : "";
        auto line = std::make_shared<PublicChatHistoryMessage>();
        line->setSenderId(senderId);
        line->setIsLink(true);
        line->setChatColor(0);
        // The table is keyed by the id as text: sender 42 is found under "42".
        const Value named = senders ? senders->get(std::to_string(senderId)) : Value();
        if (named.isText()) {
            line->setSender(named.asText());
            // Logged texts may hold "{0}" where the sender's name belongs, which is why the
            // message is set together with the name.
            line->setMessage(Text(withName(text, named.asText().str())));
        } else {
            // Stays false when there is no cache, when the profile is still loading and when the
            // cache has no such profile, so the three cases share the fallback below.
            bool known = false;
            if (cache) {
                // A profile still loading leaves the sender unknown.
                readIfLoaded([&] {
                    if (auto base = cache->as<IProfileHost>().getBaseProfileInfo(senderId)) {
                        line->setSender(base->name());
                        line->setMessage(Text(withName(text, base->name().isNull() ? "" : base->name().str())));
                        known = true;
                    }
                });
            }
            if (!known) {
                line->setSender(texts::toolbar::unknown());
                // With no known profile behind the name, the line is not made a link.
                line->setIsLink(false);
                line->setMessage(Text(withName(text, "")));
            }
        }
        list(line);
    }
    // On the panel's next update: the rows again, then the scroll position.
    loop().later(platform::weakly(panel_.get(), &ChatPanel::showLastRows));
}

// --- emotes

void ChatMediator::emoteChosen(Event& event) {
    event.stopPropagation();
    // Refused under the same conditions as a typed line, and reported to the panel in the same
    // way.
    if (!hasCurrentRoom() || roomChangeInProgress_) {
        event.preventDefault();
        return;
    }
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&event);
    // Data that is not text gives a null name, which ends the handling on the next line.
    const Text name = data && data->data.isText() ? data->data.asText() : Text();
    if (!present(name)) return;
    // The own avatar performs the emote.
    if (auto bus = available(contexts::WorldBus)) bus->as<IRoomControllerImpl>().performEmote(name);
    // 2. Listed when the room relays it back.
    auto emote = std::make_shared<PublicChatEmoteMessageImpl>();
    // The name is filled in here because receive() lists the user's own emote as it comes, without
    // asking the profile cache.
    emote->setSender(user_->name());
    emote->setMessage(name);
    emote->setSenderId(ownProfileId());
    emote->setChatColor(static_cast<int32_t>(Mapping::getInstance().randomChatColor));
    sendToRoom(EMOTE, emote, Services::CHAT_SUBTOPIC_PREFIX);
    // The emote's sound plays.
    if (auto sounds = available(contexts::SoundEffect)) {
        // The file follows from the emote's name: "smile" plays "uisounds/ui_emoticon_smile.mp3".
        const Text sound("uisounds/ui_emoticon_" + name.str() + ".mp3");
        auto effects = sounds->as<ISoundEffect>();
        // The sound is described on first use; later uses of the same emote find it already there.
        if (!effects.hasSound(sound)) {
            effects.addSound(sound, std::make_shared<KalvoSoundDescription>(sound, 1, nullptr, false));
        }
        effects.playSound(sound);
    }
}

// --- receiving

void ChatMediator::receive(const std::shared_ptr<platform::AsyncMessage>& message) {
    if (disposed_) return;
    const Text type = message->header("KalvoType").asText();
    auto body = message->body.asObject();
    // The checks below read the sender from the body, so a message without an object as its body
    // is dropped first.
    if (!body) return;
    // What a client published carries the broker's stamp: a claimed sender other than the
    // publisher is a forgery.
    const Value stamp = message->header(MessagingManager::SENDER_HEADER);
    if (!stamp.isUndefined() && !stamp.isNull()) {
        const int32_t publisher = platform::toInt32(stamp);
        const auto* peer = dynamic_cast<const IClientOriginatingMessage*>(body.get());
        // Bodies of a known class give the sender through the interface, others through their
        // member of that name. A stamp of 42 on a body that names 43 drops the message; a message
        // without a stamp goes on unchecked.
        const int32_t claimed = peer ? peer->senderId() : platform::toInt32(body->get("senderId"));
        if (claimed != publisher) return;
    }
    // Handled before the blacklist test below, so pets still speak while the user's chat is
    // disabled.
    if (type == PET_MESSAGE) return receivePetSpeech(body);
    if (disabled_) return;
    if (type == CHAT_MESSAGE) {
        if (auto line = std::dynamic_pointer_cast<IChatMessage>(body)) receiveLine(line);
    } else if (type == EMOTE) {
        if (auto emote = std::dynamic_pointer_cast<IChatMessage>(body)) {
            // Compared by id, not by name: the user's own emote already carries the right name and
            // needs no lookup.
            if (emote->senderId() == ownProfileId())
                list(emote);
            else
                listUnderCachedName(emote);
        }
    } else if (type == PURCHASE_NOTIFICATION) {
        receivePurchase(body);
    } else if (type == SLOT_MACHINE_WON) {
        receiveSlotMachineWin(body);
    }
}

void ChatMediator::receiveLine(const std::shared_ptr<IChatMessage>& line) {
    // A line without a sender or text is dropped.
    if (!present(line->sender()) || !present(line->message())) return;
    // Too long a line is dropped.
    if (line->message().utf16Length() > MAX_RECEIVED_LENGTH) return;
    // The id decides whose line it is; the name in the message is replaced by the cached one
    // before another user's line is listed.
    const int32_t senderId = line->senderId();
    // 4. The own lines were listed when sent.
    if (senderId != ownProfileId()) listUnderCachedName(line);
    // An object message goes to the room's objects, not to the list.
    if (auto objectMessage = std::dynamic_pointer_cast<PublicChatObjectMessage>(line)) {
        if (auto bus = available(contexts::WorldBus)) bus->as<IRoomControllerImpl>().applyObjectMessage(objectMessage);
        return;
    }
    // The user's own line gets its bubble here too, when the room sends it back, since
    // filterAndSend() lists it without one.
    addChatBubble(line->message(), Text("Avatar"), Text(std::to_string(senderId)), ChatBubbleType::PUBLIC);
}

// Another user's line is listed under the name the profile cache has for that user, once it has it.
void ChatMediator::listUnderCachedName(const std::shared_ptr<IChatMessage>& line) {
    auto cache = available(contexts::ProfileManager);
    if (!cache) return;
    const int32_t senderId = line->senderId();
    // While the profile is loading, the whole method is run again later with the same line. The
    // line is therefore listed once, after the name has arrived, and possibly behind lines
    // received later. A user without a profile in the cache is not listed.
    readOrRetry(
        [&] {
            auto base = cache->as<IProfileHost>().getBaseProfileInfo(senderId);
            if (!base) return;
            line->setSender(base->name());
            list(line);
        },
        weakly(&ChatMediator::listUnderCachedName, line));
}

// --- notices

void ChatMediator::receivePurchase(const std::shared_ptr<Object>& body) {
    // Five purchase notices at most within the spam interval.
    if (purchaseMessageTimestamps_.size() >= 5) {
        // New times are put at the front, so the back holds the oldest of the five. If that is
        // 1000 and the interval were 5000, a notice at 5999 would be dropped and one at 6000 let
        // through.
        if (loop().getTimer() < purchaseMessageTimestamps_.back() + MAX_PURCHASE_SPAMPROTECTION) return;
        purchaseMessageTimestamps_.pop_back();
    }
    // The purchased products are looked up for the notice.
    auto skus = std::make_shared<Array>();
    for (const Value& item : itemsOf(body->get("purchasedItems")))
        if (auto notification = item.asObject()) skus->push(notification->get("sku"));
    auto shop = remote<ShopService>();
    if (!shop) return;
    // The message travels with the request, because the answer has the products but not the buyer.
    shop->getProductsBySku(responder(&ChatMediator::purchaseProducts, nullptr, body), skus);
}

void ChatMediator::purchaseProducts(const std::shared_ptr<Object>& body, const Value& answer) {
    const Value result = resultOf(answer);
    const ValueList products = itemsOf(result);
    // Also ends a request whose answer comes after dispose(), which clears user_.
    if (products.empty() || !user_) return;
    auto profile = user_->profile();
    const std::string ownSex = profile && profile->avatarSex() ? profile->avatarSex()->val().str() : std::string();
    std::string titles;
    int count = 0;
    bool show = false;
    for (const Value& v : products) {
        auto product = v.as<Product>();
        // One product that cannot be read, is of an unsuitable kind or is made for the other sex
        // drops the whole notice, not just its own title.
        if (!product) return;
        const std::string kind = product->type2() ? product->type2()->val().str() : std::string();
        if (InventoryTag::isAvatarKind(kind)) {
            if (auto ref = product->productImpl()) {
                try {
                    // Read through the loading reference: the product list carries the
                    // reference only, its data comes from the repository on first read.
                    auto* loading = dynamic_cast<IDataLoadingReference*>(ref.get());
                    const Value data = loading ? loading->getData() : ref->data();
                    if (auto object = data.asObject()) {
                        const std::string sex = enumName(object->get("sex"));
                        // An item without a sex suits everyone; otherwise it has to match the sex
                        // of the user reading the chat.
                        if (!sex.empty() && sex != ownSex) return;
                    }
                } catch (ItemPendingError& pending) {
                    // The titles and their count are local, so the repeated run collects them from
                    // the beginning and no title appears twice.
                    pending.addResponder(makeResponder(weakly(&ChatMediator::purchaseProducts, body, result)));
                    return;
                }
            }
        } else if (!isRoomKind(kind)) {
            return;
        }
        auto attributes = product->attributes();
        const Value title = attributes ? attributes->get("title") : Value();
        if (title.isText() && !title.asText().empty()) {
            // Titles are joined with a comma: "Hat", then "Hat, Scarf". Products without a title
            // are passed over and do not raise the count.
            titles += (titles.empty() ? "" : ", ") + title.asText().str();
            ++count;
            show = true;
        }
    }
    if (!show) return;
    auto first = products.front().as<Product>();
    // The first product decides between the avatar and the room wording, even if the list mixes
    // both.
    const std::string firstKind = first && first->type2() ? first->type2()->val().str() : std::string();
    const std::string sexWord = ownSex == "FEMALE" ? "Female" : "Male";
    std::string key = "purchase";
    if (InventoryTag::isAvatarKind(firstKind))
        key += (count > 1 ? "MultipleAvatar" : "SingleAvatar") + sexWord;
    else
        key += "Room" + sexWord;
    // The random number picks one of three wordings. Two titled avatar products and an ownSex of
    // "FEMALE" can give "purchaseMultipleAvatarFemale2".
    key += std::to_string(loop().random().intRange(1, 3));
    const auto* buyer = dynamic_cast<const IChatMessage*>(body.get());
    const Text buyerName = buyer ? buyer->sender() : body->get("sender").asText();
    // The key is built at run time: one of the three lines of the kind and the buyer's sex.
    const Value parameters[] = {Value(buyerName), Value(Text(titles))};
    const Text text = findText(texts::chat::BUNDLE, Text(key), parameters);
    auto line = std::make_shared<PublicChatPurchaseMessageImpl>();
    line->setMessage(Text("[" + (text.isNull() ? std::string() : text.str()) + "]"));
    line->setSenderId(platform::toInt32(body->get("senderId")));
    line->setSender(buyerName);
    line->setPurchasedItems(body->get("purchasedItems"));
    list(line);
    // Noted only once a notice has been listed, so purchases dropped on the way do not use up one
    // of the five places.
    purchaseMessageTimestamps_.push_front(loop().getTimer());
}

void ChatMediator::receiveSlotMachineWin(const std::shared_ptr<Object>& body) {
    // A sender that is not text becomes an empty name, and the win is still announced.
    const Text winner = body->get("sender").isText() ? body->get("sender").asText() : Text("");
    const Text text = texts::chat::slotMachineWon(Value(winner),
                                                  Value(Text(std::to_string(platform::toInt32(body->get("lastWin"))))));
    auto line = std::make_shared<PublicChatLocalMessageImpl>();
    line->setMessage(Text("[" + (text.isNull() ? std::string() : text.str()) + "]"));
    line->setIsLink(true);
    line->setChatColor(0);
    line->setSender(winner);
    line->setSenderId(platform::toInt32(body->get("senderId")));
    list(line);
}

void ChatMediator::receivePetSpeech(const std::shared_ptr<Object>& body) {
    if (!dynamic_cast<const PetChatMessage*>(body.get())) return;
    const ValueList parameters = itemsOf(body->get("parameters"));
    // The message names a bundle and a resource instead of carrying the words, so the sentence is
    // taken from this client's own texts and filled with the parameters. A resource without a text
    // shows no bubble.
    const Text text =
        texts::resources().getString(body->get("bundle").asText(), body->get("resource").asText(), parameters);
    if (!present(text)) return;
    addChatBubble(text, Text("Pet"), body->get("profileId").asText(), ChatBubbleType::PUBLIC);
}

// --- bubbles

void ChatMediator::setShowBubbleChat(bool value) {
    const bool old = showBubbleChat_;
    // Set before the event goes out, so a listener that reads the switch gets the new value.
    showBubbleChat_ = value;
    if (old != value)
        events_->dispatchEvent(
            platform::PropertyChangeEvent::createUpdateEvent(this, Text("showBubbleChat"), Value(old), Value(value)));
    if (chatSharedObject_) {
        const Value stored = chatSharedObject_->get(STORE_KEY);
        // Written only when the store differs or holds no Boolean, which spares a flush when the
        // value just read from the store is set again.
        if (!stored.isBool() || stored.asBool() != value) {
            chatSharedObject_->set(STORE_KEY, Value(value));
            try {
                chatSharedObject_->flush();
            } catch (const Error& e) {
                // The switch keeps its new value for this run.
                logger().debug("error while flushing shared object: " + std::string(e.what()) + "\n" + e.stackTrace());
            }
        }
    }
    // Switching off also removes the bubbles already on screen; addChatBubble() keeps new ones
    // away.
    if (!value && bubbles_) bubbles_->turnBubblesOff();
}

void ChatMediator::addChatBubble(Text text, Text avatarType, Text senderId, std::shared_ptr<ChatBubbleType> kind) {
    if (!showBubbleChat_ || !bubbles_ || senderId.isNull()) return;
    // A pet's id begins with its owner's profile id.
    const std::string id = senderId.str();
    // Counts the digits at the start of the id. "42-7" gives 2 and so the owner 42, whose place on
    // the blacklist silences the pet as well; a plain "42" is the avatar itself. An id that begins
    // with no digit skips the test.
    std::size_t digits = 0;
    while (digits < id.size() && id[digits] >= '0' && id[digits] <= '9') ++digits;
    if (digits > 0 && proxy_ && proxy_->blacklisted(platform::toInt32(Value(Text(id.substr(0, digits)))))) return;
    bubbles_->addChatBubble(text, avatarType, senderId, kind);
}

void ChatMediator::avatarLeft(std::shared_ptr<Array> avatarIds) {
    // The ids are turned into text because the stacks are kept under text ids. Removing the stack
    // here spares it from hanging in the room until its timers run out.
    if (!avatarIds || !bubbles_) return;
    for (const Value& id : avatarIds->items()) bubbles_->removeChatBubbleContainer(platform::toDisplayText(id));
}

// --- window states

void ChatMediator::setState(const char* state) {
    // Setting the present state again is avoided, so the panel goes through no needless change.
    if (panel_->currentState() != state) panel_->setCurrentState(Text(state));
}

void ChatMediator::expandChat() {
    // The mobile layout is left neither by expanding nor by docking or floating; wasExpanded_
    // stays as it was in that case.
    if (panel_->currentState() == ChatPanel::MOBILE) return;
    setState(ChatPanel::EXPANDED);
    wasExpanded_ = false;
}

bool ChatMediator::chatIsExpanded() {
    return panel_->currentState() == ChatPanel::EXPANDED;
}

void ChatMediator::dockChat() {
    if (panel_->currentState() == ChatPanel::MOBILE) return;
    setState(ChatPanel::DOCKED);
    wasExpanded_ = false;
}

void ChatMediator::dockChatIfExpanded() {
    if (!chatIsExpanded()) return;
    dockChat();
    // Has to follow dockChat(), which clears the flag. It records that the chat was docked
    // temporarily, so that expandChatIfDocked() opens it again; a chat docked by a plain
    // dockChat() stays docked.
    wasExpanded_ = true;
}

void ChatMediator::expandChatIfDocked() {
    if (wasExpanded_) expandChat();
}

bool ChatMediator::chatIsDocked() {
    return panel_->currentState() == ChatPanel::DOCKED;
}

void ChatMediator::floatChat() {
    if (panel_->currentState() == ChatPanel::MOBILE) return;
    setState(ChatPanel::FLOATING);
}

bool ChatMediator::chatIsFloating() {
    return panel_->currentState() == ChatPanel::FLOATING;
}

void ChatMediator::mobileFadeOut() {
    if (!features::on(features::lessIsMoreUI)) return;
    if (auto gui = available(contexts::GuiManager)) gui->as<IGuiManager>().bringWindowToFront(panel_);
    panel_->fadeOut();
    if (auto youtube = available(contexts::Youtube))
        youtube->as<IYoutube>().hideYoutubeWindow(Value(std::static_pointer_cast<Object>(panel_)), true);
}

void ChatMediator::adjustMobileStyle() {
    if (!features::on(features::lessIsMoreUI)) return;
    panel_->adjustMobileStyle();
}

void ChatMediator::toggleSidebar(bool present) {
    panel_->hasSidebar = present;
}

void ChatMediator::highestInRoom(Text field, int32_t profileId) {
    // The field's name picks the record the panel updates; a null name is ignored.
    if (!field.isNull()) panel_->setRecordHolder(field.str(), profileId);
}

// --- the end

void ChatMediator::dispose() {
    if (disposed_) return;
    // Set before the clean-up, so that calls arriving during it, such as a changed task or a late
    // answer, already find the chat ended.
    disposed_ = true;
    unregisterHandlers();
    panelListeners_.clear();
    emoteListener_.reset();
    taskListener_.reset();
    clientClose_.reset();
    // Comes while contextName_ and the bus are still at hand, since the interests are removed
    // under that name; without it the bus would go on relaying to a context that has ended.
    registerRelays(false);
    removeTaskArrow();
    if (auto parent = panel_->parent()) parent->removeChild(panel_);
    panel_->dispose();
    // Without a user hasCurrentRoom() is false, which blocks typed lines and emotes from now on.
    user_ = nullptr;
    // Calls that still reach the chat change only a panel nobody sees.
    auto lines = proxy_ ? proxy_->collection() : nullptr;
    // A fresh panel that is docked nowhere takes the old one's place, because methods such as
    // setState() and toggleSidebar() use panel_ without a null check.
    panel_ = std::make_shared<ChatPanel>();
    panel_->setChatMessages(lines);
}

}  // namespace kalvo
