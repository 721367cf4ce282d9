#pragma once

#include <memory>

#include "domain/content/DictionaryCollection.h"

namespace kalvo {

// A keyed list whose key map has text keys, so an integer key and its decimal text are one key
// (5 and "5"); an element's key must be a text or an integral number within 32 bits. The client
// builds one over a list and a key field, or receives one from the server with its list, key
// field and ready key map: each of these three may be set only once, and the received key map
// stays in force whatever order they arrive in. It travels as a typed object of these three
// properties, so a deep copy keeps its key field and key map. Start-up registers it under ALIAS.
class HashCollection : public DictionaryCollection {
public:
    static constexpr std::string_view ALIAS = "com.kalvo.domain.HashCollection";

    explicit HashCollection(Text keyField = {}, std::shared_ptr<Array> source = nullptr);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Whether the key map holds an entry of its own for the key; false without a key map.
    bool hasKey(const Value& key) const override;
    // Undefined when the key map holds nothing under the key, or there is no key map.
    Value itemByKey(const Value& key) const override;

    // The name of the key field.
    const Text& hashKeyField() const { return keyField(); }
    void setHashKeyField(Text name);
    // The key map: an object from key texts to elements; null until built or received.
    const std::shared_ptr<Object>& itemsByHashKey() const { return itemsByHashKey_; }
    void setItemsByHashKey(std::shared_ptr<Object> map);
    // The list received from the server; null for one the client built.
    const std::shared_ptr<ArrayCollection>& serverList() const { return serverList_; }
    void setServerList(std::shared_ptr<ArrayCollection> list);
    // What the wire (and so a deep copy) carries as serverList: always the elements shown.
    std::shared_ptr<ArrayCollection> wireServerList() const;

    void unlink() override;

protected:
    void buildItemsByKey() override;
    void addItemByKeyToMap(const Value& key, const Value& item) override;
    void deleteItemByKeyFromMap(const Value& key) override;
    void checkItemForKeyField(const Value& item) const override;

private:
    // The key text of a text or an integral number within 32 bits; null for any other value.
    static Text hashKey(const Value& key);

    Text hashKeyFieldSet_;  // the name once set through hashKeyField
    std::shared_ptr<Object> itemsByHashKey_;
    std::shared_ptr<ArrayCollection> serverList_;
    bool buildingBlocked_ = false;
};

}  // namespace kalvo
