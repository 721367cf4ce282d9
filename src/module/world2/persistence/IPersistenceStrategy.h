#pragma once

#include <memory>

#include "platform/value/Object.h"

namespace kalvo {

// How one kind of room object keeps state on the server beside the room file. One instance per
// kind serves every object of that kind and keeps no state of its own.
class IPersistenceStrategy {
public:
    virtual ~IPersistenceStrategy() = default;
    // The kind's name, as room objects and products carry it.
    virtual Text type() const = 0;
    // Copies what the product's attributes (a map of name to text) give this kind into the
    // object's properties; kinds that take nothing from the product do nothing.
    virtual void applyProductAttributes(const std::shared_ptr<Object>& persistable,
                                        const std::shared_ptr<Object>& attributes) = 0;
    // The add declarations (AddPropertyDeclaration) to send again when the object's server-owned
    // state is missing; empty when nothing is missing or the kind keeps no such state.
    virtual ValueList checkStatusAndInjectAddDeclarationsIfMissing(const std::shared_ptr<Object>& persistable) {
        (void)persistable;
        return {};
    }
};

}  // namespace kalvo
