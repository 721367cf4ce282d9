#pragma once

#include <memory>

#include "platform/value/Object.h"

namespace kalvo {

// How one kind of room object keeps state on the server beside the room file. One instance per
// kind serves every object of that kind and keeps no state of its own beyond its editor's factory.
//
// Declarations are the wire's AddPropertyDeclaration, UpdatePropertyDeclaration and
// RemovePropertyDeclaration; path is "children." + the uid of the object's container.
class IPersistenceStrategy {
public:
    virtual ~IPersistenceStrategy() = default;
    // The kind's name, as room objects and products carry it.
    virtual Text type() const = 0;
    virtual ValueList getAddPropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) = 0;
    virtual ValueList getRemovePropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) = 0;
    // One per changed place that the object's updatedProperties names.
    virtual ValueList getUpdatePropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) = 0;
    // The name of the object inside one accumulator.
    virtual Text getPropertyDeclarationID(const std::shared_ptr<Object>& persistable, const Text& path) = 0;
    // PersistableAttributeHint records documenting the product attributes the kind understands.
    virtual ValueList getAttributeHints() = 0;
    // Copies what the product's attributes (a map of name to text) give this kind into the
    // object's properties; kinds that take nothing from the product do nothing.
    virtual void applyProductAttributes(const std::shared_ptr<Object>& persistable,
                                        const std::shared_ptr<Object>& attributes) = 0;
    // Appends editor entries ({obj, editor}: the object and a factory of its editor view).
    virtual void addEditors(const std::shared_ptr<Object>& persistable, const std::shared_ptr<Array>& editors) = 0;
    // The add declarations to send again when the object's server-owned state is missing; empty
    // when nothing is missing or the kind keeps no such state.
    virtual ValueList checkStatusAndInjectAddDeclarationsIfMissing(const std::shared_ptr<Object>& persistable) = 0;
};

}  // namespace kalvo
