#pragma once

#include "domain/Shared.gen.h"
#include "module/chat/ChatLineFields.h"

namespace kalvo {

// A line that a user typed or that a module composed for the user.
class PublicChatMessageImpl : public ChatLineFields<PublicChatMessage> {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
