#pragma once

#include <memory>
#include <string_view>

#include "platform/value/ArrayCollection.h"
#include "platform/value/Dictionary.h"

namespace kalvo {

// An array collection with a unique index on one property of its elements (the key field). Every
// list operation keeps the index in step: an added element goes through the checked add, a
// removed one loses its key, a replaced one gives its key up for the new element's, and a new
// source (a reset) rebuilds the index. An operation that the checked add refuses leaves the list
// as it was, so list and index never disagree about an element the collection was given.
class DictionaryCollection : public ArrayCollection {
public:
    explicit DictionaryCollection(Text keyField = {}, std::shared_ptr<Array> source = nullptr);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Whether the index holds the key; false when the collection has no key field.
    virtual bool hasKey(const Value& key) const;
    // The element stored under the key; undefined when there is none.
    virtual Value itemByKey(const Value& key) const;
    // Adds the element only when its key is not present yet; whether it was added.
    bool addItemCheckForDuplicate(Value item);

    void setSource(std::shared_ptr<Array> source) override;
    void addItem(Value v) override;
    void addItemAt(Value v, std::size_t index) override;
    Value setItemAt(Value v, std::size_t index) override;
    Value removeItemAt(std::size_t index) override;
    void removeAll() override;
    void readExternal(IDataInput& input) override;
    // An element reports that one of its properties changed: a change of the key field moves
    // the element to its new key before the update is announced.
    void itemUpdated(const Value& item, std::string_view property = {}, const Value& oldValue = Value(),
                     const Value& newValue = Value()) override;
    void unlink() override;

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

    Text keyField_;
    std::shared_ptr<Dictionary> itemsByKey_;
};

}  // namespace kalvo
