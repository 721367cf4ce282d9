/*
 * Routes questions about an object's persisted state to the strategy registered for its type, and
 * nets a run of edits into three lists: add, update and remove. Edits enter as persistables, which
 * are asked for their declarations; adds and removes then pass one by one through addOne and
 * removeOne, which either withdraw a pending opposite or record the newcomer. The lists, the two
 * indexes and added_ describe the same pending edits, so a change to one has to be carried to the
 * others. Membership in added_ decides whether a later change becomes an update or is written into
 * the pending add.
 */
#include "core/persistence/PersistenceUtil.h"

#include <algorithm>
#include <cstddef>

#include "domain/room/RoomObjects.gen.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

// The registry of one runtime, in the order types were first registered.
struct StrategyRegistry {
    std::vector<std::shared_ptr<IPersistenceStrategy>> strategies;
};

// Fetched anew on each call, so a strategy registered in one runtime is not found from another.
StrategyRegistry& registry() {
    return platform::perRuntime<StrategyRegistry>();
}

// Here 0 means "no line item": such a declaration is indexed by address alone. A declaration of
// another kind also gives 0.
int32_t lineItemOf(const PropertyDeclaration& declaration) {
    if (const auto* add = dynamic_cast<const AddPropertyDeclaration*>(&declaration)) return add->lineItemId();
    if (const auto* update = dynamic_cast<const UpdatePropertyDeclaration*>(&declaration)) return update->lineItemId();
    if (const auto* remove = dynamic_cast<const RemovePropertyDeclaration*>(&declaration)) return remove->lineItemId();
    return 0;
}

template <class T>
bool is(const std::shared_ptr<PropertyDeclaration>& declaration) {
    return dynamic_cast<const T*>(declaration.get()) != nullptr;
}

// The first declaration of the kind whose key is the key; null when none.
template <class T>
std::shared_ptr<PropertyDeclaration> findByKey(const std::vector<std::shared_ptr<PropertyDeclaration>>& entry,
                                               const Text& key) {
    // The entry is already narrowed to one line item or one address, so kind and key are enough to
    // match. The result is an owner of its own, which callers rely on while they take the
    // declaration out of the list and the indexes.
    for (const auto& d : entry)
        if (is<T>(d) && d->key() == key) return d;
    return nullptr;
}

// Declarations of the kind, in the order the persistable gave them.
template <class T>
std::vector<std::shared_ptr<T>> declarationsOf(const std::shared_ptr<ArrayCollection>& list) {
    std::vector<std::shared_ptr<T>> out;
    // A persistable may answer with no list at all, which counts as no declarations; items of
    // another kind are passed over.
    if (!list) return out;
    for (const auto& item : list->items())
        if (auto d = item.as<T>()) out.push_back(std::move(d));
    return out;
}

// The key of added_. An object has to give the same ID when it is added, updated and removed, or
// its mark in added_ is missed.
std::string idOf(IPersistable& persistable) {
    return persistable.getPropertyDeclarationID().str();
}

}  // namespace

// --- the registry

void PersistenceUtil::registerPersistenceStrategy(std::shared_ptr<IPersistenceStrategy> strategy) {
    if (!strategy) throw Error("a persistence strategy is required");
    auto& list = registry().strategies;
    const Text type = strategy->type();
    // A replacement takes the slot of the strategy it replaces, so there is one per type and the
    // order stays. The type was read beforehand because the moves below leave the pointer empty.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s->type() == type; });
    if (it != list.end())
        *it = std::move(strategy);
    else
        list.push_back(std::move(strategy));
}

std::shared_ptr<IPersistenceStrategy> PersistenceUtil::getPersistenceStrategy(std::string_view type) {
    for (const auto& s : registry().strategies)
        if (s->type().view() == type) return s;
    return nullptr;
}

ValueList PersistenceUtil::getAddPropertyDeclarations(std::string_view type, const Text& path,
                                                      const std::shared_ptr<Object>& persistable) {
    auto strategy = getPersistenceStrategy(type);
    // The strategy takes the object first and the path second, the reverse of the forwarder's own
    // order.
    return strategy ? strategy->getAddPropertyDeclarations(persistable, path) : ValueList{};
}

