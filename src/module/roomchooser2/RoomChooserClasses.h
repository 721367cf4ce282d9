#pragma once

#include <vector>

#include "platform/value/ClassInfo.h"

namespace kalvo {

class TypeBridges;

// The member classes of the room chooser that declaration scripts may name.
std::vector<const ClassInfo*> roomChooserMemberClasses();
// The types that cross call proxies from the room chooser.
void registerRoomChooserTypeBridges(TypeBridges& bridges);

}  // namespace kalvo
