/*
 * Exercises a keyed list of envelopes and the variant that shows only a span of weeks. One helper
 * makes an envelope from a key and a time, the other reads the visible elements back as their
 * keys, so a whole order is compared in one expectation. Once an element is in a list, the tests
 * change it through its own setter and then call itemUpdated, since that call is what makes the
 * list look again at its key, place and visibility.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

using Keys = std::vector<std::string>;

// The key may be null: the duplicate test passes null to get an envelope that the list must
// refuse.
std::shared_ptr<NotificationEnvelope> envelope(const char* key, double timestamp) {
    auto e = std::make_shared<NotificationEnvelope>();
    e->setKey(Text(key));
    e->setTimestamp(timestamp);
    return e;
}

// Reads only items(), so an envelope that is held under its key but out of view doesn't appear
// here.
Keys shown(const EnvelopeDictionaryCollection& list) {
    Keys out;
    for (const Value& v : list.items()) out.push_back(EnvelopeDictionaryCollection::keyOf(v).str());
    return out;
}

// Arrival order, the top for the help list, and newest first with equal times kept in arrival
// order; an element whose time changes moves to its new place.
TEST(EnvelopeDictionaryCollection, KeepsItsOrderAsEachAddArrives) {
    struct Case {
        bool addAtTop;
        bool newestFirst;
        Keys expected;
    };
    for (const Case& c : {Case{false, false, {"a", "b", "c", "d"}}, Case{true, false, {"d", "c", "b", "a"}},
                          Case{false, true, {"c", "b", "d", "a"}}}) {
        SCOPED_TRACE(std::to_string(c.addAtTop) + std::to_string(c.newestFirst));
        EnvelopeDictionaryCollection list(nullptr, c.addAtTop);
        list.setNewestFirst(c.newestFirst);
        // With newest first, c (40) leads, b and d (both 30) follow in the order they came, and a
        // (10) ends the list.
        for (auto [key, time] : {std::pair{"a", 10.0}, {"b", 30.0}, {"c", 40.0}, {"d", 30.0}})
            list.addItem(Value(envelope(key, time)));
        EXPECT_EQ(shown(list), c.expected);
    }
    EnvelopeDictionaryCollection list;
    auto a = envelope("a", 10), b = envelope("b", 20);
    list.addItem(Value(a));
    list.addItem(Value(b));
    // Switched on with elements already in the list, so the setter itself has to reorder them: b
    // (20) goes ahead of a (10).
    list.setNewestFirst(true);
    EXPECT_EQ(shown(list), (Keys{"b", "a"}));
    a->setTimestamp(30);
    list.itemUpdated(Value(a));
    EXPECT_EQ(shown(list), (Keys{"a", "b"}));
    EXPECT_EQ(list.getItemIndex(Value(b)), 1);
}

TEST(EnvelopeDictionaryCollection, OneElementPerKeyAndTheIndexFollowsRemovals) {
    EnvelopeDictionaryCollection list;
    auto a = envelope("a", 1);
    list.addItem(Value(a));
    // The key alone decides: a different time doesn't make this a different element.
    EXPECT_THROW(list.addItem(Value(envelope("a", 2))), Error);
    EXPECT_THROW(list.addItem(Value(envelope(nullptr, 2))), Error);
    auto activity = std::make_shared<ActivityEnvelope>();
    activity->setId(Text("7"));
    list.addItem(Value(activity));
    EXPECT_EQ(list.elementByKey(Text("7")), activity);
    // A published activity gets a new id: the index follows once the list is told.
    activity->setId(Text("8"));
    list.itemUpdated(Value(activity));
    EXPECT_FALSE(list.hasKey(Text("7")));
    EXPECT_EQ(list.elementByKey(Text("8")), activity);
    activity->setId(Text("7"));
    list.itemUpdated(Value(activity));
    EXPECT_EQ(list.getItemIndex(Value(envelope("a", 1))), -1);  // another object under that key
    // Index 0 is a, the first to arrive. After this its key must be free, and removing it by key
    // reports false instead of throwing.
    list.removeItemAt(0);
    EXPECT_FALSE(list.hasKey(Text("a")));
    EXPECT_FALSE(list.removeByKey(Text("a")));
    EXPECT_TRUE(list.removeByKey(Text("7")));
    EXPECT_EQ(list.length(), 0u);
}

// The message list's window: older envelopes are held under their key but kept out of view,
// and come into it when a newer time brings them inside.
TEST(EnvelopeDictionaryCollection, TheTimespanListShowsOnlyItsWeeks) {
    Runtime runtime;
    auto clock = std::make_shared<ManualClock>(1800000000000.0);
    // The weeks are counted back from this clock, which stands still, so the edge can be tested to
    // the millisecond.
    EventLoop::install(runtime, std::make_shared<EventLoop>(clock, 1));
    const double week = 7.0 * 24 * 60 * 60 * 1000;
    TimespanEnvelopeDictionaryCollection list(4);
    std::vector<std::string> changes;
    auto listening = collectionEvents(list).addEventListener(Text(CollectionEvent::COLLECTION_CHANGE), [&](Event& e) {
        changes.push_back(CollectionEvent::kindName(static_cast<CollectionEvent&>(e).kind()).str());
    });
    // Four weeks are 2419200000 ms, so the window opens at 1797580800000. This envelope is one
    // millisecond too early, while the next one lies exactly on the edge and still counts as
    // inside.
    auto old = envelope("old", 1800000000000.0 - 4 * week - 1);
    list.addItem(Value(old));
    list.addItem(Value(envelope("edge", 1800000000000.0 - 4 * week)));
    EXPECT_EQ(shown(list), Keys{"edge"});
    EXPECT_TRUE(list.hasKey(Text("old")));
    EXPECT_EQ(list.getItemIndex(Value(old)), -1);
    EXPECT_EQ(list.heldCount(), 2u);
    // Two envelopes were added but one add was announced: taking in an element that stays out of
    // view is silent.
    EXPECT_EQ(changes, Keys{"add"});
    old->setTimestamp(1800000000000.0);
    list.itemUpdated(Value(old));
    // The envelope arrived first but is shown after edge, as it came into view later.
    EXPECT_EQ(shown(list), (Keys{"edge", "old"}));
    EXPECT_FALSE(list.removeByKey(Text("gone")));
}

}  // namespace
}  // namespace kalvo