ValueList PersistenceUtil::getRemovePropertyDeclarations(std::string_view type, const Text& path,
                                                         const std::shared_ptr<Object>& persistable) {
    auto strategy = getPersistenceStrategy(type);
    return strategy ? strategy->getRemovePropertyDeclarations(persistable, path) : ValueList{};
}

ValueList PersistenceUtil::getUpdatePropertyDeclarations(std::string_view type, const Text& path,
                                                         const std::shared_ptr<Object>& persistable) {
    auto strategy = getPersistenceStrategy(type);
    return strategy ? strategy->getUpdatePropertyDeclarations(persistable, path) : ValueList{};
}

Text PersistenceUtil::getPropertyDeclarationID(std::string_view type, const Text& path,
                                               const std::shared_ptr<Object>& persistable) {
    auto strategy = getPersistenceStrategy(type);
    return strategy ? strategy->getPropertyDeclarationID(persistable, path) : Text("");
}

ValueList PersistenceUtil::getAttributeHints(std::string_view type) {
    auto strategy = getPersistenceStrategy(type);
    return strategy ? strategy->getAttributeHints() : ValueList{};
}

void PersistenceUtil::applyProductAttributes(const std::shared_ptr<Object>& attributes, std::string_view type,
                                             const std::shared_ptr<Object>& persistable) {
    if (auto strategy = getPersistenceStrategy(type)) strategy->applyProductAttributes(persistable, attributes);
}

void PersistenceUtil::applyProductAttributesPersistables(const std::shared_ptr<Object>& attributes,
                                                         const ValueList& persistables) {
    // Values that are not IPersistable are skipped without an error.
    for (const auto& object : persistables)
        if (auto* persistable = object.asPtr<IPersistable>()) persistable->applyProductAttributes(attributes);
}

void PersistenceUtil::addEditors(std::string_view type, const std::shared_ptr<Object>& persistable,
                                 const std::shared_ptr<Array>& editors) {
    if (auto strategy = getPersistenceStrategy(type)) strategy->addEditors(persistable, editors);
}

ValueList PersistenceUtil::checkStatusAndInjectAddDeclarationsIfMissing(std::string_view type,
                                                                        const std::shared_ptr<Object>& persistable) {
    auto strategy = getPersistenceStrategy(type);
    return strategy ? strategy->checkStatusAndInjectAddDeclarationsIfMissing(persistable) : ValueList{};
}

// --- the accumulator

PersistenceUtil::PersistenceUtil() {
    reset();
}

// The indexes and added_ must go together with the lists: an add left in an index would cancel the
// next removal of that property, although the add is no longer in a list. The previous
// declarations object is replaced and not emptied, so a holder of it keeps its contents.
void PersistenceUtil::reset() {
    auto declarations = std::make_shared<PropertyDeclarations>();
    declarations->setAdd(std::make_shared<ArrayCollection>());
    declarations->setUpdate(std::make_shared<ArrayCollection>());
    declarations->setRemove(std::make_shared<ArrayCollection>());
    propertyDeclarations_ = std::move(declarations);
    byLineItem_.clear();
    byAddress_.clear();
    added_.clear();
}

// Path "children.7" and key "color" give "children.7.color".
std::string PersistenceUtil::fullAddress(const PropertyDeclaration& declaration) {
    return declaration.path().str() + "." + declaration.key().str();
}

void PersistenceUtil::eraseFrom(Entry& entry, const PropertyDeclaration& declaration) {
    // Compares identity, not key, so another declaration with an equal key stays in the entry.
    std::erase_if(entry, [&](const auto& d) { return d.get() == &declaration; });
}

void PersistenceUtil::eraseFromLineItem(const PropertyDeclaration& declaration) {
    auto it = byLineItem_.find(lineItemOf(declaration));
    if (it == byLineItem_.end()) return;
    eraseFrom(it->second, declaration);
    if (it->second.empty()) byLineItem_.erase(it);
}

void PersistenceUtil::eraseFromAddress(const PropertyDeclaration& declaration) {
    auto it = byAddress_.find(fullAddress(declaration));
    if (it == byAddress_.end()) return;
    eraseFrom(it->second, declaration);
    // An empty entry must not stay behind. For a declaration without line item, addOne and
    // removeOne read an entry without a match as "nothing changes", so an empty one would swallow
    // the next add or remove at that address.
    if (it->second.empty()) byAddress_.erase(it);
}

