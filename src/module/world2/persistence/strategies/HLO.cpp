/*
 * Declares the single status place of a functional item and declares it again when the status has
 * gone. Add and the repair check share one path, so an item without sku is refused in both.
 * Product attributes go through ProductAttributeCopy with only the title rule switched on.
 */
#include "module/world2/persistence/strategies/HLO.h"

#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/persistence/strategies/ProductAttributeCopy.h"
#include "module/world2/persistence/strategies/StrategySupport.h"

namespace kalvo {

namespace {

std::shared_ptr<World2PersistableObject> objectOf(const std::shared_ptr<Object>& persistable) {
    return std::dynamic_pointer_cast<World2PersistableObject>(persistable);
}

}  // namespace

ValueList HLO::getAddPropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) {
    auto object = objectOf(persistable);
    if (!object) return {};
    if (strategy::skuOf(*object).empty()) {
        strategy::refuse(*object,
                         "will not add HLO persistable object declaration, because it has no sku set, maybe you are "
                         "adding it by uri?");
        return {};
    }
    // The caller's path is used here, whereas the remove below works out the container's path
    // itself and ignores its argument.
    return {strategy::asValue(strategy::makeAdd(strategy::keyOf(*object, PLACE), path, TYPE, *object, Value::null()))};
}

ValueList HLO::getRemovePropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text&) {
    auto object = objectOf(persistable);
    if (!object) return {};
    return {strategy::asValue(
        strategy::makeRemove(strategy::keyOf(*object, PLACE), strategy::containerPath(*object), TYPE, *object))};
}

Text HLO::getPropertyDeclarationID(const std::shared_ptr<Object>& persistable, const Text&) {
    auto* object = dynamic_cast<World2PersistableObjectImpl*>(persistable.get());
    return object ? strategy::containerAndObjectId(*object) : Text();
}

void HLO::applyProductAttributes(const std::shared_ptr<Object>& persistable,
                                 const std::shared_ptr<Object>& attributes) {
    // Built once, on the first call, and shared by all items. The number and flag lists stay
    // empty, so each copied attribute is stored as text: "client.size" with "5" gives the text
    // "5", not a number.
    static const ProductAttributeCopy::Rules rules{.title = true};
    ProductAttributeCopy::apply(persistable, attributes, rules);
}

ValueList HLO::checkStatusAndInjectAddDeclarationsIfMissing(const std::shared_ptr<Object>& persistable) {
    auto object = objectOf(persistable);
    if (!object) return {};
    const auto& transients = object->transients();
    const Value* status = transients ? transients->members().find("status") : nullptr;
    // A null status counts as lost here, unlike the counter kinds, where a null entry is enough.
    // The add declares the status with null, so until a real value arrives each further check
    // declares it again.
    if (status && !status->isNullish()) return {};
    strategy::traceMissingState(persistable, "functional item without status");
    return getAddPropertyDeclarations(persistable, object->getPath());
}

}  // namespace kalvo
