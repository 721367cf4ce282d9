/*
 * Lists the class descriptors of the chat's proxy, mediator and bubble manager, so that they can
 * be found together.
 */
#include "module/chat/ChatClasses.h"

#include "module/chat/ChatBubbleManager.h"
#include "module/chat/ChatMediator.h"
#include "module/chat/ChatProxy.h"
#include "module/chat/KalvoChatEvent.h"

namespace kalvo {

std::vector<const ClassInfo*> chatMemberClasses() {
    return {&ChatProxy::classInfoStatic(), &ChatMediator::classInfoStatic(), &ChatBubbleManager::classInfoStatic()};
}

}  // namespace kalvo
