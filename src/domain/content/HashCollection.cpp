/*
 * Keeps a key map beside the list of the base class, as an object whose member names are key
 * texts. Lookups, additions and removals pass their key through hashKey, so they agree on the
 * text. The map is either built from the items or received through setItemsByHashKey, and
 * buildingBlocked_ keeps buildItemsByKey from replacing it while setServerList changes the source.
 * Once set, the key field name, map and server list each refuse a different value.
 */
#include "domain/content/HashCollection.h"

#include <cmath>
#include <cstdint>

#include "domain/content/IllegalOperationError.h"
#include "domain/support/WireConvert.h"
#include "platform/value/Coerce.h"

namespace kalvo {

HashCollection::HashCollection(Text keyField, std::shared_ptr<Array> source)
    : DictionaryCollection(std::move(keyField), std::move(source), Unbuilt{}) {
    // Building waits for this body because a virtual call made during the base's construction
    // would not reach this class's buildItemsByKey, and the map member would not exist yet.
    buildItemsByKey();
}

// Class info written by hand: its property table is code.
const ClassInfo& HashCollection::classInfoStatic() {
    // On the wire its three properties, not the externalizable list of its base: the base's
    // source is the shown list, which serverList carries.
    static const PropertyInfo properties[] = {
        {.name = "source",
         .type = "Array",
         .transient = true,
         .getter = [](const Object& o) { return Value(static_cast<const HashCollection&>(o).source()); },
         .setter = [](Object& o, const Value& v) { static_cast<HashCollection&>(o).setSource(v.as<Array>()); }},
        {"hashKeyField", "text", false,
         [](const Object& o) -> Value { return wireValue(static_cast<const HashCollection&>(o).hashKeyField()); },
         [](Object& o, const Value& v) { static_cast<HashCollection&>(o).setHashKeyField(wireFrom<Text>(v, "text")); }},
        {"itemsByHashKey", "map", false,
         [](const Object& o) -> Value { return wireValue(static_cast<const HashCollection&>(o).itemsByHashKey()); },
         [](Object& o, const Value& v) {
             static_cast<HashCollection&>(o).setItemsByHashKey(wireFrom<std::shared_ptr<Object>>(v, "Object"));
         }},
        {"serverList", "collection", false,
         [](const Object& o) -> Value { return wireValue(static_cast<const HashCollection&>(o).wireServerList()); },
         [](Object& o, const Value& v) {
             static_cast<HashCollection&>(o).setServerList(
                 wireFrom<std::shared_ptr<ArrayCollection>>(v, "mx.collections::ArrayCollection"));
         }},
    };
    // The factory's collection has no key field, so its constructor builds no map and
    // setItemsByHashKey can still accept the received one.
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.domain::HashCollection",
        .alias = ALIAS,
        .base = &DictionaryCollection::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<HashCollection>()); },
        .properties = properties,
    });
    return info;
}

Text HashCollection::hashKey(const Value& key) {
    if (key.isText()) return key.asText();
    if (key.isInt()) return toDisplayText(key);
    if (key.isNumber()) {
        const double d = key.asNumber();
        // The range test comes before the cast, which is undefined for a double that does not fit.
        // So 5.0 gives "5", while 5.5, NaN and 3000000000.0 give null.
        if (std::trunc(d) == d && d >= INT32_MIN && d <= INT32_MAX)
            return toDisplayText(Value(static_cast<int32_t>(d)));
    }
    return {};
}

void HashCollection::checkItemForKeyField(const Value& item) const {
    DictionaryCollection::checkItemForKeyField(item);
    // Refuses a key such as 2.5, for which addItemByKeyToMap would have no text to store under.
    if (hashKey(keyOf(item)).isNull())
        throw IllegalOperationError(Text("HashCollection only supports string or int as keyFields!"));
}

bool HashCollection::hasKey(const Value& key) const {
    if (!itemsByHashKey_) return false;
    // Any other key is looked up by its text, as keys of a dynamic object are.
    Text k = hashKey(key);
    // Only lookups fall back to the display text: a key that hashKey turns down can still be asked
    // for without an error.
    if (k.isNull()) k = toDisplayText(key);
    return itemsByHashKey_->members().find(k.view()) != nullptr;
}

Value HashCollection::itemByKey(const Value& key) const {
    if (!itemsByHashKey_) return Value();
    Text k = hashKey(key);
    if (k.isNull()) k = toDisplayText(key);
    const Value* found = itemsByHashKey_->members().find(k.view());
    return found ? *found : Value();
}

void HashCollection::addItemByKeyToMap(const Value& key, const Value& item) {
    if (!itemsByHashKey_) itemsByHashKey_ = makeObject();
    // An entry already under the same text is replaced here, so uniqueness has to be settled by
    // the caller.
    itemsByHashKey_->members().set(hashKey(key), item);
}

void HashCollection::deleteItemByKeyFromMap(const Value& key) {
    if (!itemsByHashKey_) return;
    Text k = hashKey(key);
    if (!k.isNull()) itemsByHashKey_->members().remove(k.view());
}

void HashCollection::buildItemsByKey() {
    // Leaving early keeps the present map as it is; otherwise a new map is started, so entries of
    // former items do not linger.
    if (keyField().empty() || buildingBlocked_) return;
    itemsByHashKey_ = makeObject();
    for (const Value& item : items()) addItemByKeyCheckIfUnique(item);
}

void HashCollection::setHashKeyField(Text name) {
    if (name.empty()) throw Error(Text("hashKeyField mustn't be null!"));
    // Compares with the name set through this method, not with keyField(), so a name given to the
    // constructor does not count as set. Repeating the same name does nothing.
    if (!hashKeyFieldSet_.isNull()) {
        if (hashKeyFieldSet_.view() != name.view()) throw Error(Text("hashKeyField mustn't be changed at runtime!"));
        return;
    }
    hashKeyFieldSet_ = name;
    setKeyField(std::move(name));
}

void HashCollection::setItemsByHashKey(std::shared_ptr<Object> map) {
    // The same map again, or null while there is none, is accepted silently; once a map is held,
    // even null is refused.
    if (map == itemsByHashKey_) return;
    if (itemsByHashKey_) throw Error(Text("itemsByHashKey mustn't be changed at runtime!"));
    itemsByHashKey_ = std::move(map);
}

void HashCollection::setServerList(std::shared_ptr<ArrayCollection> list) {
    if (list == serverList_) return;
    if (serverList_) throw Error(Text("serverList mustn't be changed at runtime!"));
    serverList_ = std::move(list);
    if (!serverList_) return;
    // Showing the server's elements is a reset; the key map that came with them stays.
    struct Block {
        // The destructor lowers the flag even when setSource throws, so later builds are not
        // blocked for good.
        bool& flag;
        explicit Block(bool& f) : flag(f) { flag = true; }
        ~Block() { flag = false; }
    } block(buildingBlocked_);
    setSource(serverList_->source());
}

std::shared_ptr<ArrayCollection> HashCollection::wireServerList() const {
    // A list the client built, or one reset since it was received, goes as the elements it shows.
    if (serverList_ && serverList_->source() == source()) return serverList_;
    return std::make_shared<ArrayCollection>(source());
}

void HashCollection::unlink() {
    // Drops the references to the map and the list; hashKeyFieldSet_ stays, so the key field name
    // remains fixed.
    itemsByHashKey_.reset();
    serverList_.reset();
    DictionaryCollection::unlink();
}

}  // namespace kalvo
