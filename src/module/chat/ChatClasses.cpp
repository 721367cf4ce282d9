#include "module/chat/ChatClasses.h"

#include "module/chat/ChatBubbleManager.h"
#include "module/chat/ChatMediator.h"
#include "module/chat/ChatProxy.h"
#include "module/chat/KalvoChatEvent.h"

namespace kalvo {

const ClassInfo& KalvoChatEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.chat::KalvoChatEvent", .base = &Event::classInfoStatic()});
    return info;
}

std::vector<const ClassInfo*> chatMemberClasses() {
    return {&ChatProxy::classInfoStatic(), &ChatMediator::classInfoStatic(), &ChatBubbleManager::classInfoStatic()};
}

}  // namespace kalvo
