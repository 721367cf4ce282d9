#pragma once

#include <vector>

#include "platform/value/ClassInfo.h"

namespace kalvo {

class TypeBridges;

// The types that cross call proxies from the room chooser.
void registerRoomChooserTypeBridges(TypeBridges& bridges);

}  // namespace kalvo