void PersistenceUtil::withdrawFromList(const PropertyDeclaration& declaration) {
    for (const auto& list :
         {propertyDeclarations_->add(), propertyDeclarations_->update(), propertyDeclarations_->remove()}) {
        // Reset creates all three lists, but setPropertyDeclarations accepts an object whose lists
        // may be null.
        if (!list) continue;
        const auto& items = list->items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].asObject().get() == &declaration) {
                // Leaves at once, because the removal changes the items being walked; a
                // declaration sits in one list, so there is nothing more to find.
                list->removeItemAt(i);
                return;
            }
    }
}

void PersistenceUtil::cutAddressAt(const std::string& address, const PropertyDeclaration& declaration) {
    auto it = byAddress_.find(address);
    if (it == byAddress_.end()) return;
    auto& entry = it->second;
    auto at = std::find_if(entry.begin(), entry.end(), [&](const auto& d) { return d.get() == &declaration; });
    // With A, B, C in the entry and B given, A stays. Only the index is cut; the lists are the
    // caller's business. A declaration that is not in the entry gives the end position, and
    // nothing is erased.
    entry.erase(at, entry.end());
    if (entry.empty()) byAddress_.erase(it);
}

void PersistenceUtil::record(const std::shared_ptr<PropertyDeclaration>& declaration, int32_t lineItemId,
                             ArrayCollection& list) {
    list.addItem(Value(std::static_pointer_cast<Object>(declaration)));
    // The line item index holds adds and removes that have a line item; the address index below
    // takes every recorded declaration, with or without one.
    if (lineItemId != 0) byLineItem_[lineItemId].push_back(declaration);
    byAddress_[fullAddress(*declaration)].push_back(declaration);
}

bool PersistenceUtil::addOne(const std::shared_ptr<AddPropertyDeclaration>& add) {
    const int32_t lineItemId = add->lineItemId();
    const std::string address = fullAddress(*add);
    if (lineItemId != 0) {
        if (auto entry = byLineItem_.find(lineItemId); entry != byLineItem_.end()) {
            // The owned item was taken out since the last save: the two cancel, whatever paths
            // the container had then and has now.
            if (auto removed = findByKey<RemovePropertyDeclaration>(entry->second, add->key())) {
                // The address entry is found through the removal's own path, not the add's: a
                // removal at "children.7.color" and an add at "children.9.color" of the same line
                // item still cancel, and the entry under 7 is the one cleared.
                withdrawFromList(*removed);
                eraseFromLineItem(*removed);
                eraseFromAddress(*removed);
                return false;
            }
            // The property is added already: a second add changes nothing.
            if (findByKey<AddPropertyDeclaration>(entry->second, add->key())) return true;
        }
    } else if (auto entry = byAddress_.find(address); entry != byAddress_.end()) {
        // Without a line item the address is the only identity, so an add under another container
        // path does not meet this removal.
        auto removed = findByKey<RemovePropertyDeclaration>(entry->second, add->key());
        if (!removed) return true;  // a pending add or update there: nothing changes
        withdrawFromList(*removed);
        cutAddressAt(address, *removed);
        // False tells addPersistables that the property was there before, so the object must not
        // be marked as added.
        return false;
    }
    // Also reached when the line item has an entry but only for other keys: one line item can
    // carry several properties.
    record(add, lineItemId, *propertyDeclarations_->add());
    return true;
}

