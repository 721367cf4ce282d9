/*
 * Fills the given registry by passing it first to the generated class mappings, then to the
 * catalogue, content, profile, room and service functions in turn.
 */
#include "domain/DomainTypeBridges.h"

#include "callproxy/TypeBridge.h"
#include "domain/DefaultClassMappings.gen.h"

namespace kalvo {

void registerDomainTypeBridges(TypeBridges& bridges) {
    DefaultClassMappings::registerTypeBridges(bridges);
    registerCatalogueTypeBridges(bridges);
    registerContentTypeBridges(bridges);
    registerProfileTypeBridges(bridges);
    registerRoomTypeBridges(bridges);
    registerServiceTypeBridges(bridges);
}

}  // namespace kalvo
