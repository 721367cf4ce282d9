#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "domain/Groups.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/Friends.gen.h"
#include "module/groups/GroupCalls.h"
#include "module/groups/GroupsFixture.h"
#include "module/groups/events/GroupCallEvent.h"
#include "platform/display/Sprite.h"
#include "platform/value/Coerce.h"

namespace kalvo {
namespace {

using groups::GroupCallEvent;

Value object(std::shared_ptr<Object> o) {
    return Value(std::move(o));
}

class GroupCallsTest : public testing::GroupWindowTest {
protected:
    // Raises the call on target and gives back the request, to see whether it went out.
    std::shared_ptr<GroupCallEvent> raise(platform::EventDispatcher& target, const char* call, ValueList arguments) {
        auto request = std::make_shared<GroupCallEvent>(
            Text(call), std::move(arguments),
            makeResponder([this](const Value&) { ++results; }, [this](const Value&) { ++faults; }));
        target.dispatchEvent(request);
        return request;
    }
    int results = 0, faults = 0;
};

// Each call a view raises reaches its service with its arguments in the service's order, and the
// view's responder hears the answer.
TEST_F(GroupCallsTest, EachRaisedCallGoesToItsServiceWithItsArguments) {
    auto view = ui.add(std::make_shared<platform::Sprite>());
    auto small = std::make_shared<ByteArray>(), medium = std::make_shared<ByteArray>(),
         large = std::make_shared<ByteArray>();
    auto role = std::make_shared<GroupRole>(Text("OFFICER"));
    auto request = std::make_shared<ProfileSearchRequest>();
    auto skus = std::make_shared<Array>();
    struct Case {
        const char* call;
        ValueList arguments;
        const char* operation;
        ValueList sent;
    };
    const Case cases[] = {
        {GroupCallEvent::SET_PICTURE,
         {object(small), object(medium), object(large)},
         "setPicture",
         {object(small), object(medium), object(large)}},
        {GroupCallEvent::DELETE_PICTURE, {}, "deletePicture", {}},
        {GroupCallEvent::PROMOTE, {Value(9), object(role)}, "promote", {Value(9), object(role)}},
        {GroupCallEvent::DEMOTE, {Value(8), object(role)}, "demote", {Value(8), object(role)}},
        {GroupCallEvent::KICK, {Value(9)}, "kick", {Value(9)}},
        {GroupCallEvent::INVITE, {Value(20)}, "invite", {Value(20)}},
        {GroupCallEvent::RENAME, {Value(Text("New Crew"))}, "updateGroupName", {Value(Text("New Crew"))}},
        {GroupCallEvent::SEARCH_USERS,
         {object(request), Value(0), Value(10)},
         "searchProfilesSortedByNick",
         {object(request), Value(0), Value(10)}},
        {GroupCallEvent::VALIDATE_EMAIL, {Value(Text("a@b.c"))}, "validateEmail", {Value(Text("a@b.c"))}},
        {GroupCallEvent::PRODUCTS_BY_SKU, {object(skus)}, "getProductsBySku", {object(skus)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const auto before = client.count(c.operation);
        EXPECT_TRUE(raise(*view, c.call, c.arguments)->sent());
        ASSERT_EQ(client.count(c.operation), before + 1);
        const auto& args = client.last(c.operation).args;
        ASSERT_EQ(args.size(), c.sent.size());
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (c.sent[i].isObject())
                EXPECT_EQ(args[i].asObject(), c.sent[i].asObject()) << i;
            else if (c.sent[i].isText())
                EXPECT_EQ(args[i].asText(), c.sent[i].asText()) << i;
            else
                EXPECT_EQ(platform::toInt32(args[i]), platform::toInt32(c.sent[i])) << i;
        }
        const int heard = results;
        client.answer(client.last(c.operation), Value::null());
        EXPECT_EQ(results, heard + 1);
    }
    client.fail(client.last("invite"));
    EXPECT_EQ(faults, 1);
}

// A call bubbling past two who answer goes out once; one nobody answers goes nowhere and says so.
TEST_F(GroupCallsTest, ACallGoesOutOnceAndOnlyWhereSomeoneAnswers) {
    auto window = ui.add(std::make_shared<platform::Sprite>());
    auto view = std::make_shared<platform::Sprite>();
    window->addChild(view);
    auto windowCalls = std::make_shared<groups::GroupCalls>();
    auto answering = windowCalls->answerOn(*window);
    EXPECT_TRUE(raise(*view, GroupCallEvent::INVITE, {Value(20)})->sent());
    EXPECT_EQ(client.count("invite"), 1u);

    auto alone = std::make_shared<platform::Sprite>();
    EXPECT_FALSE(raise(*alone, GroupCallEvent::INVITE, {Value(21)})->sent());
    answering.clear();
    window->removeChild(view);
    EXPECT_FALSE(raise(*view, GroupCallEvent::KICK, {Value(9)})->sent());
    EXPECT_EQ(client.count("invite"), 1u);
    EXPECT_EQ(client.count("kick"), 0u);
}

}  // namespace
}  // namespace kalvo
