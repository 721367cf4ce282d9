/*
 * Tests that requests raised on display objects bubble up to whoever answers them and go out as
 * service calls with the right arguments. Two tests look at the calls through the fixture's
 * client, which counts, answers and fails them. The third swaps in a recording double through
 * setRequests, so that it can hold back answers and check the order in which a picture view makes
 * its requests. That order depends on when earlier requests are answered, so the test bodies
 * answer them by index, in the order made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/social/GroupRequests.rec.h"
#include "domain/Groups.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/Friends.gen.h"
#include "module/groups/GroupCalls.h"
#include "module/groups/GroupsFixture.h"
#include "module/groups/events/GroupRequestEvents.h"
#include "module/groups/view/GroupImageView.h"
#include "platform/display/Sprite.h"
#include "platform/value/Coerce.h"

namespace kalvo {
namespace {

using namespace groups;

using testing::pngOf;

// The recording double of the window's requests, keeping each request's responder so that a test
// answers it when it wants; every request finds its service.
class HeldRequests : public Recording<IGroupRequests> {
public:
    using Recording::Recording;
    bool setPicture(std::shared_ptr<IResponder> answer, std::shared_ptr<ByteArray> small,
                    std::shared_ptr<ByteArray> medium, std::shared_ptr<ByteArray> large) override {
        // The responder is passed on as a copy first, because hold moves it away afterwards. What
        // the base returns is dropped; the caller gets hold's true instead. The other overrides
        // follow the same pattern.
        Recording::setPicture(answer, small, medium, large);
        return hold(answer);
    }
    bool deletePicture(std::shared_ptr<IResponder> answer) override {
        Recording::deletePicture(answer);
        return hold(answer);
    }
    bool promote(std::shared_ptr<IResponder> answer, uint32_t id, Text role) override {
        Recording::promote(answer, id, role);
        return hold(answer);
    }
    bool demote(std::shared_ptr<IResponder> answer, uint32_t id, Text role) override {
        Recording::demote(answer, id, role);
        return hold(answer);
    }
    bool kick(std::shared_ptr<IResponder> answer, int32_t id) override {
        Recording::kick(answer, id);
        return hold(answer);
    }
    bool leave(std::shared_ptr<IResponder> answer) override {
        Recording::leave(answer);
        return hold(answer);
    }
    // Answers the index-th request made (in order) with a result.
    void succeed(std::size_t index) { held.at(index)->result(Value::null()); }
    // The requests made, in order: each as its operation and then its arguments after the
    // responder, pictures as the operation alone.
    std::vector<std::string> made() const {
        std::vector<std::string> out;
        // An entry reads as operation, responder, then arguments, parted by spaces. With "promote
        // [object X] 9 COLEADER", the operation is "promote", the rest is "[object X] 9 COLEADER",
        // the bracket sits at 9, and the text from 10 on gives "promote 9 COLEADER".
        for (const auto& entry : recorded().entries()) {
            const auto op = entry.substr(0, entry.find(' '));
            // An entry without a space is all operation. It must be caught here, since the substr
            // below would start past its end and throw.
            if (op == "setPicture" || op == "deletePicture" || op.size() == entry.size()) {
                out.push_back(op);
                continue;
            }
            // The responder: "null" or "[object ...]".
            const auto rest = entry.substr(op.size() + 1);
            // The kept part begins with the space after the responder, so joining it to the
            // operation needs no separator. "kick null 9" becomes "kick 9".
            const auto after = rest.starts_with("null") ? 4 : rest.find(']') + 1;
            out.push_back(op + rest.substr(after));
        }
        return out;
    }
    // Answered responders stay in the list, so an index keeps its meaning for the whole test. Only
    // requests overridden above are added, and succeed throws if the index has not been reached
    // yet.
    std::vector<std::shared_ptr<IResponder>> held;

private:
    bool hold(std::shared_ptr<IResponder> answer) {
        held.push_back(std::move(answer));
        return true;
    }
};

class GroupCallsTest : public testing::GroupWindowTest {
protected:
    std::shared_ptr<IResponder> counting() {
        // Both callbacks write to the fixture through this, so the responder must not be called
        // once the test is over.
        return makeResponder([this](const Value&) { ++results; }, [this](const Value&) { ++faults; });
    }
    std::shared_ptr<GroupImageView> pictureView() {
        auto view = ui.add(std::make_shared<GroupImageView>());
        ui.validate();
        return view;
    }
    // GoogleTest builds a new fixture for each test, so both start at zero there, but they add up
    // across the cases of one table.
    int results = 0, faults = 0;
};

// Each request a view raises reaches its service with its arguments in the service's order, and the
// view's responder hears the answer.
TEST_F(GroupCallsTest, EachRaisedCallGoesToItsServiceWithItsArguments) {
    auto view = ui.add(std::make_shared<platform::Sprite>());
    auto picture = pictureView();
    auto small = std::make_shared<ByteArray>(), medium = std::make_shared<ByteArray>(),
         large = std::make_shared<ByteArray>();
    auto skus = std::make_shared<Array>();
    using Check = std::function<void(const ValueList&)>;
    // Builds a check for a plain argument list. The expected values are captured by copy, because
    // the parameter is gone by the time the check runs.
    const auto same = [](ValueList expected) -> Check {
        return [expected](const ValueList& args) {
            // Stops before the loop can index past the shorter list. An ASSERT inside a lambda
            // leaves only that lambda, so the test itself carries on.
            ASSERT_EQ(args.size(), expected.size());
            for (std::size_t i = 0; i < args.size(); ++i) {
                if (expected[i].isObject())
                    EXPECT_EQ(args[i].asObject(), expected[i].asObject()) << i;
                else if (expected[i].isText())
                    EXPECT_EQ(args[i].asText(), expected[i].asText()) << i;
                else
                    EXPECT_EQ(platform::toInt32(args[i]), platform::toInt32(expected[i])) << i;
            }
        };
    };
    // The role reaches the service as a GroupRole object and not as text, so same cannot compare
    // it. The name is kept as a bare pointer, which is fine for the string literals passed here.
    const auto role = [](int32_t id, const char* name) -> Check {
        return [id, name](const ValueList& args) {
            ASSERT_EQ(args.size(), 2u);
            EXPECT_EQ(platform::toInt32(args[0]), id);
            ASSERT_TRUE(args[1].as<GroupRole>());
            EXPECT_EQ(args[1].as<GroupRole>()->val(), name);
        };
    };
    struct Case {
        const char* name;
        std::function<bool()> raise;
        const char* operation;
        Check sent;
        // False for the two picture cases, which are raised without the counting responder, so
        // their answers must leave results unchanged.
        bool answersView;
    };
    const Case cases[] = {
        {"set picture",
         [&] {
             // Five values go into the request, but three byte arrays are expected at the service:
             // small, medium, large.
             return raiseRequest(*picture, ChangePicture{small, small, medium, large, false});
         },
         "setPicture",
         same({Value(std::static_pointer_cast<Object>(small)), Value(std::static_pointer_cast<Object>(medium)),
               Value(std::static_pointer_cast<Object>(large))}),
         false},
        {"delete picture", [&] { return raiseRequest(*picture, DeletePicture{}); }, "deletePicture", same({}), false},
        {"promote",
         [&] {
             // The last field picks the operation: true goes out as promote, false as demote.
             return raiseRequest(*view, ChangeRole{9, Text("OFFICER"), true}, counting());
         },
         "promote", role(9, "OFFICER"), true},
        {"demote",
         [&] {
             return raiseRequest(*view, ChangeRole{8, Text("MEMBER"), false}, counting());
         },
         "demote", role(8, "MEMBER"), true},
        {"kick", [&] { return raiseRequest(*view, KickMember{9}, counting()); }, "kick", same({Value(9)}), true},
        {"invite", [&] { return raiseRequest(*view, InviteUser{20}, counting()); }, "invite", same({Value(20)}), true},
        {"rename", [&] { return raiseRequest(*view, RenameGroup{Text("New Crew")}, counting()); }, "updateGroupName",
         same({Value(Text("New Crew"))}), true},
        {"search users",
         [&] {
             return raiseRequest(*view, SearchUsers{Text("Bo"), 0, 10}, counting());
         },
         "searchProfilesSortedByNick",
         [](const ValueList& args) {
             ASSERT_EQ(args.size(), 3u);
             // The search text arrives wrapped in a request object, while the two numbers follow
             // as plain arguments.
             ASSERT_TRUE(args[0].as<ProfileSearchRequest>());
             EXPECT_EQ(args[0].as<ProfileSearchRequest>()->nickname(), "Bo");
             EXPECT_EQ(platform::toInt32(args[1]), 0);
             EXPECT_EQ(platform::toInt32(args[2]), 10);
         },
         true},
        {"validate email", [&] { return raiseRequest(*view, ValidateEmail{Text("a@b.c")}, counting()); },
         "validateEmail", same({Value(Text("a@b.c"))}), true},
        {"products by sku", [&] { return raiseRequest(*view, ProductsBySku{skus}, counting()); }, "getProductsBySku",
         same({Value(std::static_pointer_cast<Object>(skus))}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = client.count(c.operation);
        EXPECT_TRUE(c.raise());
        // Must stop the test on failure, because the lines below take the last call of this
        // operation and would otherwise read an older one or none.
        ASSERT_EQ(client.count(c.operation), before + 1);
        c.sent(client.last(c.operation).args);
        // Results carry over from earlier cases, so the answer is judged by the difference: one
        // more if the view passed a responder, none if not.
        const int heard = results;
        client.answer(client.last(c.operation), Value::null());
        EXPECT_EQ(results, heard + (c.answersView ? 1 : 0));
    }
    // Reuses the invite that the loop already answered with a result. Its second callback is
    // expected to run now, taking faults from 0 to 1.
    client.fail(client.last("invite"));
    EXPECT_EQ(faults, 1);
}

// A request bubbling past two who answer goes out once; one nobody answers goes nowhere and says so.
TEST_F(GroupCallsTest, ACallGoesOutOnceAndOnlyWhereSomeoneAnswers) {
    auto window = ui.add(std::make_shared<platform::Sprite>());
    auto view = std::make_shared<platform::Sprite>();
    window->addChild(view);
    auto windowCalls = std::make_shared<groups::GroupCalls>();
    // The fixture's own calls also answer further up, so the invite below passes two answerers on
    // its way and must still be counted once.
    auto answering = windowCalls->answerOn(*window);
    EXPECT_TRUE(raiseRequest(*view, InviteUser{20}, counting()));
    EXPECT_EQ(client.count("invite"), 1u);

    // Never given a parent, so its request has nowhere to bubble and raiseRequest returns false.
    auto alone = std::make_shared<platform::Sprite>();
    EXPECT_FALSE(raiseRequest(*alone, InviteUser{21}, counting()));
    answering.clear();
    // Without its parent the view's requests reach neither the window nor the stage. The counts
    // below show that neither the refused invite nor the kick got through.
    window->removeChild(view);
    EXPECT_FALSE(raiseRequest(*view, KickMember{9}, counting()));
    EXPECT_EQ(client.count("invite"), 1u);
    EXPECT_EQ(client.count("kick"), 0u);
}

// Through the recording double: each user action makes its requests in order, one call each; a
// replaced picture is deleted before the new one is set, and only the newest choice is set.
TEST_F(GroupCallsTest, TheWindowsRequestsGoOutInOrderOneCallEach) {
    struct Case {
        const char* name;
        std::function<void(HeldRequests&, GroupImageView&)> act;
        std::vector<std::string> made;
    };
    const auto firstPicture = [](HeldRequests& requests, GroupImageView& view) {
        view.setFileData(pngOf(64, 64, 0xFF336699));
        // Answering request 0 completes the first picture, so that the next choice counts as a
        // replacement and starts with a deletion.
        requests.succeed(0);
    };
    const Case cases[] = {
        {"a first picture is set at once", firstPicture, {"setPicture"}},
        {"a replaced picture is deleted, then the new one set",
         [&](HeldRequests& requests, GroupImageView& view) {
             firstPicture(requests, view);
             view.setFileData(pngOf(32, 32, 0xFF996633));
             // While the deletion, request 1, is unanswered, the new picture must not have been
             // sent. Answering it brings the second setPicture.
             ASSERT_EQ(requests.made().size(), 2u);
             requests.succeed(1);
         },
         {"setPicture", "deletePicture", "setPicture"}},
        {"a newer choice during the deletion: only it is set",
         [&](HeldRequests& requests, GroupImageView& view) {
             firstPicture(requests, view);
             view.setFileData(pngOf(32, 32, 0xFF996633));
             auto newest = pngOf(16, 16, 0xFF669933);
             view.setFileData(newest);
             // Request 0 set the first picture; 1 and 2 are the deletions for the two later
             // choices. Had the answer to 1 also set the middle picture, there would be five
             // requests and not four.
             requests.succeed(1);
             requests.succeed(2);
             ASSERT_EQ(requests.made().size(), 4u);
             requests.succeed(3);
             EXPECT_EQ(view.image(), newest);
         },
         {"setPicture", "deletePicture", "deletePicture", "setPicture"}},
        {"the leader deletes the picture",
         [](HeldRequests&, GroupImageView& view) { view.deleteImage(); },
         {"deletePicture"}},
        {"kick", [](HeldRequests&, GroupImageView& view) { raiseRequest(view, KickMember{9}); }, {"kick 9"}},
        {"promote",
         [](HeldRequests&, GroupImageView& view) {
             raiseRequest(view, ChangeRole{9, Text("COLEADER"), true});
         },
         {"promote 9 COLEADER"}},
        {"demote",
         [](HeldRequests&, GroupImageView& view) {
             raiseRequest(view, ChangeRole{8, Text("MEMBER"), false});
         },
         {"demote 8 MEMBER"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new double and a new view for each case make the indexes start at 0 again and keep an
        // earlier picture from turning a first choice into a replacement.
        auto requests = std::make_shared<HeldRequests>();
        // Must come before the action, so that its requests go to the double.
        calls->setRequests(requests);
        auto view = pictureView();
        c.act(*requests, *view);
        EXPECT_EQ(requests->made(), c.made);
        ui.stage().removeChild(view);
    }
    // Nothing may have slipped past the double to the fixture's client in any of the cases.
    EXPECT_EQ(client.operations(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kalvo
