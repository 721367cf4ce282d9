#pragma once

#include <memory>

#include "domain/content/IChatMessage.h"
#include "platform/events/Event.h"

namespace kalvo {

// A chat line on its way: the panel raises CHAT_MESSAGE_SEND (cancellable) with the line the user
// sends; CHAT_MESSAGE_RECEIVED hands a line to the chat's list.
class KalvoChatEvent : public Event {
public:
    static constexpr const char* CHAT_MESSAGE_SEND = "chatMessageSend";
    static constexpr const char* CHAT_MESSAGE_RECEIVED = "chatMessageReceived";

    KalvoChatEvent(Text type, std::shared_ptr<IChatMessage> line, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), chatMessage(std::move(line)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    EventPtr clone() const override {
        return std::make_shared<KalvoChatEvent>(type(), chatMessage, bubbles(), cancelable());
    }

    std::shared_ptr<IChatMessage> chatMessage;
};

}  // namespace kalvo
