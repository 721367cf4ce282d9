/*
 * Tests how avatar and pet models take lists of actions, run them, and send the signed-on user's
 * own lists to the room. Tests write actions in the short form A; make and list turn these into
 * action objects, and ids turns a queue back into sequence ids for comparison. The fixture gives
 * the room an id, supplies a signed-on user, and gathers in sent what the room facade raises as
 * "sendMessage". member joins a model to its context, without which a list is stored but not run,
 * and follow logs the ids made current.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "callproxy/interfaces/core/Core.rec.h"
#include "domain/profile/EventInfo.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/room/AvatarInterfaces.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomContextNames.h"
#include "module/world2/World2Fixture.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "platform/remoting/AsyncMessage.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {
namespace {

// Differs from the profile ids used below, so a message's senderId shows whether it came from the
// avatar's own id or from the signed-on user.
constexpr int32_t kSignedOn = 3100;

// A durable action of some kind: the queue stops at it.
class DurableAction : public AvatarPositionAction, public IAvatarDurableAction {
public:
    int32_t duration() const override { return 3; }
    void setDuration(int32_t) override {}
};

// How a test writes an action: a number is a durable action of that sequence id, "p" a position
// action, "c" a cancel action whose cancelId is the number.
struct A {
    char kind;
    int32_t id;
};

// Any kind other than 'c' and 'd' becomes a plain position action, so a mistyped kind does not
// fail here.
std::shared_ptr<Object> make(const A& a) {
    if (a.kind == 'c') {
        auto cancel = std::make_shared<AvatarCancelAtAction>();
        cancel->setType(std::make_shared<AvatarActionType>(Text("CANCELAT")));  // as decoded
        cancel->setCancelId(a.id);
        // The sequence id repeats the cancel id so that a cancel still waiting in the queue shows
        // up in ids: {'c', 0} left pending reads as 0.
        cancel->setSequenceId(a.id);
        return cancel;
    }
    std::shared_ptr<AvatarPositionAction> action =
        a.kind == 'd' ? std::make_shared<DurableAction>() : std::make_shared<AvatarPositionAction>();
    action->setType(a.kind == 'd' ? AvatarActionType::WALK : AvatarActionType::STAND);
    action->setSequenceId(a.id);
    action->setPosition(std::make_shared<P2D>());
    return action;
}

std::shared_ptr<ArrayCollection> list(const std::vector<A>& actions) {
    auto out = std::make_shared<ArrayCollection>();
    for (const A& a : actions) out->addItem(Value(make(a)));
    return out;
}

// A null queue and an empty one both read as {}. Entries must implement IAvatarAction, as the
// result of the cast is used unchecked.
std::vector<int32_t> ids(const std::shared_ptr<ArrayCollection>& queue) {
    std::vector<int32_t> out;
    if (queue)
        for (const Value& v : queue->items()) out.push_back(v.asPtr<IAvatarAction>()->sequenceId());
    return out;
}

class UserHost : public testing::LambdaMediator, public Recording<IUserHost> {
public:
    UserHost() : LambdaMediator(Text("UserHost"), {&IUserHost::desc}) {}
    std::shared_ptr<IUserData> authUser() override { return user_; }

private:
    std::shared_ptr<IUserData> user_ = std::make_shared<testing::FakeUserData>(kSignedOn);
};

class AvatarModelTest : public testing::World2Test {
protected:
    AvatarModelTest() {
        // A room id has to be set, because own lists are sent only in a room that has one; the
        // preview cases blank it again.
        room->setIsrn(Text("1-7-0"));
        sendListener = roomFacade->addEventListener(Text("sendMessage"), [this](Event& e) {
            if (auto* data = dynamic_cast<KalvoVMDataEvent*>(&e)) sent.push_back(data->data.as<AsyncMessage>());
        });
        client.context(contexts::User, std::make_shared<UserHost>());
    }
    // The model joins its own context, as the room view makes it.
    template <class Model>
    std::shared_ptr<Model> member(std::shared_ptr<Model> model, const char* profileId, const char* type) {
        // Profile id, type and parent are set before the context is made, since joining it runs
        // whatever list the model already holds. The profile id is also part of the context's
        // name, so models in one room need different ids.
        model->setProfileId(Text(profileId));
        model->setType(Text(type));
        model->setParent(room);
        client.facade().createContext(
            RoomContextNames::avatarContextName(roomFacade->getContextUri().view(), profileId), Text(), {model});
        return model;
    }
    // The sequence ids made current, one per "actionChange".
    void follow(WorldBaseAvatar& avatar) {
        // A second call replaces the former subscription but leaves current as it was. The
        // listener holds the avatar by reference, so the avatar must outlive its events; -1
        // records that no action is current.
        changes = avatar.addEventListener(Text("actionChange"), [this, &avatar](Event&) {
            current.push_back(avatar.currentAction() ? avatar.currentAction()->sequenceId() : -1);
        });
    }

    std::vector<std::shared_ptr<AsyncMessage>> sent;
    std::vector<int32_t> current;
    Subscription sendListener;
    Subscription changes;
};

// The rules by which a list given to a model replaces or cuts its pending actions and how far the
// queue then runs.
TEST_F(AvatarModelTest, AGivenListCutsOrReplacesThePendingActionsAndTheQueueRunsToTheFirstDurable) {
    struct Case {
        const char* name;
        std::vector<A> pending;
        std::vector<A> given;
        std::vector<int32_t> madeCurrent;
        std::vector<int32_t> pendingAfter;
        // Length of the caller's own collection afterwards: a leading cancel is taken out of it,
        // while running the actions does not shorten it.
        std::size_t givenLengthAfter;
    };
    // The first case in numbers: the cancel at 7 drops pending ids of 7 and above, leaving 5 and
    // 6, and 9 goes behind them, giving 5 6 9. The run makes 5 current and stops there because it
    // is durable, so 6 and 9 stay pending. The given list shrinks from two entries to one.
    const std::vector<Case> cases = {
        {"a cancel at 7 over 5 6 7 8: 7 and 8 go, the rest follows 5 and 6",
         {{'d', 5}, {'d', 6}, {'d', 7}, {'d', 8}},
         {{'c', 7}, {'d', 9}},
         {5},
         {6, 9},
         1},
        {"a cancel over nothing pending: the rest of the list", {}, {{'c', 3}, {'d', 3}, {'d', 4}}, {3}, {4}, 2},
        {"a negative cancel id removes nothing", {{'d', 5}, {'d', 6}}, {{'c', -1}, {'d', 7}}, {5}, {6, 7}, 1},
        {"a cancel id above every sequence id removes nothing", {{'d', 5}}, {{'c', 2147483647}, {'p', 6}}, {5}, {6}, 1},
        {"a cancel at 0 removes everything pending", {{'d', 5}, {'d', 6}}, {{'c', 0}, {'d', 7}}, {7}, {}, 1},
        {"only a cancel: nothing is left to run", {{'d', 5}}, {{'c', 5}}, {}, {}, 0},
        {"no leading cancel: the list replaces what is pending",
         {{'d', 5}, {'d', 6}},
         {{'d', 8}, {'d', 9}},
         {8},
         {9},
         2},
        {"positions pass through in one run and the run stops at the walk",
         {},
         {{'p', 1}, {'p', 2}, {'p', 3}, {'d', 4}, {'p', 5}},
         {1, 2, 3, 4},
         {5},
         5},
        {"a cancel later in the list waits its turn", {{'d', 5}}, {{'d', 6}, {'c', 0}}, {6}, {0}, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counting up from 100 gives each case its own profile id and so its own context, since
        // the earlier contexts are not deleted.
        auto avatar = member(std::make_shared<World2AvatarImpl>(), std::to_string(100 + n++).c_str(), "Avatar");
        avatar->setActionQueue(list(c.pending));  // stored as pending, not run
        follow(*avatar);
        // The fixture's log outlives a case, so the last case's ids must go before the list under
        // test is applied.
        current.clear();
        auto given = list(c.given);
        avatar->applyActionQueue(given);
        EXPECT_EQ(current, c.madeCurrent);
        EXPECT_EQ(ids(avatar->actionQueue()), c.pendingAfter);
        EXPECT_EQ(given->length(), c.givenLengthAfter);
        EXPECT_NE(avatar->actionQueue(), given) << "the model keeps its own collection";
    }
}

TEST_F(AvatarModelTest, AListRunsOnlyOnceTheModelIsAMemberAndDisposalClearsTheAction) {
    auto avatar = std::make_shared<World2AvatarImpl>();
    EXPECT_EQ(avatar->type(), "Avatar");
    ASSERT_TRUE(avatar->screenPosition());
    EXPECT_EQ(avatar->screenPosition()->x(), -3000);
    EXPECT_EQ(avatar->screenPosition()->y(), 0);
    avatar->setProfileId(Text("123"));
    EXPECT_EQ(avatar->id(), 123);
    follow(*avatar);
    avatar->applyActionQueue(list({{'p', 1}, {'d', 2}}));
    EXPECT_TRUE(current.empty()) << "not a member yet: stored only";
    EXPECT_EQ(ids(avatar->actionQueue()), (std::vector<int32_t>{1, 2}));

    // Joining runs the stored list by the usual rule: position 1 passes through, then 2 becomes
    // current and holds the queue.
    member(avatar, "123", "Avatar");
    EXPECT_EQ(current, (std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(avatar->disposing());
    // Making the same action current again announces nothing.
    avatar->setCurrentAction(avatar->currentAction());
    EXPECT_EQ(current.size(), 2u);

    // Gives disposal something to clear besides the current action 2: a pending action and an
    // attitude.
    avatar->setActionQueue(list({{'d', 3}}));
    avatar->setAttitude(std::make_shared<Attitude>());
    client.facade().deleteContext(RoomContextNames::avatarContextName(roomFacade->getContextUri().view(), "123"));
    EXPECT_TRUE(avatar->disposing());
    // The -1 shows that disposal takes the current action away with an "actionChange", not
    // silently.
    EXPECT_EQ(current, (std::vector<int32_t>{1, 2, -1}));
    EXPECT_EQ(avatar->actionQueue()->length(), 0u);
    EXPECT_FALSE(avatar->attitude());
    EXPECT_FALSE(avatar->userProfileData());
}

// The own avatar's list is played and sent through the room context: without its leading cancel,
// under the action queue's type header, and only in a room with an id.
TEST_F(AvatarModelTest, TheOwnListGoesToTheRoomContextAsAMovementMessage) {
    auto avatar = member(std::make_shared<World2AvatarImpl>(), "123", "Avatar");
    auto given = list({{'c', 4}, {'p', 4}, {'d', 5}});
    avatar->setOwnActionQueue(given);
    EXPECT_EQ(avatar->currentAction()->sequenceId(), 5);
    EXPECT_EQ(given->length(), 2u);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(sent[0]);
    EXPECT_EQ(sent[0]->header("KalvoType").asText(), "com.kalvo.domain.ActionQueue");
    auto body = sent[0]->body.as<MovementMessage>();
    ASSERT_TRUE(body);
    // The sender is the number in the avatar's own profile id, not the id from UserHost; for a pet
    // it is the other way round.
    EXPECT_EQ(body->senderId(), 123);
    EXPECT_EQ(body->destination(), 0);
    EXPECT_EQ(body->type(), "Avatar");
    EXPECT_EQ(body->profileId(), "123");
    // The message holds the very collection handed in, so it still lists 4 and 5 although the
    // model has already run both.
    EXPECT_EQ(body->actions(), given);
    EXPECT_EQ(ids(body->actions()), (std::vector<int32_t>{4, 5}));

    room->setIsrn(Text(""));
    avatar->setOwnActionQueue(list({{'d', 6}}));
    EXPECT_EQ(avatar->currentAction()->sequenceId(), 6) << "applied locally";
    EXPECT_EQ(sent.size(), 1u) << "a room without an id gets nothing";
}

TEST_F(AvatarModelTest, APetSendsAsTheSignedOnUserAndWakesWhetherOrNotItSent) {
    auto pet = member(std::make_shared<World2PetAvatarImplImpl>(), "123-45", "Pet");
    EXPECT_EQ(pet->owner(), 123);
    struct Case {
        const char* name;
        const char* isrn;
        // Counted over both cases: the first sends one message and the preview adds none, so the
        // total stays 1.
        std::size_t sentAfter;
    };
    for (const Case& c : {Case{"a room with an id", "1-7-0", 1}, Case{"a preview", "", 1}}) {
        SCOPED_TRACE(c.name);
        room->setIsrn(Text(c.isrn));
        // Set to a non-zero value each time, so that the 0 below proves the list reset it, sent or
        // not.
        pet->setTtw(120);
        pet->setOwnActionQueue(list({{'d', 1}}));
        EXPECT_EQ(pet->ttw(), 0);
        EXPECT_EQ(sent.size(), c.sentAfter);
    }
    auto body = sent[0]->body.as<MovementMessage>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->senderId(), kSignedOn);
    EXPECT_EQ(body->type(), "Pet");
    EXPECT_EQ(body->profileId(), "123-45");
    EXPECT_EQ(pet->authUserId(), kSignedOn);
}

TEST_F(AvatarModelTest, BadgeFlagsAnnounceEveryAssignmentEventAndBetOnlyChanges) {
    auto avatar = std::make_shared<World2AvatarImpl>();
    std::vector<std::string> heard;
    std::vector<Subscription> subs;
    for (const char* type : {"mostFamousUserChanged", "highestHomeValueUserChanged", "mostSocialUserChanged",
                             "eventInfoChanged", "betLevelChanged"})
        subs.push_back(avatar->addEventListener(Text(type), [&heard, type](Event&) { heard.push_back(type); }));
    avatar->setIsMostFamousUser(true);
    avatar->setIsMostFamousUser(true);
    avatar->setHasHighestHomeValueUser(false);
    avatar->setIsMostSocialUser(true);
    auto event = std::make_shared<EventInfo>();
    avatar->setEventInfo(event);
    avatar->setEventInfo(event);
    avatar->setBetLevel(BetLevel::TWO);
    avatar->setBetLevel(BetLevel::TWO);
    // Setting true twice is heard twice and setting false is heard too, while the repeated event
    // info and the repeated TWO are each heard once.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"mostFamousUserChanged", "mostFamousUserChanged", "highestHomeValueUserChanged",
                                        "mostSocialUserChanged", "eventInfoChanged", "betLevelChanged"}));
    EXPECT_TRUE(avatar->isMostFamousUser());
}

}  // namespace
}  // namespace kalvo
