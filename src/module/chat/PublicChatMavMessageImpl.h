#pragma once

#include "domain/Shared.gen.h"
#include "module/chat/ChatLineFields.h"

namespace kalvo {

// One recent activity of a user room, listed on entry.
class PublicChatMavMessageImpl : public ChatLineFields<PublicChatMavMessage> {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Value roomActivityType() const { return get("roomActivityType"); }
    void setRoomActivityType(Value type) { set(Text("roomActivityType"), std::move(type)); }
};

}  // namespace kalvo
