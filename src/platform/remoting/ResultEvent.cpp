/*
 * Describes ResultEvent to the reflection system with three properties that have getters only, so
 * this table gives no way to set them.
 */
#include "platform/remoting/ResultEvent.h"

namespace kalvo::platform {

// Class info written by hand: its property table is code.
const ClassInfo& ResultEvent::classInfoStatic() {
    static const PropertyInfo props[] = {
        {.name = "result",
         .type = "any",
         .getter = [](const Object& o) { return static_cast<const ResultEvent&>(o).result; }},
        {.name = "token",
         .type = "AsyncToken",
         .getter = [](const Object& o) { return Value(static_cast<const ResultEvent&>(o).token); }},
        {.name = "message",
         .type = "IMessage",
         .getter = [](const Object& o) { return Value(static_cast<const ResultEvent&>(o).message); }},
    };
    // No factory or alias is given, unlike for RemotingMessage: the constructor needs a result, a
    // token and a message.
    static const ClassInfo info(
        {.qualifiedName = "mx.rpc.events::ResultEvent", .base = &Event::classInfoStatic(), .properties = props});
    return info;
}

}  // namespace kalvo::platform
