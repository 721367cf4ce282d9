/*
 * Fills a functional item from its product attributes and reports a missing status as a property
 * to be added. The copying is left to ProductAttributeCopy. The status check only reads the item
 * and returns the declaration to its caller, or an empty list if there is nothing to declare.
 */
#include "module/world2/persistence/HLO.h"

#include "core/logging/Trazer.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "module/world2/persistence/ProductAttributeCopy.h"

namespace kalvo {

void HLO::applyProductAttributes(const std::shared_ptr<Object>& persistable,
                                 const std::shared_ptr<Object>& attributes) {
    static const ProductAttributeCopy::Rules rules{.title = true};
    ProductAttributeCopy::apply(persistable, attributes, rules);
}

ValueList HLO::checkStatusAndInjectAddDeclarationsIfMissing(const std::shared_ptr<Object>& persistable) {
    auto object = std::dynamic_pointer_cast<World2PersistableObject>(persistable);
    if (!object) return {};
    const auto& transients = object->transients();
    // Missing transients, a missing member and a null value all count as no status.
    const Value* status = transients ? transients->members().find("status") : nullptr;
    if (status && !status->isNullish()) return {};
    const auto container = object->parent();
    const auto info = container ? container->inventoryInfo() : nullptr;
    const Text sku = info ? info->sku() : Text();
    const int32_t lineItemId = info ? info->lineItemId() : 0;
    // Traced before the SKU check, so refused items leave a trace too.
    Trazer::traze(Value(persistable), {Value(Text("functional item without status: sku " + sku.str() + ", line item " +
                                                  std::to_string(lineItemId)))});
    if (sku.empty()) return {};
    auto declaration = std::make_shared<AddPropertyDeclaration>();
    // The key names the item and the path its container: item 12 in container 7 gives
    // "children.12.transients.status" and "children.7".
    declaration->setKey(Text("children." + object->uid().str() + ".transients.status"));
    declaration->setPath(Text("children." + (container ? container->uid().str() : std::string("null"))));
    declaration->setType(Text(TYPE));
    declaration->setLineItemId(lineItemId);
    declaration->setSku(sku);
    declaration->setValue(Value::null());
    return ValueList{Value(std::static_pointer_cast<Object>(declaration))};
}

}  // namespace kalvo
