#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "domain/room/RoomUpdates.gen.h"
#include "module/world2/persistence/IPersistenceStrategy.h"

namespace kalvo {

// The strategies of the persistable kinds, by type name, per runtime. A later registration of a
// type replaces the earlier one; nothing is ever unregistered.
//
// An instance is the declaration accumulator of one own room: what the next save declares about
// the room's shared properties and pets.
class PersistenceUtil {
public:
    // Holds empty declarations.
    PersistenceUtil();

    static void registerPersistenceStrategy(std::shared_ptr<IPersistenceStrategy> strategy);
    // The strategy registered for the type, or null.
    static std::shared_ptr<IPersistenceStrategy> getPersistenceStrategy(std::string_view type);
    // Forwards to the type's strategy; a type without one changes nothing.
    static void applyProductAttributes(const std::shared_ptr<Object>& attributes, std::string_view type,
                                       const std::shared_ptr<Object>& persistable);
    // The type's add declarations for the object's missing server-owned state; empty without a
    // strategy for the type.
    static ValueList checkStatusAndInjectAddDeclarationsIfMissing(std::string_view type,
                                                                  const std::shared_ptr<Object>& persistable);

    const std::shared_ptr<PropertyDeclarations>& propertyDeclarations() const { return propertyDeclarations_; }
    void setPropertyDeclarations(std::shared_ptr<PropertyDeclarations> d) { propertyDeclarations_ = std::move(d); }
    // Created, filled and read by the room model; a reset keeps it.
    const std::shared_ptr<PetDeclarations>& petDeclarations() const { return petDeclarations_; }
    void setPetDeclarations(std::shared_ptr<PetDeclarations> d) { petDeclarations_ = std::move(d); }
    // Empties the three property declaration lists.
    void reset();
    // The objects' (IPersistable) add declarations; one that a pending remove of the same property
    // cancels is dropped together with that remove.
    void addPersistables(const ValueList& persistables);
    // The objects' update declarations; a property still to be added takes the new value in its
    // add declaration, and a property updated before keeps only the latest update.
    void updatePersistables(const ValueList& persistables);

private:
    std::shared_ptr<PropertyDeclarations> propertyDeclarations_;
    std::shared_ptr<PetDeclarations> petDeclarations_;
};

}  // namespace kalvo
