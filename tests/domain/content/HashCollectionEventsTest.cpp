/*
 * Checks the moment at which a keyed list announces a change, and what a listener finds in the
 * list just then. A table pairs each operation with the event kind it must raise and with keys
 * that must be present or gone. The key checks run inside the listener, so they see the state
 * during the event and not the one after the operation has returned. The second test puts a sorted
 * view over the list and counts the events that reach it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "domain/content/HashCollection.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

// Makes a new object on each call, so two tags with one id share a key but are different elements.
Value tag(const char* id) {
    auto o = makeObject();
    o->set(Text("identifier"), Value(id));
    return Value(o);
}

// A keyed list announces each change only once its key map is in step: a listener sees the
// element it hears of added under its key, and a removed or replaced one gone from it.
TEST(HashCollectionEventsTest, ListenersSeeTheKeyMapInStepWithTheChange) {
    struct Case {
        const char* what;
        std::function<void(HashCollection&)> op;
        const char* kind;
        const char* present;  // keys the map holds during the event
        const char* absent;
    };
    const Case cases[] = {
        {"add", [](HashCollection& c) { c.addItem(tag("d")); }, "add", "d", ""},
        {"add at", [](HashCollection& c) { c.addItemAt(tag("d"), 0); }, "add", "d", ""},
        {"replace", [](HashCollection& c) { c.setItemAt(tag("d"), 1); }, "replace", "d", "b"},
        {"remove", [](HashCollection& c) { c.removeItemAt(0); }, "remove", "b", "a"},
        {"remove all", [](HashCollection& c) { c.removeAll(); }, "reset", "", "a"},
        {"new source", [](HashCollection& c) { c.setSource(makeArray({tag("x")})); }, "reset", "x", "a"},
        {"key changed in place",
         [](HashCollection& c) {
             // The object changes first, while the map still files it under a. The old value
             // passed to itemUpdated tells the list which entry to move, and the event has to wait
             // until z is in place.
             Value a = c.getItemAt(0);
             a.asObject()->set(Text("identifier"), Value("z"));
             c.itemUpdated(a, "identifier", Value("a"), Value("z"));
         },
         "update", "z", "a"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts from a fresh list of a, b and c, so index 0 in the table means a and
        // index 1 means b.
        auto c = std::make_shared<HashCollection>(Text("identifier"), makeArray({tag("a"), tag("b"), tag("c")}));
        std::vector<std::string> kinds;
        Subscription sub =
            collectionEvents(*c).addEventListener(Text(CollectionEvent::COLLECTION_CHANGE), [&](Event& e) {
                kinds.push_back(CollectionEvent::kindName(static_cast<CollectionEvent&>(e).kind()).str());
                // A case that names no key for one side skips that check.
                if (*k.present) {
                    EXPECT_TRUE(c->hasKey(Value(k.present)));
                }
                if (*k.absent) {
                    EXPECT_FALSE(c->hasKey(Value(k.absent)));
                }
            });
        k.op(*c);
        // Comparing the whole vector also shows that each operation raises exactly one event: a
        // replacement isn't announced as a removal and an addition.
        EXPECT_EQ(kinds, std::vector<std::string>{k.kind});
    }
}

TEST(HashCollectionEventsTest, ARefusedDuplicateAnnouncesNothingAndAViewFollowsTheKeyedList) {
    auto c = std::make_shared<HashCollection>(Text("identifier"), makeArray({tag("b"), tag("a")}));
    auto view = ListCollectionView::create(c);
    view->setSort(std::make_shared<Sort>(std::vector<SortField>{SortField{.name = Text("identifier")}}));
    view->refresh();
    int events = 0;
    // Subscribed after the sort and the refresh, so that the count covers only what the list
    // itself causes.
    Subscription sub = view->addEventListener(Text(CollectionEvent::COLLECTION_CHANGE), [&](Event&) { ++events; });
    EXPECT_THROW(c->addItem(tag("a")), Error);
    EXPECT_FALSE(c->addItemCheckForDuplicate(tag("b")));
    EXPECT_EQ(events, 0);
    c->addItem(tag("ab"));
    EXPECT_EQ(events, 1);
    ASSERT_EQ(view->length(), 3u);
    // The new element went to the end of the source list, but the view sorts by identifier and
    // places ab between a and b, at index 1.
    EXPECT_EQ(view->getItemAt(1).asObject()->get("identifier").asText().str(), "ab");
}

}  // namespace
}  // namespace kalvo
