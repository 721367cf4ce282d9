#pragma once

#include <memory>
#include <string_view>

#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Dictionary.h"

namespace kalvo {

// An array collection with a unique index on one property of its elements (the key field); keys
// compare by their text form, so 7 and "7" are one key. The collection observes its own change
// notifications ahead of every other observer (priority 1000000), so the index follows every
// change, those made through views and item updates included, before anyone else hears of it:
// an added element is indexed, a removed one loses its key, a replaced one gives its key up for
// the new element's, an update of the key field moves the element, and a reset rebuilds the
// index. An add, set or key update that the index would refuse fails before the list changes.
class DictionaryCollection : public ArrayCollection {
public:
    explicit DictionaryCollection(Text keyField = {}, std::shared_ptr<Array> source = nullptr);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Whether the index holds the key; false when the collection has no key field.
    virtual bool hasKey(const Value& key) const;
    // The element stored under the key; undefined when there is none.
    virtual Value itemByKey(const Value& key) const;
    // Adds the element only when its key is not present yet; whether it was added. An element
    // without the key field fails with the missing-field error.
    bool addItemCheckForDuplicate(Value item);

    // Checked before the list changes; the index itself follows the change notification.
    void addItem(Value v) override;
    void addItemAt(Value v, std::size_t index) override;
    Value setItemAt(Value v, std::size_t index) override;
    void itemUpdated(const Value& item, std::string_view property = {}, const Value& oldValue = Value(),
                     const Value& newValue = Value()) override;
    void unlink() override;

    // The priority at which the collection keeps its index.
    static constexpr int kIndexPriority = 1000000;

protected:
    // For a subclass with an index of its own, which builds it in its own constructor.
    struct Unbuilt {};
    DictionaryCollection(Text keyField, std::shared_ptr<Array> source, Unbuilt);

    const Text& keyField() const { return keyField_; }
    void setKeyField(Text keyField) { keyField_ = std::move(keyField); }
    // The key field's value of an element that has it.
    Value keyOf(const Value& item) const;

    // The steps a keyed subclass may replace.
    virtual void buildItemsByKey();
    virtual void addItemByKeyCheckIfUnique(const Value& item);
    virtual void addItemByKeyToMap(const Value& key, const Value& item);
    virtual void deleteItemByKeyFromMap(const Value& key);
    virtual void checkItemForKeyField(const Value& item) const;
    // The text of a key as the duplicate error shows it.
    static Text keyText(const Value& key);

private:
    // Deletes the key of an element leaving the list (an element without the key field has none).
    void forget(const Value& item);
    // Throws the missing-field or the duplicate error when item may not join under its key;
    // except names an element that may keep its key (the one being replaced or updated).
    void checkJoins(const Value& item, const Value& except = Value()) const;
    [[noreturn]] void duplicate(const Value& key) const;
    void observeOwnChanges();
    void keepIndex(const CollectionChange& change);

    Text keyField_;
    std::shared_ptr<Dictionary> itemsByKey_;
    Subscription indexing_;
};

}  // namespace kalvo
