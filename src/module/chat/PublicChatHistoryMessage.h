#pragma once

#include "module/chat/PublicChatLocalMessageImpl.h"

namespace kalvo {

// One line of a public room's chat history, listed on entry; never sent.
class PublicChatHistoryMessage : public PublicChatLocalMessageImpl {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