void PersistenceUtil::removeOne(const std::shared_ptr<RemovePropertyDeclaration>& remove) {
    const int32_t lineItemId = remove->lineItemId();
    const std::string address = fullAddress(*remove);
    if (lineItemId != 0) {
        if (auto entry = byLineItem_.find(lineItemId); entry != byLineItem_.end()) {
            // Taken out twice: nothing changes.
            if (findByKey<RemovePropertyDeclaration>(entry->second, remove->key())) return;
            bool dropped = false;
            if (auto added = findByKey<AddPropertyDeclaration>(entry->second, remove->key())) {
                withdrawFromList(*added);
                eraseFromLineItem(*added);
                eraseFromAddress(*added);
                dropped = true;
            }
            // Updates are not in the line item index, so a pending one has to be looked up by
            // address.
            if (auto at = byAddress_.find(address); at != byAddress_.end()) {
                if (auto updated = findByKey<UpdatePropertyDeclaration>(at->second, remove->key())) {
                    withdrawFromList(*updated);
                    eraseFromAddress(*updated);
                }
            }
            // A cancelled add leaves nothing to take back, so the removal is not recorded. If only
            // an update was withdrawn, the property existed before and the removal still has to be
            // declared.
            if (dropped) return;
        }
    } else if (auto entry = byAddress_.find(address); entry != byAddress_.end()) {
        // Kind alone is tested, since the address already contains the key; the earliest pending
        // add or update is taken.
        auto pending = std::find_if(entry->second.begin(), entry->second.end(), [](const auto& d) {
            return is<AddPropertyDeclaration>(d) || is<UpdatePropertyDeclaration>(d);
        });
        if (pending == entry->second.end()) return;  // taken out twice: nothing changes
        // A copy of the pointer, because cutAddressAt erases the element the iterator stands on
        // and the declaration must outlive both calls.
        const auto withdrawn = *pending;
        withdrawFromList(*withdrawn);
        cutAddressAt(address, *withdrawn);
        return;
    }
    record(remove, lineItemId, *propertyDeclarations_->remove());
}

void PersistenceUtil::addPersistables(const ValueList& persistables) {
    for (const auto& object : persistables) {
        auto* persistable = object.asPtr<IPersistable>();
        if (!persistable) continue;
        bool anyDropped = false;
        // The loop goes on after a dropped add, as the remaining properties still have to be
        // cancelled or recorded. A single drop is enough to treat the whole object as one that was
        // there.
        for (const auto& add : declarationsOf<AddPropertyDeclaration>(persistable->getAddPropertyDeclarations()))
            if (!addOne(add)) anyDropped = true;
        // One that cancelled a removal was there before the last save: its changes go as updates.
        if (anyDropped)
            added_.erase(idOf(*persistable));
        else
            added_[idOf(*persistable)] = object;
    }
}

void PersistenceUtil::removePersistables(const ValueList& persistables) {
    for (const auto& object : persistables) {
        auto* persistable = object.asPtr<IPersistable>();
        if (!persistable) continue;
        for (const auto& remove :
             declarationsOf<RemovePropertyDeclaration>(persistable->getRemovePropertyDeclarations()))
            removeOne(remove);
        // Without the mark, later updates of the object are listed as updates again instead of
        // being sought in a pending add.
        added_.erase(idOf(*persistable));
    }
}

void PersistenceUtil::updatePersistables(const ValueList& persistables) {
    for (const auto& object : persistables) {
        auto* persistable = object.asPtr<IPersistable>();
        if (!persistable) continue;
        const auto updates = declarationsOf<UpdatePropertyDeclaration>(persistable->getUpdatePropertyDeclarations());
        if (!added_.contains(idOf(*persistable))) {
            for (const auto& update : updates) {
                // Updates are appended without merging: two changes of one property between saves
                // leave two declarations, in the order they came.
                propertyDeclarations_->update()->addItem(Value(std::static_pointer_cast<Object>(update)));
                byAddress_[fullAddress(*update)].push_back(update);
            }
            continue;
        }
        // Added since the last save: its pending add carries the current value.
        for (const auto& update : updates) {
            auto entry = byAddress_.find(fullAddress(*update));
            if (entry == byAddress_.end()) continue;
            for (const auto& d : entry->second) {
                if (d->key() != update->key()) continue;
                // The add list holds this same object, so setting the value here changes what the
                // save will send. An add pending with 1 and an update to 5 leave a single add with
                // 5.
                if (auto* add = dynamic_cast<AddPropertyDeclaration*>(d.get())) add->setValue(update->value());
                if (auto* pending = dynamic_cast<UpdatePropertyDeclaration*>(d.get()))
                    pending->setValue(update->value());
                break;
            }
        }
    }
}

}  // namespace kalvo
