#pragma once

namespace kalvo {

class TypeBridges;

// Every type bridge of the client, registered with one runtime by an explicit call at start-up
// (and by each test that makes its own runtime): the core's, then the UI kit's.
void registerClientTypeBridges(TypeBridges& bridges);

}  // namespace kalvo
