#include "callproxy/TypeBridge.h"
#include "domain/DomainTypeBridges.h"
#include "domain/catalogue/Appearance.api.h"
#include "domain/catalogue/Catalogue.api.h"
#include "domain/catalogue/IProduct.h"

namespace kalvo {

// Call interfaces name the catalogue interfaces by forward declaration only; the bridges convert.
void registerCatalogueTypeBridges(TypeBridges& bridges) {
    bridges.registerType<IProduct>("kalvo::IProduct");
    bridges.registerType<ILineItem>("kalvo::ILineItem");
    bridges.registerType<IRenderConfig>("kalvo::IRenderConfig");
}

}  // namespace kalvo
