/*
 * Turns a Kind table into the property declarations, attribute hints, editor entry and repair of a
 * counter object. Add and remove declare every place of the kind, update only the marked ones. The
 * repair check runs the add path again, so whatever add refuses is not repaired either. The
 * methods keep no state between calls beyond the kind and the editor factory, and an object of
 * another class yields empty results.
 */
#include "module/world2/persistence/strategies/CounterStrategy.h"

#include <string>

#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/persistence/strategies/StrategySupport.h"

namespace kalvo {

namespace {

std::shared_ptr<World2PersistableObject> objectOf(const std::shared_ptr<Object>& persistable) {
    return std::dynamic_pointer_cast<World2PersistableObject>(persistable);
}

}  // namespace

ValueList CounterStrategy::getAddPropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) {
    auto object = objectOf(persistable);
    if (!object) return {};
    // The sku is checked before any declaration is built, so a refused click counter declares none
    // of its places.
    if (kind_.clickCounter && strategy::skuOf(*object).empty()) {
        strategy::refuse(*object,
                         "will not add MAVOneCounter persistable object declaration, because it has no sku set, maybe "
                         "you are adding it by uri?");
        return {};
    }
    // The click counter ignores the caller's path here and in the remove below. The two must
    // choose alike, or a remove would name a different path than the add did. Updates keep the
    // path they are given.
    const Text declaredPath = kind_.clickCounter ? strategy::containerPath(*object) : path;
    ValueList out;
    for (const auto place : kind_.places) {
        // Every place is declared, even one without a marked value: it then goes out with null, so
        // the property still comes into being.
        Value value = strategy::marked(*object, place) ? strategy::transientValue(*object, place) : Value::null();
        out.push_back(strategy::asValue(
            strategy::makeAdd(strategy::keyOf(*object, place), declaredPath, kind_.type, *object, std::move(value))));
    }
    return out;
}

ValueList CounterStrategy::getRemovePropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) {
    auto object = objectOf(persistable);
    if (!object) return {};
    const Text declaredPath = kind_.clickCounter ? strategy::containerPath(*object) : path;
    ValueList out;
    for (const auto place : kind_.places)
        out.push_back(strategy::asValue(
            strategy::makeRemove(strategy::keyOf(*object, place), declaredPath, kind_.type, *object)));
    return out;
}

ValueList CounterStrategy::getUpdatePropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) {
    auto object = objectOf(persistable);
    if (!object) return {};
    ValueList out;
    // Unmarked places are skipped instead of sent as null, unlike in the add. With only the
    // counter marked, a OneCounter gives one declaration, for "transients.counter"; with nothing
    // marked the list is empty.
    for (const auto place : kind_.places)
        if (strategy::marked(*object, place))
            out.push_back(strategy::asValue(strategy::makeUpdate(strategy::keyOf(*object, place), path, kind_.type,
                                                                 *object, strategy::transientValue(*object, place))));
    return out;
}

// The id names the object, not a place, so all places of a kind share it and the path plays no
// part.
Text CounterStrategy::getPropertyDeclarationID(const std::shared_ptr<Object>& persistable, const Text&) {
    auto* object = dynamic_cast<World2PersistableObjectImpl*>(persistable.get());
    return object ? strategy::containerAndObjectId(*object) : Text();
}

ValueList CounterStrategy::getAttributeHints() {
    ValueList out;
    for (const auto& hint : kind_.hints) {
        auto record = std::make_shared<PersistableAttributeHint>();
        record->setName(Text(hint.name));
        record->setType(Text(hint.type));
        record->setDescription(Text(hint.description));
        out.push_back(Value(std::static_pointer_cast<Object>(record)));
    }
    return out;
}

void CounterStrategy::applyProductAttributes(const std::shared_ptr<Object>& persistable,
                                             const std::shared_ptr<Object>& attributes) {
    ProductAttributeCopy::apply(persistable, attributes, kind_.rules);
}

void CounterStrategy::addEditors(const std::shared_ptr<Object>& persistable, const std::shared_ptr<Array>& editors) {
    auto object = objectOf(persistable);
    if (kind_.clickCounter || !object || !editors || !editorFactory_ || !object->properties()) return;
    const Value* allowed = object->properties()->members().find("actionTextEditAllow");
    // The property has to be a real boolean, which applyProductAttributes makes from the text "1".
    // A raw "1" set by other means does not open the editor.
    if (!allowed || !allowed->isBool() || !allowed->asBool()) return;
    editors->push(strategy::editorEntry(persistable, editorFactory_));
}

ValueList CounterStrategy::checkStatusAndInjectAddDeclarationsIfMissing(const std::shared_ptr<Object>& persistable) {
    auto object = objectOf(persistable);
    if (!object) return {};
    const auto& transients = object->transients();
    // The presence of the entry is tested, not its value, so a counter of 0 or null is not
    // declared again.
    if (transients && transients->members().find(kind_.counterState)) return {};
    strategy::traceMissingState(persistable, std::string(kind_.type) + " without counter state");
    // The object's own path is used because this check receives none.
    return getAddPropertyDeclarations(persistable, object->getPath());
}

}  // namespace kalvo
