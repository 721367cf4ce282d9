/*
 * Connects the chat view to the message list in the window's ProfileProxy2. initialize() takes the
 * partner id and the list from the proxy, gives the list to the view and listens for changes, so a
 * line added by another holder of that list reaches the view through linesChanged(). In the other
 * direction the view's send event goes through sendRequested() to sendLine(), which sends the line
 * to the partner and then adds it to the same list.
 */
#include "module/profile2/controller/ChatProfileModulMediator.h"

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/utils/TimeUtils.h"
#include "domain/Shared.gen.h"
#include "module/profile2/Profile2.texts.h"
#include "module/profile2/controller/Profile2Controller.h"
#include "module/profile2/model/ModuleMediatorMappings.h"
#include "module/profile2/model/ProfileProxy2.h"
#include "module/profile2/view/ChatModuleComponent.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

ChatProfileModulMediator::ChatProfileModulMediator()
    : ProfileModuleMediator(ModuleMediatorMappings::PRIVATE_CHAT_MODULE, texts::prfile::tab_chat) {}

ChatProfileModulMediator::~ChatProfileModulMediator() = default;

void ChatProfileModulMediator::initialize() {
    auto context = facade();
    auto model =
        context ? std::dynamic_pointer_cast<ProfileProxy2>(context->retrieveProxy(Text(ProfileProxy2::NAME))) : nullptr;
    // Without a proxy the partner id stays 0 and the list null; the view is still built, but
    // sendLine() then returns without sending.
    if (model) {
        partnerId_ = model->profileId;
        messages_ = model->chatMessages;
    }
    getViewComponent();
    view_->setMessages(messages_);
    // Lines that arrive while the tab is open show at once.
    if (messages_)
        listChange_ = collectionEvents(*messages_)
                          .addEventListener(Text(CollectionEvent::COLLECTION_CHANGE),
                                            weakly(&ChatProfileModulMediator::linesChanged));
}

void ChatProfileModulMediator::dispose() {
    send_.reset();
    // Ends the subscription before the list is let go, so later changes to a list that others
    // still hold no longer reach this tab.
    listChange_.reset();
    messages_.reset();
}

std::shared_ptr<platform::UIComponent> ChatProfileModulMediator::getViewComponent() {
    if (!view_) {
        view_ = std::make_shared<ChatModuleComponent>();
        send_ = view_->addEventListener(Text(ChatModuleComponent::PRIVATE_CHAT_MESSAGE_SEND),
                                        weakly(&ChatProfileModulMediator::sendRequested));
    }
    return view_;
}

void ChatProfileModulMediator::sendRequested(Event& event) {
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&event);
    if (!data) return;
    // A predefined line comes as a whole message, a typed one as its text.
    if (auto line = data->data.as<PrivateChatMessage>())
        sendLine(line->message());
    else
        sendLine(data->data.asText());
}

void ChatProfileModulMediator::sendLine(const Text& text) {
    if (text.isNull() || text.empty() || partnerId_ == 0) return;
    auto users = available<IUserHost>(contexts::User);
    auto user = users ? users->authUser() : nullptr;
    auto rpc = available<IMessagingManager>(contexts::RPCManager);
    if (!user || !rpc) return;
    auto line = std::make_shared<PrivateChatMessage>();
    // The receiving Profile2Controller goes by the sender id and overwrites name and time with its
    // own values; here both serve the copy that joins the own list.
    line->setSenderId(user->profileId());
    line->setSender(user->name());
    line->setMessage(text);
    line->setTimestamp(TimeUtils::currentTime()->time());
    // Has to be read before the line is added below: an empty list gives true for the first line,
    // while the second finds length 1 and gives false. The receiving controller raises its
    // conversation-started notice from this flag.
    line->setIsFirstMessage(!messages_ || messages_->length() == 0);
    auto message = std::make_shared<platform::AsyncMessage>();
    message->setHeader("KalvoType", Value(Text(Profile2Controller::PRIVATE_CHAT_TYPE)));
    message->body = Value(std::static_pointer_cast<Object>(line));
    rpc->sendToUser(partnerId_, message, nullptr);
    // The own line joins the conversation at once.
    if (messages_) messages_->addItem(Value(std::static_pointer_cast<Object>(line)));
}

void ChatProfileModulMediator::linesChanged() {
    if (view_) view_->linesChanged();
}

}  // namespace kalvo
