/*
 * Keeps a text-keyed dictionary in step with an array collection by listening to the collection's
 * own change events. The adding and replacing methods first ask checkJoins whether the element has
 * the key field and a free key, then let ArrayCollection change the list; the resulting event
 * reaches keepIndex, which edits the index. Those methods do not write the index themselves, so it
 * depends on each list change being announced. With an empty key field both the checks and the
 * indexing are skipped.
 */
#include "domain/content/DictionaryCollection.h"

#include <string>

#include "domain/content/IllegalOperationError.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/value/Coerce.h"

namespace kalvo {

DictionaryCollection::DictionaryCollection(Text keyField, std::shared_ptr<Array> source)
    : DictionaryCollection(std::move(keyField), std::move(source), Unbuilt{}) {
    // A virtual call made in a constructor stops at this class's version, so a subclass with its
    // own building steps takes the Unbuilt constructor and builds the index itself.
    buildItemsByKey();
}

DictionaryCollection::DictionaryCollection(Text keyField, std::shared_ptr<Array> source, Unbuilt)
    : ArrayCollection(std::move(source)), keyField_(std::move(keyField)) {
    observeOwnChanges();
}

// Class info written by hand: it is externalizable, which a declaration line does not state.
const ClassInfo& DictionaryCollection::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.core.user::DictionaryCollection",
        .base = &ArrayCollection::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<DictionaryCollection>()); },
        .externalizable = true,
    });
    return info;
}

void DictionaryCollection::observeOwnChanges() {
    // The dispatcher belongs to this collection and dies with it, so the listener may name it.
    indexing_ = collectionEvents(*this).addEventListener(
        Text(CollectionEvent::COLLECTION_CHANGE),
        [this](Event& event) {
            if (auto* change = dynamic_cast<CollectionEvent*>(&event)) keepIndex(change->change());
        },
        false, kIndexPriority);
}

void DictionaryCollection::keepIndex(const CollectionChange& change) {
    if (keyField_.empty()) return;
    switch (change.kind) {
        case CollectionChangeKind::Reset:
            buildItemsByKey();
            return;
        case CollectionChangeKind::Add:
            // Null and undefined elements have no key to file; other elements must have the key
            // field or the call throws.
            for (const Value& item : change.items)
                if (!item.isNull() && !item.isUndefined()) addItemByKeyCheckIfUnique(item);
            return;
        case CollectionChangeKind::Remove:
            for (const Value& item : change.items) forget(item);
            return;
        case CollectionChangeKind::Replace:
            // The old element gives up its key first, so a new element with the same key does not
            // meet it as a duplicate.
            forget(change.oldValue);
            for (const Value& item : change.items)
                if (!item.isNull() && !item.isUndefined()) addItemByKeyCheckIfUnique(item);
            return;
        case CollectionChangeKind::Update:
            if (change.property != keyField_.view()) return;
            // Here oldValue is the former key, not an element, because the element already answers
            // with its new one. When a key goes from 7 to 9, the entry "7" is deleted and the
            // element is filed under "9".
            deleteItemByKeyFromMap(change.oldValue);
            for (const Value& item : change.items) addItemByKeyCheckIfUnique(item);
            return;
        // An entry maps a key to an element, not to a position, so changes of order need no index
        // edit.
        case CollectionChangeKind::Move:
        case CollectionChangeKind::Refresh:
            return;
    }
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

void DictionaryCollection::duplicate(const Value& key) const {
    throw Error(Text("Item with keyField[" + keyField_.str() + "] value: " + keyText(key).str() + " already exists!"));
}

void DictionaryCollection::addItemByKeyCheckIfUnique(const Value& item) {
    checkItemForKeyField(item);
    Value key = keyOf(item);
    // buildItemsByKey feeds elements in without calling checkJoins, so the duplicate test has to
    // be made here as well.
    if (hasKey(key)) duplicate(key);
    addItemByKeyToMap(key, item);
}

void DictionaryCollection::addItemByKeyToMap(const Value& key, const Value& item) {
    if (!itemsByKey_) itemsByKey_ = std::make_shared<Dictionary>();
    itemsByKey_->set(Value(keyText(key)), item);
}

void DictionaryCollection::deleteItemByKeyFromMap(const Value& key) {
    if (itemsByKey_) itemsByKey_->remove(Value(keyText(key)));
}

void DictionaryCollection::buildItemsByKey() {
    if (keyField_.empty()) return;
    // Starting from an empty dictionary drops the keys of elements no longer in the list. If an
    // element throws on the way, the index holds just those before it.
    itemsByKey_ = std::make_shared<Dictionary>();
    for (const Value& item : items()) addItemByKeyCheckIfUnique(item);
}

bool DictionaryCollection::hasKey(const Value& key) const {
    return itemsByKey_ && itemsByKey_->find(Value(keyText(key))) != nullptr;
}

Value DictionaryCollection::itemByKey(const Value& key) const {
    if (!itemsByKey_) return Value();
    const Value* found = itemsByKey_->find(Value(keyText(key)));
    return found ? *found : Value();
}

void DictionaryCollection::checkJoins(const Value& item, const Value& except) const {
    checkItemForKeyField(item);
    const Value key = keyOf(item);
    if (!hasKey(key)) return;
    const Value held = itemByKey(key);
    // Identity decides, not equality: the key may be held by the very element being replaced or
    // updated, while another holder makes it a duplicate.
    if (!(except.isObject() && held.isObject() && held.asObject() == except.asObject())) duplicate(key);
}

bool DictionaryCollection::addItemCheckForDuplicate(Value item) {
    if (!keyField_.empty()) {
        checkItemForKeyField(item);
        // A taken key is a normal answer here and leaves the list alone, whereas addItem throws
        // for it.
        if (hasKey(keyOf(item))) return false;
    }
    addItem(std::move(item));
    return true;
}

void DictionaryCollection::forget(const Value& item) {
    if (keyField_.empty() || !item.isObject() || !item.asObject()->has(keyField_.view())) return;
    // The key is read from the element as it is now, so a change of its key must be reported
    // through itemUpdated before the element is removed, or the old entry stays.
    deleteItemByKeyFromMap(keyOf(item));
}

void DictionaryCollection::addItem(Value v) {
    if (!keyField_.empty()) checkJoins(v);
    ArrayCollection::addItem(std::move(v));
}

void DictionaryCollection::addItemAt(Value v, std::size_t index) {
    // A bad index fails as a range error before the element is checked.
    if (index > length()) ArrayCollection::addItemAt(std::move(v), index);
    if (!keyField_.empty()) checkJoins(v);
    ArrayCollection::addItemAt(std::move(v), index);
}

Value DictionaryCollection::setItemAt(Value v, std::size_t index) {
    // The element being replaced may hand its own key on.
    if (!keyField_.empty()) checkJoins(v, getItemAt(index));
    return ArrayCollection::setItemAt(std::move(v), index);
}

void DictionaryCollection::itemUpdated(const Value& item, std::string_view property, const Value& oldValue,
                                       const Value& newValue) {
    // A key taken by another element fails before anyone hears of the update.
    if (!keyField_.empty() && property == keyField_.view() && item.isObject()) checkJoins(item, item);
    ArrayCollection::itemUpdated(item, property, oldValue, newValue);
}

void DictionaryCollection::unlink() {
    indexing_.reset();
    // From here on hasKey answers false and itemByKey undefined.
    itemsByKey_.reset();
    ArrayCollection::unlink();
}

}  // namespace kalvo
