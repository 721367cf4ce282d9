#pragma once

#include "domain/Shared.gen.h"
#include "module/chat/ChatLineFields.h"

namespace kalvo {

// A line that carries a message for the room's objects, which the room reads.
class PublicChatObjectMessageImpl : public ChatLineFields<PublicChatObjectMessage> {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
