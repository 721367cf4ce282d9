#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/persistence/IPersistenceStrategy.h"
#include "domain/room/RoomUpdates.gen.h"

namespace kalvo {

// The strategies of the persistable kinds, by type name, per runtime. A later registration of a
// type replaces the earlier one; nothing is ever unregistered. Persistables reach their strategy
// only through the static forwarders; a type without a strategy gets empty answers.
//
// An instance is the declaration accumulator of one own room: what the next save declares about
// the room's persisted properties, with pairs that undo each other (taken out and put back, put
// in and taken out again) cancelled through two indexes: by line item and by full address.
class PersistenceUtil {
public:
    // Holds empty declarations.
    PersistenceUtil();

    static void registerPersistenceStrategy(std::shared_ptr<IPersistenceStrategy> strategy);
    // The strategy registered for the type, or null.
    static std::shared_ptr<IPersistenceStrategy> getPersistenceStrategy(std::string_view type);

    static ValueList getAddPropertyDeclarations(std::string_view type, const Text& path,
                                                const std::shared_ptr<Object>& persistable);
    static ValueList getRemovePropertyDeclarations(std::string_view type, const Text& path,
                                                   const std::shared_ptr<Object>& persistable);
    static ValueList getUpdatePropertyDeclarations(std::string_view type, const Text& path,
                                                   const std::shared_ptr<Object>& persistable);
    // "" without a strategy for the type.
    static Text getPropertyDeclarationID(std::string_view type, const Text& path,
                                         const std::shared_ptr<Object>& persistable);
    static ValueList getAttributeHints(std::string_view type);
    static void applyProductAttributes(const std::shared_ptr<Object>& attributes, std::string_view type,
                                       const std::shared_ptr<Object>& persistable);
    // Each persistable (IPersistable) takes the attributes through its own applyProductAttributes.
    static void applyProductAttributesPersistables(const std::shared_ptr<Object>& attributes,
                                                   const ValueList& persistables);
    static void addEditors(std::string_view type, const std::shared_ptr<Object>& persistable,
                           const std::shared_ptr<Array>& editors);
    static ValueList checkStatusAndInjectAddDeclarationsIfMissing(std::string_view type,
                                                                  const std::shared_ptr<Object>& persistable);

    const std::shared_ptr<PropertyDeclarations>& propertyDeclarations() const { return propertyDeclarations_; }
    void setPropertyDeclarations(std::shared_ptr<PropertyDeclarations> d) { propertyDeclarations_ = std::move(d); }
    // Created, filled and read by the room model; a reset keeps it.
    const std::shared_ptr<PetDeclarations>& petDeclarations() const { return petDeclarations_; }
    void setPetDeclarations(std::shared_ptr<PetDeclarations> d) { petDeclarations_ = std::move(d); }

    // New empty lists and indexes; the pet declarations stay.
    void reset();
    // Each persistable's (IPersistable) add declarations; one that meets a pending removal of its
    // property cancels it and is dropped, and the persistable then counts as one that was there.
    void addPersistables(const ValueList& persistables);
    // Each persistable's remove declarations; one that meets a pending add (or, without line item,
    // a pending update) of its property cancels it and is dropped.
    void removePersistables(const ValueList& persistables);
    // Each persistable's update declarations. A persistable added since the last save sends none:
    // its pending add declarations take the new values.
    void updatePersistables(const ValueList& persistables);

private:
    using Entry = std::vector<std::shared_ptr<PropertyDeclaration>>;

    static std::string fullAddress(const PropertyDeclaration& declaration);
    static void eraseFrom(Entry& entry, const PropertyDeclaration& declaration);
    void eraseFromLineItem(const PropertyDeclaration& declaration);
    void eraseFromAddress(const PropertyDeclaration& declaration);
    // Takes the declaration out of its list (add, update or remove).
    void withdrawFromList(const PropertyDeclaration& declaration);
    // Keeps the address entry up to its position: it and every declaration after it leave.
    void cutAddressAt(const std::string& address, const PropertyDeclaration& declaration);
    void record(const std::shared_ptr<PropertyDeclaration>& declaration, int32_t lineItemId, ArrayCollection& list);
    // False when the declaration was dropped.
    bool addOne(const std::shared_ptr<AddPropertyDeclaration>& add);
    void removeOne(const std::shared_ptr<RemovePropertyDeclaration>& remove);

    std::shared_ptr<PropertyDeclarations> propertyDeclarations_;
    std::shared_ptr<PetDeclarations> petDeclarations_;
    std::unordered_map<int32_t, Entry> byLineItem_;
    std::unordered_map<std::string, Entry> byAddress_;
    std::unordered_map<std::string, Value> added_;
};

}  // namespace kalvo
