/*
 * Keeps the room chat's list of lines and turns away those from senders on the user's own
 * blacklist, which is read afresh from the profile for each line.
 */
#include "module/chat/ChatProxy.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "module/chat/KalvoChatEvent.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

ChatProxy::ChatProxy() : collection_(std::make_shared<ArrayCollection>()) {}

void ChatProxy::initialize() {
    // A user given earlier through setAuthUser() is kept. If no user host is available, authUser_
    // stays null and received() lists nothing until a user is set.
    if (authUser_) return;
    if (auto user = available<IUserHost>(contexts::User)) authUser_ = user->authUser();
}

void ChatProxy::dispose() {
    clear();
}

bool ChatProxy::blacklisted(int32_t profileId) const {
    auto profile = authUser_ ? authUser_->profile() : nullptr;
    auto list = profile ? profile->blacklistedProfileIds() : nullptr;
    if (!list) return false;
    for (const Value& id : list->items())
        if (platform::toInt32(id) == profileId) return true;
    return false;
}

void ChatProxy::received(const KalvoChatEvent& event) {
    const auto& line = event.chatMessage;
    if (!authUser_ || !collection_ || !line || line->sender().isNull()) return;
    if (blacklisted(line->senderId())) return;
    // The collection holds values, so a line that is not also an Object cannot be stored and is
    // dropped.
    auto object = std::dynamic_pointer_cast<Object>(line);
    if (!object) return;
    collection_->addItem(Value(object));
}

void ChatProxy::clear() {
    if (collection_) collection_->removeAll();
}

}  // namespace kalvo
