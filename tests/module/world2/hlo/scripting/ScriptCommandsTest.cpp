/*
 * Runs the scripting commands directly against test contexts and checks what each leaves behind: a
 * built message, an event on the room's context, or a watcher in the calling context. The context
 * handed to a command decides where it acts, so the tests repeat commands in different contexts.
 * Arguments arrive as a list that may be shorter than a command can use.
 */
#include <gtest/gtest.h>

#include "core/user/UserHost.h"
#include "domain/Shared.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "module/world2/World2Fixture.h"
#include "module/world2/hlo/scripting/CreatePropertyStateChangeMessage.h"
#include "module/world2/hlo/scripting/FunctionItemAmountChangeWatcher.h"
#include "module/world2/hlo/scripting/SendMessageToRoom.h"
#include "module/world2/hlo/scripting/UnwatchFunctionalItemAmount.h"
#include "module/world2/hlo/scripting/WatchFunctionalItemAmount.h"
#include "module/world2/objects/World2PartImpl.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/value/Error.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {
namespace {

using testing::World2Test;

class ScriptCommands : public World2Test {
protected:
    // The list is taken by value, so the array that Args is built from lives until exec returns.
    Value run(ICommandHost& command, const std::shared_ptr<IContextFacade>& scope, ValueList args) {
        return command.exec(scope, Args(args.data(), args.size()));
    }
    // Null when the context holds no mediator of that name, which is how the tests see that no
    // watcher was made.
    std::shared_ptr<FunctionItemAmountChangeWatcher> watcherOf(const std::shared_ptr<IContextFacade>& scope) {
        return std::dynamic_pointer_cast<FunctionItemAmountChangeWatcher>(
            scope->retrieveMediator(Text("FunctionItemAmountChangeWatcher")));
    }
};

TEST_F(ScriptCommands, PropertyStateChangeMessageCarriesKeyValueAndTheSignedOnUser) {
    CreatePropertyStateChangeMessage create;
    const Text key("children.c1.children.o1.transients.status");
    // No user context is registered yet, so the sender id is 0.
    auto withoutUser = run(create, objectFacade, {Value(key), Value(7)}).as<AsyncMessage>();
    ASSERT_TRUE(withoutUser);
    EXPECT_EQ(withoutUser->body.as<ClientPropertyStateChangedMessage>()->get("senderId").asInt(), 0);

    auto host = std::make_shared<UserHost>();
    host->setAuthUser(std::make_shared<testing::FakeUserData>(4711));
    // Once the host stands under the User context the sender id is 4711. The command object is the
    // one used before, so the user has to be looked up on each run.
    client.context(contexts::User, host);
    auto message = run(create, objectFacade, {Value(key), Value(Text("on"))}).as<AsyncMessage>();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->header("KalvoType").asText(), "com.kalvo.service.room.message.PropertyStateChangedMessage");
    auto body = message->body.as<ClientPropertyStateChangedMessage>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->get("senderId").asInt(), 4711);
    auto state = body->get("state").as<PropertyState>();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->key(), key);
    EXPECT_EQ(state->value().asText(), "on");

    // Missing arguments leave the state's fields unset.
    auto bare = run(create, objectFacade, {}).as<AsyncMessage>();
    auto bareState = bare->body.as<ClientPropertyStateChangedMessage>()->get("state").as<PropertyState>();
    EXPECT_TRUE(bareState->key().isNull());
    EXPECT_TRUE(bareState->value().isUndefined());
}

TEST_F(ScriptCommands, SendMessageToRoomRaisesOneSendMessageOnTheRoomContext) {
    std::vector<Value> seen;
    // The command runs in the object's context but the event is raised on the room's. The cast
    // needs every sendMessage event to be a KalvoVMDataEvent.
    auto sub = roomFacade->addEventListener(Text("sendMessage"),
                                            [&](Event& e) { seen.push_back(static_cast<KalvoVMDataEvent&>(e).data); });
    auto message = std::make_shared<AsyncMessage>();
    SendMessageToRoom send;
    EXPECT_TRUE(run(send, objectFacade, {Value(message)}).isNull());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].as<AsyncMessage>(), message);

    // A context whose model is no room object: nothing happens.
    EXPECT_TRUE(run(send, roomFacade, {Value(message)}).isNull());
    // This context does have a proxy named Model, but it is a plain named proxy, so the command
    // finds no room object to start from.
    auto partContext =
        client.facade().createContext(Text("noObject"), Text(), {std::make_shared<testing::NamedProxy>(Text("Model"))});
    EXPECT_TRUE(run(send, partContext, {Value(message)}).isNull());
    EXPECT_EQ(seen.size(), 1u);

    // An object whose container stands in no room is an error the script host reports.
    container->setParent(nullptr);
    // Unlike a wrong model, a missing room throws; the count below shows that no event went out
    // before the error.
    EXPECT_THROW(run(send, objectFacade, {Value(message)}), Error);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ScriptCommands, CountWatchesMakeOneWatcherPerContext) {
    WatchFunctionalItemAmount watch;
    UnwatchFunctionalItemAmount unwatch;
    // An unwatch before any watch makes no watcher.
    EXPECT_TRUE(run(unwatch, objectFacade, {Value(Text("sku1")), Value(Text("ev"))}).isUndefined());
    EXPECT_FALSE(watcherOf(objectFacade));

    // Whatever follows the sku and the event name is kept as the event's arguments: here 1 and
    // "x", so two, and for sku2 none.
    run(watch, objectFacade, {Value(Text("sku1")), Value(Text("ev")), Value(1), Value(Text("x"))});
    auto watcher = watcherOf(objectFacade);
    ASSERT_TRUE(watcher);
    run(watch, objectFacade, {Value(Text("sku2")), Value(Text("ev"))});
    EXPECT_EQ(watcherOf(objectFacade), watcher);
    ASSERT_EQ(watcher->watches().size(), 2u);
    EXPECT_EQ(watcher->watches()[0].sku, "sku1");
    EXPECT_EQ(watcher->watches()[0].eventName, "ev");
    ASSERT_EQ(watcher->watches()[0].arguments->length(), 2u);
    EXPECT_EQ(watcher->watches()[0].arguments->items()[1].asText(), "x");
    EXPECT_EQ(watcher->watches()[1].arguments->length(), 0u);

    // Another context gets a watcher of its own.
    run(watch, roomFacade, {Value(Text("sku1")), Value(Text("ev"))});
    ASSERT_TRUE(watcherOf(roomFacade));
    EXPECT_NE(watcherOf(roomFacade), watcher);

    // The pair of sku and event is removed only in the given context: sku2 stays here, and the
    // room's watch for the same pair is untouched.
    run(unwatch, objectFacade, {Value(Text("sku1")), Value(Text("ev"))});
    ASSERT_EQ(watcher->watches().size(), 1u);
    EXPECT_EQ(watcher->watches()[0].sku, "sku2");
    EXPECT_EQ(watcherOf(roomFacade)->watches().size(), 1u);
}

}  // namespace
}  // namespace kalvo
