#pragma once

#include "platform/value/ClassInfo.h"

namespace kalvo::platform {

// Registers the messages of the messaging client by name and under their wire aliases, the
// small forms ("DSK", "DSA", "DSC") included: what both ends of the broker link read and write.
void registerMessagingClasses(ClassRegistry& registry);

}  // namespace kalvo::platform

namespace kalvo {
using platform::registerMessagingClasses;
}  // namespace kalvo
