/*
 * Exercises generated observable classes through their setters and compares what listeners
 * recorded. Two styles of notification are covered: one event type per property, and a shared
 * PropertyChangeEvent that carries the property name with the old and new value. Listeners append
 * to local variables, so the order of the setter calls is also the expected order of the records.
 * The last test covers declared defaults, cloning, operations that throw, and writes by property
 * name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "domain/fixtures/Observables.gen.h"
#include "domain/support/PropertyChangeEvent.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

TEST(NamedEventProperty, FiresOnEveryChangeOnlyAndHoldsWeakListenersStrongly) {
    auto o = std::make_shared<Observed>();
    std::vector<std::string> seen;
    auto listener = makeListener([&](Event& e) {
        seen.push_back(e.type().str());
        EXPECT_EQ(e.target(), o.get());
    });
    auto s1 = o->addEventListener(Text("publicUrlChanged"), listener, false, 0, /*useWeakReference=*/true);
    auto s2 = o->addEventListener(Text("dataChanged"), [&](Event& e) { seen.push_back(e.type().str()); });
    listener.reset();  // weak by request, but this class holds it

    o->setPublicUrl(Text("http://a"));
    o->setPublicUrl(Text("http://a"));  // equal: nothing
    o->setPublicUrl(Text(""));          // "" differs from the old text
    auto bytes = std::make_shared<ByteArray>(std::vector<uint8_t>{1});
    o->setData(bytes);
    o->setData(bytes);
    o->setData(std::make_shared<ByteArray>(std::vector<uint8_t>{1}));  // another object: a change
    o->setPlain(Text("x"));
    // Seven setter calls leave four entries: the repeated address, the repeated byte array and
    // setPlain add nothing. Objects are compared by identity, so a second ByteArray with the same
    // single byte still counts as a change.
    EXPECT_EQ(seen, (std::vector<std::string>{"publicUrlChanged", "publicUrlChanged", "dataChanged", "dataChanged"}));

    int levels = 0;
    // The event name is not derived from the setter: setLevel announces petLevelChanged.
    auto s3 = o->addEventListener(Text("petLevelChanged"), [&](Event&) { ++levels; });
    o->setLevel(3);
    o->setLevel(3);
    EXPECT_EQ(levels, 1);
}

TEST(PropertyChangeProperty, SendsAnUpdateEventOnlyToListenersAndHonoursWeakRegistrations) {
    auto b = std::make_shared<Bindable>();
    b->setIsRead(true);  // no listener: stored, nothing sent
    EXPECT_TRUE(b->isRead());
    EXPECT_FALSE(b->hasEventListener(PropertyChangeEvent::PROPERTY_CHANGE));

    std::vector<std::shared_ptr<PropertyChangeEvent>> events;
    auto strong = b->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
        auto* pce = dynamic_cast<PropertyChangeEvent*>(&e);
        // ASSERT_NE returns from the lambda alone, so a wrong event type skips the record and the
        // test body carries on.
        ASSERT_NE(pce, nullptr);
        // The handler gets a reference that is good for the dispatch, so a copy is kept for the
        // checks that follow.
        events.push_back(std::static_pointer_cast<PropertyChangeEvent>(pce->clone()));
    });
    b->setIsRead(false);
    b->setIsRead(false);
    b->setTimestamp(std::nan(""));  // NaN never equals the stored NaN
    // Three calls give two events: true to false, nothing for the repeat, then the NaN. The check
    // is fatal because both elements are indexed below.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->kind(), "update");
    EXPECT_EQ(events[0]->property(), "isRead");
    EXPECT_TRUE(events[0]->oldValue().asBool());
    EXPECT_TRUE(events[0]->newValue().isBool());
    EXPECT_FALSE(events[0]->newValue().asBool());
    EXPECT_EQ(events[0]->source().get(), b.get());
    EXPECT_EQ(events[1]->property(), "timestamp");

    // The any-typed property compares without conversion: 1 and "1" differ.
    b->setContent(Value(1));
    b->setContent(Value("1"));
    EXPECT_EQ(events.size(), 4u);

    int weakCalls = 0;
    auto weakListener = makeListener([&](Event&) { ++weakCalls; });
    auto weak = b->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), weakListener, false, 0, true);
    b->setIsRead(true);
    EXPECT_EQ(weakCalls, 1);
    // This was the last owner in the test. The registration does not keep the listener alive, so
    // the next change leaves the count at 1, unlike the class in the first test.
    weakListener.reset();
    b->setIsRead(false);
    EXPECT_EQ(weakCalls, 1);
}

TEST(PropertyChangeProperty, SubclassPropertiesNotifyThroughTheSameDispatcher) {
    auto c = std::make_shared<BindableChild>();
    std::vector<std::string> names;
    auto s = c->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
        names.push_back(static_cast<PropertyChangeEvent&>(e).property().str());
    });
    c->setIsRead(true);
    c->setExtra(Text("x"));
    EXPECT_EQ(names, (std::vector<std::string>{"isRead", "extra"}));
}

TEST(WireValueClass, DeclaredValuesConstantsCloneAndClientOnlyOperations) {
    auto d = std::make_shared<Defaults>();
    EXPECT_EQ(d->x(), 0);
    // NaN compares unequal to itself, so EXPECT_EQ could not check this default.
    EXPECT_TRUE(std::isnan(d->y()));
    EXPECT_EQ(d->name(), "a");
    EXPECT_EQ(d->count(), 7u);
    EXPECT_EQ(d->ratio(), -1.5);
    EXPECT_TRUE(d->flag());
    EXPECT_TRUE(d->made());
    EXPECT_FALSE(d->other());
    EXPECT_EQ(Defaults::MAX_FRIENDS, 10000);
    EXPECT_EQ(Defaults::PREFIX, "WR_");
    auto copy = d->clone();
    EXPECT_NE(copy.get(), d.get());
    EXPECT_EQ(copy->made(), d->made());
    EXPECT_EQ(copy->name(), "a");
    try {
        d->checkUrl();
        // Reached when checkUrl returns normally; without it a missing exception would go
        // unnoticed.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "accessing abstract method checkUrl");
    }
    EXPECT_THROW(d->getProductprice(Text("COINS"), 1), Error);
    // Reflection writes through the setters, coercing as the wire does.
    d->set(Text("count"), Value("12"));
    EXPECT_EQ(d->count(), 12u);
    // Coercion has limits: an object of an unrelated class is refused with an Error.
    EXPECT_THROW(d->set(Text("other"), Value(std::make_shared<Observed>())), Error);
}

}  // namespace
}  // namespace kalvo
