/*
 * Keeps a registry of persistence strategies for each runtime and, in each instance, the property
 * declarations waiting for the next save. The static methods look a strategy up by type name and
 * forward to it, or do nothing when the type has none. addPersistables and updatePersistables
 * gather declarations from room objects and merge them with the pending ones: an add cancels a
 * pending remove, and an update folds into a pending add.
 */
#include "module/world2/persistence/PersistenceUtil.h"

#include <algorithm>
#include <cstddef>
#include <functional>

#include "domain/room/RoomObjects.gen.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// The registry of one runtime, in the order types were first registered.
struct StrategyRegistry {
    std::vector<std::shared_ptr<IPersistenceStrategy>> strategies;
};

StrategyRegistry& registry() {
    return Runtime::current().lazy<StrategyRegistry>([] { return std::make_shared<StrategyRegistry>(); });
}

}  // namespace

void PersistenceUtil::registerPersistenceStrategy(std::shared_ptr<IPersistenceStrategy> strategy) {
    if (!strategy) throw Error("a persistence strategy is required");
    auto& list = registry().strategies;
    const Text type = strategy->type();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s->type() == type; });
    // A match is overwritten in its slot, so a type is listed at most once and the lookup can stop
    // at its first hit.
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

void PersistenceUtil::applyProductAttributes(const std::shared_ptr<Object>& attributes, std::string_view type,
                                             const std::shared_ptr<Object>& persistable) {
    if (auto strategy = getPersistenceStrategy(type)) strategy->applyProductAttributes(persistable, attributes);
}

ValueList PersistenceUtil::checkStatusAndInjectAddDeclarationsIfMissing(std::string_view type,
                                                                        const std::shared_ptr<Object>& persistable) {
    auto strategy = getPersistenceStrategy(type);
    return strategy ? strategy->checkStatusAndInjectAddDeclarationsIfMissing(persistable) : ValueList{};
}

PersistenceUtil::PersistenceUtil() {
    reset();
}

// Puts a new declarations object in place instead of clearing the lists, so whoever still holds
// the earlier object keeps its contents.
void PersistenceUtil::reset() {
    auto declarations = std::make_shared<PropertyDeclarations>();
    // All three lists are set at once because addPersistables and updatePersistables dereference
    // them without a check.
    declarations->setAdd(std::make_shared<ArrayCollection>());
    declarations->setUpdate(std::make_shared<ArrayCollection>());
    declarations->setRemove(std::make_shared<ArrayCollection>());
    propertyDeclarations_ = std::move(declarations);
}

namespace {

// Path and key together identify a property. The value is left out, so an update matches a pending
// add of the same property; an item that is no declaration matches nothing.
bool sameProperty(const Value& a, const PropertyDeclaration& b) {
    auto d = a.as<PropertyDeclaration>();
    return d && d->path() == b.path() && d->key() == b.key();
}

// The index of the first declaration of the property in the list; -1 when none.
std::ptrdiff_t findProperty(const ArrayCollection& list, const PropertyDeclaration& declaration) {
    const auto& items = list.items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (sameProperty(items[i], declaration)) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

// Objects that are not IPersistable, null lists and items that are no declarations are skipped.
// The loop runs over a copy of the list's items, so take may change lists without disturbing it.
template <class Get>
void eachDeclaration(const ValueList& persistables, Get get, const std::function<void(const Value&)>& take) {
    for (const auto& object : persistables) {
        auto* persistable = object.asPtr<IPersistable>();
        if (!persistable) continue;
        if (auto list = get(*persistable))
            for (const auto& item : ValueList(list->items()))
                if (item.as<PropertyDeclaration>()) take(item);
    }
}

}  // namespace

void PersistenceUtil::addPersistables(const ValueList& persistables) {
    eachDeclaration(
        persistables, [](IPersistable& p) { return p.getAddPropertyDeclarations(); },
        [this](const Value& item) {
            const auto& declaration = *item.as<PropertyDeclaration>();
            auto& removes = *propertyDeclarations_->remove();
            // With removes p/a and p/b pending, an add of p/b leaves only p/a in the removes and
            // the adds unchanged, while an add of p/c is appended to the adds.
            if (const auto at = findProperty(removes, declaration); at >= 0)
                removes.removeItemAt(static_cast<std::size_t>(at));
            else
                propertyDeclarations_->add()->addItem(item);
        });
}

void PersistenceUtil::updatePersistables(const ValueList& persistables) {
    eachDeclaration(
        persistables, [](IPersistable& p) { return p.getUpdatePropertyDeclarations(); },
        [this](const Value& item) {
            auto update = item.as<UpdatePropertyDeclaration>();
            const auto& declaration = *item.as<PropertyDeclaration>();
            auto& adds = *propertyDeclarations_->add();
            // With an add of p/k and value 1 pending, an update to 3 turns that add into one with
            // value 3, and nothing enters the updates.
            if (const auto at = findProperty(adds, declaration); at >= 0) {
                auto added = adds.getItemAt(static_cast<std::size_t>(at)).as<AddPropertyDeclaration>();
                if (added && update) added->setValue(update->value());
                return;
            }
            auto& updates = *propertyDeclarations_->update();
            // The latest update takes the earlier one's place in the list, so the order of the
            // properties stays as it was.
            if (const auto at = findProperty(updates, declaration); at >= 0)
                updates.setItemAt(item, static_cast<std::size_t>(at));
            else
                updates.addItem(item);
        });
}

}  // namespace kalvo
