/*
 * Checks a list that also keeps an index from each item's profileId to the item. Most cases sit in
 * one table: each starts from a fresh list with the keys 2, 3 and 4, runs one change, then
 * compares the error, the keys found, the length and the item behind each key. The other tests
 * cover an item whose key changes while it is in the list, duplicates met during construction, and
 * what a change listener finds in the index when it is called.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "domain/content/DictionaryCollection.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

// The id is a Value so that a test can pass 7, 7.0 or the text "7", which the collection treats as
// one key.
Value friendOf(Value id) {
    auto o = makeObject();
    o->set(Text("profileId"), std::move(id));
    return Value(o);
}

// The keys 1 to 9 that the collection finds, as one text.
std::string keys(const DictionaryCollection& c) {
    std::string out;
    // Digits come out in ascending order whatever the order of the list, so the result tells
    // nothing about positions. A key outside 1 to 9 would not show, so test ids stay within that
    // range.
    for (int k = 1; k <= 9; ++k)
        if (c.hasKey(Value(k))) out += std::to_string(k);
    return out;
}

// Gives the message of a thrown Error, or an empty text when the action succeeds. Exceptions of
// other types pass through and fail the test.
std::string failure(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

// The index follows every kind of change, also those made through a view; a refused add, set or
// key update fails before the list changes.
TEST(DictionaryCollection, TheIndexFollowsEveryChange) {
    // The keys, length and error are what is expected after the operation; an empty error means
    // that it must succeed.
    struct Case {
        const char* what;
        std::function<void(DictionaryCollection&)> op;
        const char* keys;
        std::size_t length;
        std::string error;
    } cases[] = {
        {"add", [](auto& c) { c.addItem(friendOf(Value(7))); }, "2347", 4, ""},
        {"add by text", [](auto& c) { c.addItem(friendOf(Value(Text("7")))); }, "2347", 4, ""},
        {"duplicate", [](auto& c) { c.addItem(friendOf(Value(Text("3")))); }, "234", 3,
         "Item with keyField[profileId] value: 3 already exists!"},
        {"duplicate at", [](auto& c) { c.addItemAt(friendOf(Value(4)), 0); }, "234", 3,
         "Item with keyField[profileId] value: 4 already exists!"},
        {"no key field", [](auto& c) { c.addItem(Value(makeObject())); }, "234", 3,
         "Item doesn't have keyField[profileId]"},
        {"checked duplicate", [](auto& c) { EXPECT_FALSE(c.addItemCheckForDuplicate(friendOf(Value(2)))); }, "234", 3,
         ""},
        {"checked new", [](auto& c) { EXPECT_TRUE(c.addItemCheckForDuplicate(friendOf(Value(9)))); }, "2349", 4, ""},
        {"checked without key", [](auto& c) { c.addItemCheckForDuplicate(Value(makeObject())); }, "234", 3,
         "Item doesn't have keyField[profileId]"},
        {"remove", [](auto& c) { c.removeItemAt(1); }, "24", 2, ""},
        {"replace", [](auto& c) { c.setItemAt(friendOf(Value(5)), 0); }, "345", 3, ""},
        {"replace by its own key", [](auto& c) { c.setItemAt(friendOf(Value(2)), 0); }, "234", 3, ""},
        {"replace by a taken key", [](auto& c) { c.setItemAt(friendOf(Value(3)), 0); }, "234", 3,
         "Item with keyField[profileId] value: 3 already exists!"},
        {"remove all", [](auto& c) { c.removeAll(); }, "", 0, ""},
        {"new contents",
         [](auto& c) {
             // New contents replace the index as a whole: 2, 3 and 4 are no longer found, only 1
             // and 8.
             c.setSource(makeArray({friendOf(Value(8)), friendOf(Value(1))}));
         },
         "18", 2, ""},
        {"through a view",
         [](auto& c) {
             auto view = ListCollectionView::create(std::static_pointer_cast<ArrayCollection>(c.shared_from_this()));
             // The view passes both changes on to the list: adding 6 gives 2, 3, 4, 6, and
             // removing position 0 takes out 2, which leaves "346".
             view->addItem(friendOf(Value(6)));
             view->removeItemAt(0);
         },
         "346", 3, ""},
        {"sorted view",
         [](auto& c) {
             auto view = ListCollectionView::create(std::static_pointer_cast<ArrayCollection>(c.shared_from_this()));
             // Sorting changes the order within the view only, so the list must keep its three
             // keys and its length.
             view->setSort(
                 std::make_shared<Sort>(std::vector<SortField>{{.name = Text("profileId"), .descending = true}}));
             view->refresh();
         },
         "234", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new list for each case keeps one operation from affecting the next. It has to be owned
        // by a shared_ptr, because the view cases call shared_from_this on it.
        auto list = std::make_shared<DictionaryCollection>(
            Text("profileId"), makeArray({friendOf(Value(2)), friendOf(Value(3)), friendOf(Value(4))}));
        EXPECT_EQ(failure([&] { c.op(*list); }), c.error);
        EXPECT_EQ(keys(*list), c.keys);
        EXPECT_EQ(list->length(), c.length);
        // Finding a key is not enough, since the index could still point to a replaced item. In
        // "replace by its own key" the old and new items both have key 2, and only this comparison
        // tells them apart.
        for (const Value& item : list->items())
            EXPECT_EQ(list->itemByKey(item.asObject()->get("profileId")).asObject(), item.asObject());
    }
}

TEST(DictionaryCollection, AnItemAnnouncingItsNewKeyMovesInTheIndex) {
    auto a = friendOf(Value(4));
    auto b = friendOf(Value(5));
    auto list = std::make_shared<DictionaryCollection>(Text("profileId"), makeArray({a, b}));
    a.asObject()->set(Text("profileId"), Value(9));
    // The object already holds 9, so the list needs the old value as well: it drops key 4 and
    // enters the item under 9.
    list->itemUpdated(a, "profileId", Value(4), Value(9));
    EXPECT_EQ(keys(*list), "59");
    // The key was set as a number and is looked up as text, and must lead to the same item.
    EXPECT_EQ(list->itemByKey(Value(Text("9"))).asObject(), a.asObject());

    // Another field leaves the index alone; a key taken by another item is refused.
    list->itemUpdated(a, "name", Value(), Value(Text("x")));
    EXPECT_EQ(keys(*list), "59");
    // Now both items hold 5. The refused update must leave the index entry with b, which had the
    // key first.
    a.asObject()->set(Text("profileId"), Value(5));
    EXPECT_EQ(failure([&] { list->itemUpdated(a, "profileId", Value(9), Value(5)); }),
              "Item with keyField[profileId] value: 5 already exists!");
    EXPECT_EQ(list->itemByKey(Value(5)).asObject(), b.asObject());

    // Duplicates met while building fail too.
    EXPECT_EQ(failure([] {
                  // 7 and 7.0 make the same key, so the constructor throws and no collection comes
                  // into being.
                  DictionaryCollection twice(Text("profileId"), makeArray({friendOf(Value(7)), friendOf(Value(7.0))}));
              }),
              "Item with keyField[profileId] value: 7 already exists!");
}

// The index has to be up to date before this listener runs. On an add the lookup inside the
// handler already finds the item, and on a remove it no longer does.
TEST(DictionaryCollection, OtherObserversAlreadyFindTheItemTheyAreToldOf) {
    auto list = std::make_shared<DictionaryCollection>(Text("profileId"));
    std::vector<std::string> seen;
    auto sub = collectionEvents(*list).addEventListener(Text(CollectionEvent::COLLECTION_CHANGE), [&](Event& e) {
        auto& change = static_cast<CollectionEvent&>(e);
        for (const Value& item : change.items())
            seen.push_back(CollectionEvent::kindName(change.kind()).str() + ":" +
                           (list->itemByKey(item.asObject()->get("profileId")).asObject() == item.asObject()
                                ? "found"
                                : "missing"));
    });
    auto item = friendOf(Value(7));
    list->addItem(item);
    list->removeItemAt(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"add:found", "remove:missing"}));
    // After the removal the key is gone in both forms, as a number and as text.
    EXPECT_FALSE(list->hasKey(Value(7)));
    EXPECT_FALSE(list->hasKey(Value(Text("7"))));
}

}  // namespace
}  // namespace kalvo
