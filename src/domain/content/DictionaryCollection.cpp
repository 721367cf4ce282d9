#include "domain/content/DictionaryCollection.h"

#include <string>

#include "domain/content/IllegalOperationError.h"
#include "platform/value/Coerce.h"

namespace kalvo {

DictionaryCollection::DictionaryCollection(Text keyField, std::shared_ptr<Array> source)
    : DictionaryCollection(std::move(keyField), std::move(source), Unbuilt{}) {
    buildItemsByKey();
}

DictionaryCollection::DictionaryCollection(Text keyField, std::shared_ptr<Array> source, Unbuilt)
    : ArrayCollection(std::move(source)), keyField_(std::move(keyField)) {}

const ClassInfo& DictionaryCollection::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.core.user::DictionaryCollection",
        .base = &ArrayCollection::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<DictionaryCollection>()); },
        .externalizable = true,
    });
    return info;
}

Text DictionaryCollection::keyText(const Value& key) {
    return toDisplayText(key);
}

Value DictionaryCollection::keyOf(const Value& item) const {
    return item.asObject()->get(keyField_.view());
}

void DictionaryCollection::checkItemForKeyField(const Value& item) const {
    if (item.isObject() && item.asObject()->has(keyField_.view())) return;
    throw IllegalOperationError(Text("Item doesn't have keyField[" + keyField_.str() + "]"));
}

void DictionaryCollection::addItemByKeyCheckIfUnique(const Value& item) {
    checkItemForKeyField(item);
    Value key = keyOf(item);
    if (hasKey(key))
        throw Error(
            Text("Item with keyField[" + keyField_.str() + "] value: " + keyText(key).str() + " already exists!"));
    addItemByKeyToMap(key, item);
}

void DictionaryCollection::addItemByKeyToMap(const Value& key, const Value& item) {
    if (!itemsByKey_) itemsByKey_ = std::make_shared<Dictionary>();
    itemsByKey_->set(key, item);
}

void DictionaryCollection::deleteItemByKeyFromMap(const Value& key) {
    if (itemsByKey_) itemsByKey_->remove(key);
}

void DictionaryCollection::buildItemsByKey() {
    if (keyField_.empty()) return;
    itemsByKey_ = std::make_shared<Dictionary>();
    for (const Value& item : items()) addItemByKeyCheckIfUnique(item);
}

bool DictionaryCollection::hasKey(const Value& key) const {
    return itemsByKey_ && itemsByKey_->find(key) != nullptr;
}

Value DictionaryCollection::itemByKey(const Value& key) const {
    if (!itemsByKey_) return Value();
    const Value* found = itemsByKey_->find(key);
    return found ? *found : Value();
}

bool DictionaryCollection::addItemCheckForDuplicate(Value item) {
    if (!keyField_.empty() && item.isObject() && item.asObject()->has(keyField_.view()) && hasKey(keyOf(item)))
        return false;
    addItem(std::move(item));
    return true;
}

void DictionaryCollection::forget(const Value& item) {
    if (keyField_.empty() || !item.isObject() || !item.asObject()->has(keyField_.view())) return;
    deleteItemByKeyFromMap(keyOf(item));
}

void DictionaryCollection::setSource(std::shared_ptr<Array> source) {
    holdingChanges([&] {
        ArrayCollection::setSource(std::move(source));
        buildItemsByKey();
    });
}

void DictionaryCollection::addItem(Value v) {
    if (!keyField_.empty()) addItemByKeyCheckIfUnique(v);
    ArrayCollection::addItem(std::move(v));
}

void DictionaryCollection::addItemAt(Value v, std::size_t index) {
    // A bad index fails before the element is given a key.
    if (index > length()) ArrayCollection::addItemAt(std::move(v), index);
    if (!keyField_.empty()) addItemByKeyCheckIfUnique(v);
    ArrayCollection::addItemAt(std::move(v), index);
}

Value DictionaryCollection::setItemAt(Value v, std::size_t index) {
    Value old = getItemAt(index);
    if (!keyField_.empty()) {
        forget(old);
        try {
            addItemByKeyCheckIfUnique(v);
        } catch (...) {
            // The list keeps the old element, so it keeps its key.
            if (old.isObject() && old.asObject()->has(keyField_.view())) addItemByKeyToMap(keyOf(old), old);
            throw;
        }
    }
    return ArrayCollection::setItemAt(std::move(v), index);
}

Value DictionaryCollection::removeItemAt(std::size_t index) {
    Value old;
    holdingChanges([&] {
        old = ArrayCollection::removeItemAt(index);
        forget(old);
    });
    return old;
}

void DictionaryCollection::removeAll() {
    holdingChanges([&] {
        ArrayCollection::removeAll();
        buildItemsByKey();
    });
}

void DictionaryCollection::readExternal(IDataInput& input) {
    holdingChanges([&] {
        ArrayCollection::readExternal(input);
        buildItemsByKey();
    });
}

void DictionaryCollection::itemUpdated(const Value& item, std::string_view property, const Value& oldValue,
                                       const Value& newValue) {
    holdingChanges([&] {
        ArrayCollection::itemUpdated(item, property, oldValue, newValue);
        if (keyField_.empty() || property != keyField_.view()) return;
        deleteItemByKeyFromMap(oldValue);
        addItemByKeyCheckIfUnique(item);
    });
}

void DictionaryCollection::unlink() {
    itemsByKey_.reset();
    ArrayCollection::unlink();
}

}  // namespace kalvo
