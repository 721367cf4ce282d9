#pragma once

namespace kalvo {

class TypeBridges;

// The type bridges of the wire model, registered by explicit calls at start-up.

// Every generated wire class, the hand-written role interfaces beside them and the service stubs.
void registerDomainTypeBridges(TypeBridges& bridges);

void registerCatalogueTypeBridges(TypeBridges& bridges);
void registerContentTypeBridges(TypeBridges& bridges);
void registerProfileTypeBridges(TypeBridges& bridges);
void registerRoomTypeBridges(TypeBridges& bridges);
void registerServiceTypeBridges(TypeBridges& bridges);

}  // namespace kalvo
