/*
 * Tests the relay that a BusMediator sets up when a context registers interest in a call name. The
 * fixture hosts the mediator in the WorldBus context; listener() creates contexts that record what
 * reaches them, stub() registers or removes their interest, and call() sends a name through the
 * bus. A listener hears nothing until its interest is registered, so tests do both before calling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "module/builtin/BusMediator.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingNeighbours.h"

namespace kalvo {
namespace {

using usertest::FnFactory;

class BusMediatorTest : public testing::CoreTest {
protected:
    BusMediatorTest() {
        bus = std::make_shared<BusMediator>();
        facade->createContext(contexts::WorldBus, Text(), {}, {bus});
    }
    // A context that answers `name` by recording "<context> <name> <first argument>".
    void listener(const std::string& context, const std::string& name) {
        // Creates the context and its command only. The bus does not know about it until
        // registerInterest is called with the same context name.
        auto f = facade->createContext(Text(context));
        f->registerCommand(Text(name), std::make_shared<FnFactory>([this, context, name](Args args) {
                               heard.push_back(context + " " + name + " " +
                                               (args.empty() ? "" : platform::toDisplayText(args[0]).str()));
                               return Value();
                           }));
    }
    // Looks the context up on each use, so nothing is held across changes to the bus.
    IBus::Stub stub() { return Contexts::get(contexts::WorldBus)->as<IBus>(); }
    void call(const char* name, const char* argument) {
        Contexts::get(contexts::WorldBus)->call(name, {Value(Text(argument))});
    }

    std::shared_ptr<BusMediator> bus;
    std::vector<std::string> heard;
};

TEST_F(BusMediatorTest, RelaysACallToEveryRegisteredContextOnceAndDropsTheCommandWithTheLastTarget) {
    listener(std::string(contexts::User), "enterRoom");
    listener(std::string(contexts::Chat), "enterRoom");
    stub().registerInterest(Text("enterRoom"), contexts::User);
    stub().registerInterest(Text("enterRoom"), contexts::Chat);
    stub().registerInterest(Text("enterRoom"), contexts::User);  // twice: still called once

    call("enterRoom", "1-22-0");
    EXPECT_EQ(heard,
              (std::vector<std::string>{"com.kalvo::User enterRoom 1-22-0", "com.kalvo.chat::Chat enterRoom 1-22-0"}));
    // Registrations are counted, not distinct contexts: User twice and Chat once make 3, while the
    // call above reached two listeners.
    EXPECT_EQ(bus->targetCount("enterRoom"), 3u);

    // Each registration needs its own removal; the chat's goes first.
    stub().unregisterInterest(Text("enterRoom"), contexts::Chat);
    // Takes User from two registrations to one, so the next call must still reach it.
    stub().unregisterInterest(Text("enterRoom"), contexts::User);
    heard.clear();
    call("enterRoom", "1-23-0");
    EXPECT_EQ(heard, std::vector<std::string>{"com.kalvo::User enterRoom 1-23-0"});

    // The last target leaves: the name reaches no one.
    stub().unregisterInterest(Text("enterRoom"), contexts::User);
    stub().unregisterInterest(Text("nobodyRegistered"), contexts::User);  // ignored
    heard.clear();
    // With no relay left the call has to pass quietly; an exception here would fail the test.
    call("enterRoom", "1-24-0");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(bus->targetCount("enterRoom"), 0u);

    // A new registration makes a new relay.
    stub().registerInterest(Text("enterRoom"), contexts::Chat);
    call("enterRoom", "1-25-0");
    EXPECT_EQ(heard, std::vector<std::string>{"com.kalvo.chat::Chat enterRoom 1-25-0"});
}

// The four targets are registered in the order Profile, Failing, Gone, Video. Video comes after
// both troublesome ones, so its entry proves that the walk goes on past an exception and past a
// missing context.
TEST_F(BusMediatorTest, SkipsAGoneContextAndAFailingTargetKeepsNoOtherFromTheCall) {
    listener("com.kalvo::Profile", "changeRoom");
    auto failing = facade->createContext(Text("com.kalvo::Failing"));
    failing->registerCommand(Text("changeRoom"),
                             std::make_shared<FnFactory>([](Args) -> Value { throw Error("the listener broke"); }));
    listener("com.kalvo::Gone", "changeRoom");
    listener("com.kalvo::Video", "changeRoom");
    for (const char* name : {"com.kalvo::Profile", "com.kalvo::Failing", "com.kalvo::Gone", "com.kalvo::Video"})
        stub().registerInterest(Text("changeRoom"), Text(name));
    // Deleted after registering, so the bus still holds the name of a context that no longer
    // exists.
    Contexts::get("com.kalvo::Gone")->facade()->deleteContext();

    EXPECT_THROW(call("changeRoom", "1-22-0"), Error) << "the failure reaches the caller after the walk";
    EXPECT_EQ(heard,
              (std::vector<std::string>{"com.kalvo::Profile changeRoom 1-22-0", "com.kalvo::Video changeRoom 1-22-0"}));
}

TEST_F(BusMediatorTest, ItsDisposalRemovesEveryRelay) {
    listener(std::string(contexts::User), "leaveRoom");
    stub().registerInterest(Text("leaveRoom"), contexts::User);
    // The fixture keeps its own pointer to the mediator, so the object lives on. It is the removal
    // from the context, not destruction, that must take the relays away. The WorldBus context
    // itself stays and can still be called.
    Contexts::get(contexts::WorldBus)->facade()->removeMediator(Text("Bus"));
    call("leaveRoom", "1-22-0");
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace kalvo
