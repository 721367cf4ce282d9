/*
 * Keeps one row's data and announces a replaced online state to its listeners.
 */
#include "module/userStreamBar/view/UserStreamBarItemWrapper.h"

#include "domain/profile/BaseProfile.gen.h"
#include "module/userStreamBar/model/ActionBubbleDescription.h"
#include "platform/events/PropertyChangeEvent.h"

namespace kalvo {

UserStreamBarItemWrapper::UserStreamBarItemWrapper(uint32_t profileId, std::shared_ptr<IOnlineStatus> onlineState,
                                                   std::shared_ptr<Object> content)
    : profileId_(profileId), onlineState_(std::move(onlineState)), content_(std::move(content)) {}

void UserStreamBarItemWrapper::setOnlineState(std::shared_ptr<IOnlineStatus> state) {
    // Compares pointers, so setting the same object again raises nothing, even if its contents
    // changed.
    if (state == onlineState_) return;
    // The old state is kept for the event, which goes out after the new one is stored: a listener
    // that reads onlineState() gets the new state.
    auto old = std::move(onlineState_);
    onlineState_ = std::move(state);
    dispatchEvent(platform::PropertyChangeEvent::createUpdateEvent(
        this, Text("onlineState"), Value(std::dynamic_pointer_cast<Object>(old)),
        Value(std::dynamic_pointer_cast<Object>(onlineState_))));
}

}  // namespace kalvo
