/*
 * Ties the complete IAlertCreator type to its qualified string name in the given TypeBridges.
 */
#include "module/alert/AlertTypeBridges.h"

#include "callproxy/TypeBridge.h"
#include "module/alert/IAlertCreator.h"

namespace kalvo {

void registerAlertTypeBridges(TypeBridges& bridges) {
    bridges.registerType<IAlertCreator>("kalvo::IAlertCreator");
}

}  // namespace kalvo
