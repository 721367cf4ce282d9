/*
 * Replaces a description's list of actions and tells its listeners with a property change event.
 */
#include "module/userStreamBar/ActionBubbleDescription.h"

#include "module/userStreamBar/ActionBubbleActionDescription.h"
#include "platform/events/PropertyChangeEvent.h"

namespace kalvo {

void ActionBubbleDescription::setActions(Actions v) {
    if (v == actions_) return;
    actions_ = std::move(v);
    // Old and new value are sent empty, so a listener has to read the actions from the description
    // itself.
    announce("actions", Value(), Value());
}

void ActionBubbleDescription::announce(const char* field, Value old, Value now) {
    dispatchEvent(platform::PropertyChangeEvent::createUpdateEvent(this, Text(field), std::move(old), std::move(now)));
}

}  // namespace kalvo
