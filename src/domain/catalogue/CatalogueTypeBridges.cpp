#include "callproxy/TypeBridge.h"
#include "domain/catalogue/Appearance.api.h"
#include "domain/catalogue/Catalogue.api.h"
#include "domain/catalogue/IProduct.h"

namespace kalvo {

namespace {

// Call interfaces name the catalogue interfaces by forward declaration only; the bridges convert.
[[maybe_unused]] const bool kBridgesRegistered =
    (TypeBridges::registerType<IProduct>("kalvo::IProduct"), TypeBridges::registerType<ILineItem>("kalvo::ILineItem"),
     TypeBridges::registerType<IRenderConfig>("kalvo::IRenderConfig"), true);

}  // namespace

}  // namespace kalvo
