/*
 * Replaces the fields whose setters announce empty old and new values instead of the real ones, so
 * a listener must read the getter again.
 */
#include "module/userStreamBar/model/ActionBubbleDescription.h"

#include "domain/profile/BaseProfile.gen.h"
#include "module/userStreamBar/model/ActionBubbleActionDescription.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

ActionBubbleDescription::ActionBubbleDescription() : disabledActions_(std::make_shared<ArrayCollection>()) {}

void ActionBubbleDescription::setImageParams(std::vector<Value> v) {
    // There is no comparison here, so setting an equal list announces again.
    imageParams_ = std::move(v);
    announce("imageParams", Value(), Value());
}

void ActionBubbleDescription::setVipStatus(std::shared_ptr<VipStatus> v) {
    // Compared by pointer: passing the same object after editing it in place announces nothing.
    if (v == vipStatus_) return;
    vipStatus_ = std::move(v);
    announce("vipStatus", Value(), Value());
}

void ActionBubbleDescription::setActions(Actions v) {
    if (v == actions_) return;
    actions_ = std::move(v);
    announce("actions", Value(), Value());
}

void ActionBubbleDescription::announce(const char* field, Value old, Value now) {
    dispatchEvent(platform::PropertyChangeEvent::createUpdateEvent(this, Text(field), std::move(old), std::move(now)));
}

}  // namespace kalvo
