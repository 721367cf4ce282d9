/*
 * Picks a content class's ticker rule by comparing class info addresses, so a class derived from a
 * listed one does not inherit its rule.
 */
#include "module/userStreamBar/model/UserStreamBarConfig.h"

#include "domain/Messages.gen.h"
#include "domain/Shared.gen.h"

namespace kalvo {

TickerFilter UserStreamBarConfig::tickerFilterByContentClass(const ClassInfo& contentClass) {
    if (&contentClass == &UserRoomEnteredMessage::classInfoStatic() ||
        &contentClass == &UserProfileVisitedMessage::classInfoStatic() ||
        &contentClass == &ConversationStartedNotification::classInfoStatic() ||
        &contentClass == &MessageNotification::classInfoStatic())
        return {true, false};
    // Both flags stay false.
    return {};
}

}  // namespace kalvo
