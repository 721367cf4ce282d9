/*
 * Covers a list that also files its elements in a map under the value of a chosen key field. Such
 * a list comes about in two ways: the constructor builds the map from the elements, or the setters
 * take over a key field, map and list that arrived over the wire, in which case the received map
 * counts even where it disagrees with the list. The tests follow both through list operations,
 * refusals, encoding and deep copies. Failures are read through one helper that turns an exception
 * into its text and a flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "domain/content/HashCollection.h"
#include "domain/content/IllegalOperationError.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/AmfDump.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {
namespace {

// Takes an id of any kind, so that the tests can also make elements whose key the list must
// refuse.
Value tag(Value id) {
    auto o = makeObject();
    o->set(Text("identifier"), std::move(id));
    return Value(o);
}

std::shared_ptr<Array> tags(std::initializer_list<Value> ids) {
    auto a = makeArray();
    for (const Value& id : ids) a->push(tag(id));
    return a;
}

// The text of the error an action throws, and whether it was an illegal operation.
struct Thrown {
    // Stays empty when nothing was thrown, which is how a test sees that an action was accepted.
    std::string text;
    bool illegal = false;
};

// IllegalOperationError is caught ahead of the general Error so that the flag isn't lost to the
// broader handler. Exceptions of other types aren't caught here and fail the test.
Thrown thrown(const std::function<void()>& action) {
    try {
        action();
    } catch (const IllegalOperationError& e) {
        return {e.what(), true};
    } catch (const Error& e) {
        return {e.what(), false};
    }
    return {};
}

TEST(HashCollection, BuiltByTheClientKeysEachElementByTextOrInteger) {
    auto c = std::make_shared<HashCollection>(
        Text("identifier"), tags({Value(Text("virtual:coins")), Value(5), Value(7.0), Value(Text(""))}));
    EXPECT_TRUE(c->hasKey(Value(Text("virtual:coins"))));
    EXPECT_FALSE(c->hasKey(Value(Text("virtual:dimes"))));
    // One key for an integer and its decimal text, however the number is held.
    for (const Value& k : {Value(5), Value(5.0), Value(Text("5"))}) EXPECT_TRUE(c->hasKey(k)) << toDisplayText(k).str();
    EXPECT_TRUE(c->hasKey(Value(Text("7"))));
    EXPECT_TRUE(c->hasKey(Value(Text(""))));
    EXPECT_EQ(c->itemByKey(Value(Text("5"))).asObject(), c->getItemAt(1).asObject());
    // The element was tagged with the double 7.0. Its value is a whole number, so it is filed
    // under 7 and found by the integer as well as by the text.
    EXPECT_EQ(c->itemByKey(Value(7)).asObject(), c->getItemAt(2).asObject());
    // A key that isn't there gives undefined and doesn't throw.
    EXPECT_TRUE(c->itemByKey(Value(Text("nope"))).isUndefined());
    EXPECT_EQ(c->hashKeyField(), "identifier");
    ASSERT_TRUE(c->itemsByHashKey());
    // One entry for each of the four elements: none of the keys fell together.
    EXPECT_EQ(c->itemsByHashKey()->members().size(), 4u);

    // Without a key field there is no key map, and nothing is found.
    HashCollection plain(Text(), tags({Value(1)}));
    EXPECT_FALSE(plain.itemsByHashKey());
    EXPECT_FALSE(plain.hasKey(Value(1)));
    EXPECT_TRUE(plain.itemByKey(Value(1)).isUndefined());
}

TEST(HashCollection, RefusesElementsWithoutAKeyOfTheAllowedKinds) {
    auto noField = makeArray({Value(makeObject())});
    // Each source is refused by the constructor. A repeated key is a plain Error, while a missing
    // field or a value of the wrong kind is an illegal operation, so the flag is compared along
    // with the text.
    struct Case {
        const char* name;
        std::shared_ptr<Array> source;
        Thrown expected;
    };
    // Two of the numbers fail for different reasons: 1.5 isn't whole, and 4294967296 is whole but
    // equals 2 to the power of 32, which no 32-bit integer can hold.
    const Case cases[] = {
        {"duplicate at the second",
         tags({Value(Text("a")), Value(Text("a"))}),
         {"Item with keyField[identifier] value: a already exists!", false}},
        {"5 and \"5\" are one key",
         tags({Value(5), Value(Text("5"))}),
         {"Item with keyField[identifier] value: 5 already exists!", false}},
        {"fractional", tags({Value(1.5)}), {"HashCollection only supports string or int as keyFields!", true}},
        {"beyond 32 bits",
         tags({Value(4294967296.0)}),
         {"HashCollection only supports string or int as keyFields!", true}},
        {"a flag", tags({Value(true)}), {"HashCollection only supports string or int as keyFields!", true}},
        {"null", tags({Value(nullptr)}), {"HashCollection only supports string or int as keyFields!", true}},
        {"no such property", noField, {"Item doesn't have keyField[identifier]", true}},
        {"not an object", makeArray({Value(3)}), {"Item doesn't have keyField[identifier]", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is built inside the action, as it is the constructor that has to throw.
        const Thrown t = thrown([&] { HashCollection h(Text("identifier"), c.source); });
        EXPECT_EQ(t.text, c.expected.text);
        EXPECT_EQ(t.illegal, c.expected.illegal);
    }
}

TEST(HashCollection, ListOperationsKeepTheKeyMapInStepAndARefusedOneChangesNothing) {
    auto c = std::make_shared<HashCollection>(Text("identifier"), tags({Value(Text("a")), Value(Text("b"))}));
    c->addItem(tag(Value(3)));
    EXPECT_TRUE(c->hasKey(Value(Text("3"))));
    // The list held a, b and 3. Inserting at the front shifts them by one, so from here a is at
    // index 1 and b at index 2.
    c->addItemAt(tag(Value(Text("front"))), 0);
    EXPECT_EQ(c->itemByKey(Value(Text("front"))).asObject(), c->getItemAt(0).asObject());

    EXPECT_EQ(thrown([&] { c->addItem(tag(Value(Text("a")))); }).text,
              "Item with keyField[identifier] value: a already exists!");
    EXPECT_TRUE(thrown([&] { c->addItemAt(tag(Value(2.5)), 1); }).illegal);
    // The key late would be acceptable, but index 99 is out of range. The refusal must not leave
    // the key in the map with no element behind it.
    EXPECT_FALSE(thrown([&] { c->addItemAt(tag(Value(Text("late"))), 99); }).text.empty());
    EXPECT_FALSE(c->hasKey(Value(Text("late"))));
    // Four elements, front, a, b and 3: the three refused additions left the length alone.
    EXPECT_EQ(c->length(), 4u);

    // Reports a duplicate by returning false where addItem would throw.
    EXPECT_FALSE(c->addItemCheckForDuplicate(tag(Value(Text("b")))));
    EXPECT_TRUE(c->addItemCheckForDuplicate(tag(Value(Text("c")))));
    EXPECT_EQ(c->length(), 5u);

    // Replacing: the old key goes, the new element's comes; a refused replacement keeps both as they were.
    c->setItemAt(tag(Value(Text("b2"))), 2);
    EXPECT_FALSE(c->hasKey(Value(Text("b"))));
    EXPECT_TRUE(c->hasKey(Value(Text("b2"))));
    c->setItemAt(tag(Value(Text("b2"))), 2);  // the same key again is no duplicate
    // The key a belongs to the element at index 1, so it can't be given to the one at index 2.
    EXPECT_EQ(thrown([&] { c->setItemAt(tag(Value(Text("a"))), 2); }).text,
              "Item with keyField[identifier] value: a already exists!");
    EXPECT_TRUE(c->hasKey(Value(Text("b2"))));
    EXPECT_EQ(c->itemByKey(Value(Text("b2"))).asObject(), c->getItemAt(2).asObject());

    // The removed element is handed back with its own identifier untouched. Only its entry in the
    // map goes.
    Value removed = c->removeItemAt(0);
    EXPECT_EQ(removed.asObject()->get("identifier").asText(), "front");
    EXPECT_FALSE(c->hasKey(Value(Text("front"))));

    // An element that reports a new key moves to it.
    Value a = c->itemByKey(Value(Text("a")));
    a.asObject()->set(Text("identifier"), Value(Text("a2")));
    // By now the object itself says a2, so the old key has to be passed in for the list to find
    // the entry that must go.
    c->itemUpdated(a, "identifier", Value(Text("a")));
    EXPECT_FALSE(c->hasKey(Value(Text("a"))));
    EXPECT_EQ(c->itemByKey(Value(Text("a2"))).asObject(), a.asObject());

    // A new source is a reset: the key map is rebuilt from it.
    c->setSource(tags({Value(Text("z"))}));
    EXPECT_TRUE(c->hasKey(Value(Text("z"))));
    EXPECT_FALSE(c->hasKey(Value(Text("a2"))));
    c->removeAll();
    EXPECT_FALSE(c->hasKey(Value(Text("z"))));
    // Emptying the list empties the map but doesn't drop it: a list with a key field still has
    // one.
    ASSERT_TRUE(c->itemsByHashKey());
    EXPECT_TRUE(c->itemsByHashKey()->members().empty());
}

TEST(HashCollection, WirePropertiesAreSetOnceAndTheSameObjectAgainIsAccepted) {
    // Made without arguments, so none of the three properties counts as set yet.
    HashCollection h;
    EXPECT_EQ(thrown([&] { h.setHashKeyField(Text()); }).text, "hashKeyField mustn't be null!");
    EXPECT_EQ(thrown([&] { h.setHashKeyField(Text("")); }).text, "hashKeyField mustn't be null!");
    h.setHashKeyField(Text("sku"));
    // Setting the same name again is accepted, and only a different one is refused. This lets a
    // value that repeats what is already there pass without an error.
    h.setHashKeyField(Text("sku"));
    EXPECT_EQ(thrown([&] { h.setHashKeyField(Text("id")); }).text, "hashKeyField mustn't be changed at runtime!");

    auto map = makeObject();
    h.setItemsByHashKey(map);
    h.setItemsByHashKey(map);
    // The new object is as empty as the first, so its contents can't be the reason for the
    // refusal: the map is compared by identity. Null is refused too once a map is in place.
    EXPECT_EQ(thrown([&] { h.setItemsByHashKey(makeObject()); }).text, "itemsByHashKey mustn't be changed at runtime!");
    EXPECT_EQ(thrown([&] { h.setItemsByHashKey(nullptr); }).text, "itemsByHashKey mustn't be changed at runtime!");

    auto list = std::make_shared<ArrayCollection>(tags({Value(Text("x"))}));
    h.setServerList(list);
    h.setServerList(list);
    // The list follows the same rule as the map: the object already set may come again, another
    // one may not.
    EXPECT_EQ(thrown([&] { h.setServerList(std::make_shared<ArrayCollection>()); }).text,
              "serverList mustn't be changed at runtime!");
    EXPECT_EQ(h.itemsByHashKey(), map);  // the server's map, not one built from the list

    // A key map built by the client counts as set.
    HashCollection built(Text("identifier"), tags({Value(1)}));
    EXPECT_EQ(thrown([&] { built.setItemsByHashKey(makeObject()); }).text,
              "itemsByHashKey mustn't be changed at runtime!");
    // The key field replaces the constructor's, and nothing is rebuilt.
    built.setHashKeyField(Text("other"));
    EXPECT_EQ(built.hashKeyField(), "other");
    // The element has no property called other, so this key can only come from the map that the
    // constructor built with identifier.
    EXPECT_TRUE(built.hasKey(Value(1)));
}

// How the server writes the list: its three properties under the class's name, here as
// dynamic members so that every arrival order can be tried.
class ServerHashCollection : public Object {
public:
    // The description is built on the first call and shared from then on. It carries the same
    // alias as HashCollection, so what is encoded from this class is decoded by the client as the
    // real one.
    static const ClassInfo& info() {
        static const ClassInfo i(
            {.qualifiedName = "test::ServerHashCollection",
             .alias = HashCollection::ALIAS,
             .base = &Object::classInfoStatic(),
             .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<ServerHashCollection>()); },
             .dynamic = true});
        return i;
    }
    // The encoder works from an object's class description, so the object has to report this one
    // and not that of its base.
    const ClassInfo& classInfo() const override { return info(); }
};

TEST(HashCollection, AReceivedKeyMapStaysInForceWhateverOrderThePropertiesArriveIn) {
    // Two registries give one alias two meanings: the server's leads to the dynamic class above,
    // the client's to HashCollection.
    ClassRegistry server, client;
    registerBuiltinClasses(server);
    registerBuiltinClasses(client);
    server.registerAlias(HashCollection::ALIAS, ServerHashCollection::info());
    client.registerAlias(HashCollection::ALIAS, HashCollection::classInfoStatic());
    const std::vector<std::string> names{"hashKeyField", "itemsByHashKey", "serverList"};
    // std::next_permutation returns false after the last arrangement in sorted order, so starting
    // from 0, 1, 2 makes the loop run through all six orders.
    std::vector<int> order{0, 1, 2};
    do {
        std::string shown;
        for (int i : order) shown += names[i] + " ";
        SCOPED_TRACE(shown);
        // The map names an element that the list does not hold, and not the one it does.
        auto map = makeObject();
        map->set(Text("ghost"), tag(Value(Text("ghost"))));
        auto list = std::make_shared<ArrayCollection>(makeArray({tag(Value(Text("listed")))}));
        auto wire = std::make_shared<ServerHashCollection>();
        const Value values[] = {Value(Text("identifier")), Value(map), Value(list)};
        // The values are set in the order under test, since that is what varies the order in which
        // the client receives them.
        for (int i : order) wire->members().set(Text(names[i]), values[i]);

        auto h = decodeAmf3(encodeAmf3(Value(wire), server), client).as<HashCollection>();
        ASSERT_TRUE(h);
        EXPECT_EQ(h->hashKeyField(), "identifier");
        EXPECT_TRUE(h->hasKey(Value(Text("ghost"))));
        // In some orders the key field and the list arrive before the map. The element listed must
        // still not be found afterwards, so nothing taken from the list may survive next to the
        // received map.
        EXPECT_FALSE(h->hasKey(Value(Text("listed"))));
        ASSERT_EQ(h->length(), 1u);
        EXPECT_EQ(h->getItemAt(0).asObject()->get("identifier").asText(), "listed");
        // The collection shows the very array of the received list and not a copy of it.
        EXPECT_EQ(h->serverList()->source(), h->source());
        // Later additions are checked against the received map.
        EXPECT_EQ(thrown([&] { h->addItem(tag(Value(Text("ghost")))); }).text,
                  "Item with keyField[identifier] value: ghost already exists!");
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(HashCollection, TravelsAsItsThreePropertiesAndComesBackWithKeyFieldKeyMapAndList) {
    // The first registry lacks the alias, so decoding with it shows the bare properties as they
    // were written. The second turns the same bytes back into a HashCollection.
    ClassRegistry plain, client;
    registerBuiltinClasses(plain);
    registerBuiltinClasses(client);
    client.registerAlias(HashCollection::ALIAS, HashCollection::classInfoStatic());

    // Built by the client, and received from the server with a key map of its own (a ghost key).
    auto built = std::make_shared<HashCollection>(Text("identifier"), tags({Value(Text("a")), Value(5)}));
    auto received = std::make_shared<HashCollection>();
    auto map = makeObject();
    map->set(Text("ghost"), tag(Value(Text("ghost"))));
    // Filled through the setters, as a decoder would do it, so that the map and the list can
    // disagree.
    received->setHashKeyField(Text("identifier"));
    received->setItemsByHashKey(map);
    received->setServerList(std::make_shared<ArrayCollection>(tags({Value(Text("listed"))})));
    struct Case {
        const char* name;
        std::shared_ptr<HashCollection> list;
        std::string wire;  // as a reader that does not know the class sees it
        std::vector<std::string> keys, listed;
    };
    const Case cases[] = {
        {"built by the client",
         built,
         "com.kalvo.domain.HashCollection{hashKeyField: \"identifier\", itemsByHashKey: {a: &1 {identifier: \"a\"}, "
         "5: &2 {identifier: 5}}, serverList: ArrayCollection([*1, *2])}",
         {"a", "5"},
         {"a", "5"}},
        {"received",
         received,
         "com.kalvo.domain.HashCollection{hashKeyField: \"identifier\", itemsByHashKey: {ghost: {identifier: "
         "\"ghost\"}}, serverList: ArrayCollection([{identifier: \"listed\"}])}",
         {"ghost"},
         {"listed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = encodeAmf3(Value(c.list), client);
        const Value seen = decodeAmf3(bytes, plain);
        // In the dump &1 marks an object where it first appears and *1 a later reference to it.
        // The client's list therefore points to the elements already written in the map, while the
        // received one has none in common and shows no marks.
        EXPECT_EQ(dumpAmfValue(seen), c.wire);

        auto back = decodeAmf3(bytes, client).as<HashCollection>();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->hashKeyField(), "identifier");
        std::vector<std::string> keys, listed;
        for (const auto& [k, v] : back->itemsByHashKey()->members().entries()) keys.push_back(k.str());
        for (const Value& item : back->items())
            listed.push_back(toDisplayText(item.asObject()->get("identifier")).str());
        // Only the keys are sorted before comparing, because their order in the map isn't part of
        // the check. The order of the listed elements is, so those are compared as they come.
        std::sort(keys.begin(), keys.end());
        std::vector<std::string> expectedKeys = c.keys;
        std::sort(expectedKeys.begin(), expectedKeys.end());
        EXPECT_EQ(keys, expectedKeys);
        EXPECT_EQ(listed, c.listed);
        // The map and the list hold the same elements, and later additions are checked against the map.
        for (const Value& item : back->items()) {
            const Value key = item.asObject()->get("identifier");
            // For the received list the key listed isn't in the map, so the comparison is passed
            // over. For the client's list it shows that decoding kept one object in both places
            // and didn't make two equal ones.
            if (back->hasKey(key)) {
                EXPECT_EQ(back->itemByKey(key).asObject(), item.asObject());
            }
        }
        // In the received case the first key is ghost, which is refused although the decoded list
        // has no such element.
        EXPECT_EQ(thrown([&] { back->addItem(tag(Value(Text(c.keys.front())))); }).text,
                  "Item with keyField[identifier] value: " + c.keys.front() + " already exists!");
    }
}

// Every remote-call argument is copied: a keyed list keeps its key field and its key map, and
// the map names the copied elements, not the source's.
TEST(HashCollection, ADeepCopyKeepsKeyFieldAndKeyMap) {
    Runtime rt;
    // No registry is handed to copyObject, so the alias has to be known to the runtime before the
    // copy is made.
    rt.classes().registerAlias(HashCollection::ALIAS, HashCollection::classInfoStatic());
    auto source = std::make_shared<HashCollection>(Text("identifier"),
                                                   tags({Value(Text("sex:male")), Value(Text("virtual:coins"))}));
    auto copy = ObjectUtil::getInstance().copyObject(Value(source)).as<HashCollection>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->hashKeyField(), "identifier");
    ASSERT_EQ(copy->length(), 2u);
    for (std::size_t i = 0; i < copy->length(); ++i) {
        const Value item = copy->getItemAt(i);
        // A different object at each index shows that the elements were copied. The next line
        // shows that the new map leads to the copies.
        EXPECT_NE(item.asObject(), source->getItemAt(i).asObject());
        EXPECT_EQ(copy->itemByKey(item.asObject()->get("identifier")).asObject(), item.asObject());
    }
    // Refused by the copy's own map, which still files its second element under this key.
    EXPECT_FALSE(copy->addItemCheckForDuplicate(tag(Value(Text("virtual:coins")))));
    // A list built by the constructor lets its key field be set once more, as tested above, but in
    // a copy the field already counts as set.
    EXPECT_EQ(thrown([&] { copy->setHashKeyField(Text("other")); }).text,
              "hashKeyField mustn't be changed at runtime!");
}

}  // namespace
}  // namespace kalvo
