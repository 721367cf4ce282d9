/*
 * Fills a class registry with the messaging client's message types. The full messages and their
 * small forms go in both as classes and under the alias that their class info declares;
 * AbstractMessage goes in without an alias.
 */
#include "platform/remoting/MessagingClasses.h"

#include "platform/remoting/ErrorMessage.h"
#include "platform/remoting/MessageExt.h"
#include "platform/remoting/RemotingMessage.h"

namespace kalvo::platform {

void registerMessagingClasses(ClassRegistry& registry) {
    const ClassInfo* full[] = {&AsyncMessage::classInfoStatic(), &AcknowledgeMessage::classInfoStatic(),
                               &ErrorMessage::classInfoStatic(), &CommandMessage::classInfoStatic(),
                               &RemotingMessage::classInfoStatic()};
    registry.registerClass(AbstractMessage::classInfoStatic());
    // Each alias comes from the class info itself, so RemotingMessage's kAlias, for example, is
    // the alias used here.
    for (const ClassInfo* c : full) {
        registry.registerClass(*c);
        registry.registerAlias(c->declaredAlias(), *c);
    }
    const ClassInfo* small[] = {&AcknowledgeMessageExt::classInfoStatic(), &AsyncMessageExt::classInfoStatic(),
                                &CommandMessageExt::classInfoStatic()};
    for (const ClassInfo* c : small) {
        registry.registerClass(*c);
        registry.registerAlias(c->declaredAlias(), *c);
    }
}

}  // namespace kalvo::platform
