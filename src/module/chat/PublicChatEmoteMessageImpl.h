#pragma once

#include "domain/Shared.gen.h"
#include "module/chat/ChatLineFields.h"

namespace kalvo {

// An emote: its message is the emote's name.
class PublicChatEmoteMessageImpl : public ChatLineFields<PublicChatEmoteMessage> {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
