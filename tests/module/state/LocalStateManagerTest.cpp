/*
 * Checks per-room properties, their watchers and the precondition strings evaluated against them.
 * The tests talk to the manager through its context stub, so a call takes the route a caller
 * elsewhere would use. Room ids are normalised on the way in, which lets instances of one room
 * read and write the same values. Watchers are contexts of their own that turn incoming events
 * into text lines in a shared list, and the tests compare that list whole, so the order of events
 * and repeats count too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "module/state/LocalStateManager.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/util/Subscription.h"
#include "platform/value/Coerce.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

class LocalStateManagerTest : public testing::CoreTest {
protected:
    LocalStateManagerTest() {
        state = std::make_shared<LocalStateManager>();
        // The manager has to be registered here first, because stub() finds it by looking the
        // context up by name.
        facade->createContext(contexts::LocalStateManager, Text(), {}, {state});
    }
    ILocalStateManager::Stub stub() { return Contexts::get(contexts::LocalStateManager)->as<ILocalStateManager>(); }
    // A context that records "<context> <type> <property> <old> -> <new>" for each event of `type`.
    void watcher(const std::string& context, const std::string& type) {
        // The watching context must exist under this name before watchProperty names it as a
        // target.
        auto f = facade->createContext(Text(context));
        // The context name is captured by value because the parameter is gone by the time an event
        // arrives.
        subscriptions.push_back(f->addEventListener(Text(type), [this, context](platform::Event& e) {
            auto& change = static_cast<PropertyChangeEvent&>(e);
            heard.push_back(context + " " + change.type().str() + " " + change.property().str() + " " +
                            platform::toDisplayText(change.oldValue()).str() + " -> " +
                            platform::toDisplayText(change.newValue()).str());
        }));
    }

    std::shared_ptr<LocalStateManager> state;
    std::vector<std::string> heard;
    std::vector<Subscription> subscriptions;
};

TEST_F(LocalStateManagerTest, InstancesOfARoomShareStateButAnotherRoomWithTheSamePrefixDoesNot) {
    // The fourth part is dropped only behind the prefix "1-": "1-5-0-3" becomes "1-5-0", while
    // "12-5-0-3" stays whole. Ids with too few parts, and the empty one, come back unchanged.
    for (auto [in, out] : std::vector<std::pair<const char*, const char*>>{{"1-5-0-3", "1-5-0"},
                                                                           {"1-5-0", "1-5-0"},
                                                                           {"1-5-01", "1-5-01"},
                                                                           {"12-5-0-3", "12-5-0-3"},
                                                                           {"lobby", "lobby"},
                                                                           {"", ""},
                                                                           {"1-5-", "1-5-"}})
        EXPECT_EQ(LocalStateManager::normaliseRoomId(in), out) << in;

    // Written under an instance id and read back below under the bare room id, so both must lead
    // to the same key.
    stub().setProperty(Text("1-5-0-3"), Text("lamp"), Value(Text("on")));
    stub().setProperty(Text("1-5-01"), Text("lamp"), Value(Text("off")));
    EXPECT_EQ(platform::coerceText(stub().getProperty(Text("1-5-0"), Text("lamp"))).str(), "on");
    EXPECT_TRUE(stub().getProperty(Text("1-5-0"), Text("door")).isNull());

    // Resetting 1-5-0 leaves 1-5-01 alone: keys match with the separator behind the room id.
    stub().resetRoomStates(Text("1-5-0-7"));
    EXPECT_TRUE(stub().getProperty(Text("1-5-0"), Text("lamp")).isNull());
    EXPECT_EQ(platform::coerceText(stub().getProperty(Text("1-5-01"), Text("lamp"))).str(), "off");
}

TEST_F(LocalStateManagerTest, WatchersHearEverySetAndAResetOfTrueValuesButNotFromADeletedContext) {
    watcher("com.kalvo::A", "lampChanged");
    watcher("com.kalvo::B", "lampChanged");
    watcher("com.kalvo::Gone", "lampChanged");
    for (const char* context : {"com.kalvo::A", "com.kalvo::B", "com.kalvo::Gone"})
        stub().watchProperty(Text("1-5-0"), Text("lamp"), Text(context), Text("lampChanged"));
    // If this added a second entry instead, A would show up twice for a single set below.
    stub().watchProperty(Text("1-5-0"), Text("lamp"), Text("com.kalvo::A"), Text("lampChanged"));  // replaces
    Contexts::get("com.kalvo::Gone")->facade()->deleteContext();

    stub().setProperty(Text("1-5-0-2"), Text("lamp"), Value(Text("on")));
    stub().setProperty(Text("1-5-0"), Text("lamp"), Value(Text("on")));  // the same value: heard again
    // Two sets reach two watchers, giving four lines with A before B. The first old value reads
    // "undefined" because the property was never set.
    EXPECT_EQ(heard,
              (std::vector<std::string>{
                  "com.kalvo::A lampChanged lamp undefined -> on", "com.kalvo::B lampChanged lamp undefined -> on",
                  "com.kalvo::A lampChanged lamp on -> on", "com.kalvo::B lampChanged lamp on -> on"}));

    heard.clear();
    stub().unwatchProperty(Text("1-5-0"), Text("lamp"), Text("com.kalvo::B"), Text("lampChanged"));
    stub().resetRoomStates(Text("1-5-0"));
    // B has been unwatched, so one line remains. A reset reports its new value as null, not
    // undefined.
    EXPECT_EQ(heard, std::vector<std::string>{"com.kalvo::A lampChanged lamp on -> null"});

    // A false or 0 value is deleted without an event.
    stub().setProperty(Text("1-5-0"), Text("lamp"), Value(0));
    // Emptied after the set, so that whatever the list holds next comes from the reset.
    heard.clear();
    stub().resetRoomStates(Text("1-5-0"));
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(stub().getProperty(Text("1-5-0"), Text("lamp")).isNull());
}

// A two-part item is read in the room passed as second argument, a three-part item names its own
// room, and the items joined by commas must all hold. A number or boolean is compared numerically:
// 5 equals "5.0" and true equals "1", but "true" is no number and fails. Text against text is
// exact, so "TRUE" does not match "true".
TEST_F(LocalStateManagerTest, PreconditionsCompareLooselyAndInTheirOwnRoom) {
    stub().setProperty(Text("2-9-1"), Text("open"), Value(Text("true")));
    stub().setProperty(Text("2-9-1"), Text("count"), Value(5));
    stub().setProperty(Text("2-9-1"), Text("flag"), Value(true));
    struct Row {
        const char* conditions;
        bool result;
    } rows[] = {
        {"open:true,1-5-0:lamp:on", false},  // lamp unset
        {"", true},
        {"odd,a:b:c:d", true},  // items with another number of parts are ignored
        {"count:5.0", true},
        {"count:5", true},
        {"count:6", false},
        {"count:five", false},
        {"flag:1", true},
        {"flag:true", false},
        {"open:TRUE", false},
        {"missing:", false},  // never set differs from every text
    };
    for (const auto& row : rows)
        EXPECT_EQ(stub().checkPreconditions(Text(row.conditions), Text("2-9-1")), row.result) << row.conditions;

    stub().setProperty(Text("1-5-0-4"), Text("lamp"), Value(Text("on")));
    // The same string failed in the first row; the lamp set just above is what turns it true.
    EXPECT_TRUE(stub().checkPreconditions(Text("open:true,1-5-0:lamp:on"), Text("2-9-1")));
    EXPECT_TRUE(stub().checkPreconditions(Text("1-5-0-9:lamp:on"), Text("2-9-1")));  // that room normalised too
}

}  // namespace
}  // namespace kalvo
