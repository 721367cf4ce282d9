#pragma once

namespace kalvo {

class TypeBridges;

// The notification centre's classes that call interfaces name by forward declaration only.
void registerAlertTypeBridges(TypeBridges& bridges);

}  // namespace kalvo
