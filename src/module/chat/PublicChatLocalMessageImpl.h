#pragma once

#include "domain/Shared.gen.h"
#include "module/chat/ChatLineFields.h"

namespace kalvo {

// A notice for the own list only; never sent.
class PublicChatLocalMessageImpl : public ChatLineFields<PublicChatLocalMessage> {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
