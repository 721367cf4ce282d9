/*
 * Checks how a list of avatar actions replaces a queue, how the queue plays, and how an own
 * avatar's new list goes out to the room. The small builders make actions and lists for
 * ActionQueue, and numbers turns a queue back into sequence ids so that order and content compare
 * at once. The Movement fixture works one level up: it hands an avatar and a list to
 * RoomMessages::sendOwnActions and collects the resulting events in a vector. Its constructor
 * registers the class mappings first, because one test encodes a message and decodes it again.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "RoomBuilders.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/room/ActionQueue.h"
#include "domain/room/AvatarInterfaces.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/RoomMessages.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Runtime.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {
namespace {

using namespace roomtest;

// Sets only the number and the type; other fields keep their defaults. The type pointer is shared,
// so two WALK actions refer to one constant object.
std::shared_ptr<AvatarPositionAction> action(int sequenceId, const std::shared_ptr<AvatarActionType>& type) {
    auto a = std::make_shared<AvatarPositionAction>();
    a->setSequenceId(sequenceId);
    a->setType(type);
    return a;
}

// The cancel id doubles as the sequence id, so cancelAt(6) carries the same number as the first
// action it removes.
std::shared_ptr<AvatarCancelAtAction> cancelAt(int cancelId) {
    auto c = std::make_shared<AvatarCancelAtAction>();
    c->setCancelId(cancelId);
    c->setSequenceId(cancelId);
    // Being a separate object, it is recognised only by a comparison of values; a comparison of
    // pointers with the constant would miss it.
    c->setType(std::make_shared<AvatarActionType>(Text("CANCELAT")));  // a decoded value, not the constant
    return c;
}

std::shared_ptr<ArrayCollection> actions(std::vector<std::shared_ptr<Object>> items) {
    return listOf(items);
}

// Needs a non-null queue that holds only actions, since the cast result is used directly.
std::vector<int> numbers(const std::shared_ptr<ArrayCollection>& queue) {
    std::vector<int> out;
    for (const Value& v : queue->items()) out.push_back(v.asPtr<IAvatarAction>()->sequenceId());
    return out;
}

// A durable action of some kind: it halts the queue.
class DurableAction : public AvatarPositionAction, public IAvatarDurableAction {
public:
    // The duration is fixed at 3 and the setter ignores its argument. What sets this action apart
    // from a plain position action is the added interface.
    int32_t duration() const override { return 3; }
    void setDuration(int32_t) override {}
};

TEST(ActionQueue, TakesAReceivedListByTheCancelAtRule) {
    const auto walk = AvatarActionType::WALK;
    auto a5 = action(5, walk), a6 = action(6, walk), a7 = action(7, walk);
    auto n6 = action(6, AvatarActionType::IDLE), n7 = action(7, AvatarActionType::WAVE);
    auto queue = actions({a5, a6, a7});

    // Worked case: the queue holds 5, 6, 7 and the list starts with a cancel at 6. Old 6 and 7 go,
    // 5 stays, and the new 6 and 7 follow it. The checks compare pointers, because the old and new
    // actions share their numbers.
    auto received = actions({cancelAt(6), n6, n7});
    auto next = ActionQueue::take(queue, received);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->items()[0].asObject(), a5);
    EXPECT_EQ(next->items()[1].asObject(), n6);
    EXPECT_EQ(next->items()[2].asObject(), n7);
    EXPECT_EQ(received->length(), 2u);  // the cancel action left the received list

    // Every queued number is at or above 0, so a cancel at 0 with nothing behind it leaves an
    // empty list, not null.
    EXPECT_EQ(ActionQueue::take(queue, actions({cancelAt(0)}))->length(), 0u);
    // Not at the head: the list replaces the queue as it is.
    auto replaced = ActionQueue::take(queue, actions({n6, cancelAt(0)}));
    // The cancel action counts as an ordinary item here: it is neither carried out nor removed.
    EXPECT_EQ(replaced->length(), 2u);
    auto copy = actions({n6});
    // The result is a list of its own even when it is taken over unchanged, so later edits to the
    // queue do not reach the received list.
    EXPECT_NE(ActionQueue::take(queue, copy), copy);
    // Null in gives null out, which a caller can tell apart from the empty list above.
    EXPECT_FALSE(ActionQueue::take(queue, nullptr));
}

// Follows one avatar through several queues. The played vector grows across the whole test, so
// later checks build on the earlier ones.
TEST(ActionQueue, PlaysUntilAnActionLastsOrTheViewsLockIt) {
    World2Avatar avatar;
    std::vector<int> played;
    bool lockOnWave = true;
    // Runs while the queue is playing, so a lock set in here is already in force when the queue
    // decides whether to go on.
    auto s = avatar.addEventListener(Text("actionChange"), [&](Event&) {
        played.push_back(avatar.currentAction()->sequenceId());
        if (lockOnWave &&
            avatar.currentAction()->type()->equals(Value(std::static_pointer_cast<Object>(AvatarActionType::WAVE))))
            avatar.setClientDurableActionLock(true);
    });
    avatar.setActionQueue(actions({action(5, AvatarActionType::WALK)}));
    // The cancel at 6 leaves the queued 5 in place, giving 5, 6, 7. Action 5 plays, then 6 is the
    // WAVE on which the listener sets the lock, so 7 stays queued.
    ActionQueue::receive(
        avatar, actions({cancelAt(6), action(6, AvatarActionType::WAVE), action(7, AvatarActionType::IDLE)}), true);
    EXPECT_EQ(played, (std::vector<int>{5, 6}));
    EXPECT_TRUE(avatar.clientDurableActionLock());
    EXPECT_EQ(numbers(avatar.actionQueue()), std::vector<int>{7});
    // This call plays 7 although the lock was set before it, and the lock is off afterwards.
    ActionQueue::play(avatar, true);  // the client plays on
    EXPECT_EQ(played, (std::vector<int>{5, 6, 7}));
    EXPECT_FALSE(avatar.clientDurableActionLock());

    // A durable action halts the queue by itself; without a context nothing plays.
    auto durable = std::make_shared<DurableAction>();
    durable->setSequenceId(8);
    durable->setType(AvatarActionType::SIT);
    avatar.setActionQueue(actions({durable, action(9, AvatarActionType::STAND)}));
    ActionQueue::play(avatar, false);
    EXPECT_EQ(played.size(), 3u);
    ActionQueue::play(avatar, true);
    EXPECT_EQ(played.back(), 8);
    // Action 8 has left the queue and is the current one; 9 waits behind it.
    EXPECT_EQ(avatar.actionQueue()->length(), 1u);

    // Only a cancel action: the queue empties and nothing more plays.
    ActionQueue::receive(avatar, actions({cancelAt(0)}), true);
    // Action 9 was still waiting. The cancel at 0 removed it before it could play, so 8 remains
    // the last one played.
    EXPECT_EQ(played.back(), 8);
    EXPECT_EQ(avatar.actionQueue()->length(), 0u);
}

TEST(ActionQueue, NumbersFollowUpsAndTurnsSeatViewpointsIntoFacings) {
    // With no previous action the numbering starts at 0; otherwise it is the previous number plus
    // one, so 4 gives 5.
    EXPECT_EQ(ActionQueue::followUpSequenceId(nullptr), 0);
    EXPECT_EQ(ActionQueue::followUpSequenceId(action(4, AvatarActionType::SIT).get()), 5);
    constexpr double pi = std::numbers::pi;
    // Viewpoint v maps to (v - 3) * pi / 4: 0 gives -3pi/4, 3 gives 0 and 7 gives pi. Values
    // outside 0 to 7 fall back to 0.
    const double expected[] = {-3 * pi / 4, -pi / 2, -pi / 4, 0, pi / 4, pi / 2, 3 * pi / 4, pi};
    for (int v = 0; v < 8; ++v) EXPECT_DOUBLE_EQ(ActionQueue::rollForViewpoint(v), expected[v]) << v;
    EXPECT_EQ(ActionQueue::rollForViewpoint(8), 0);
    EXPECT_EQ(ActionQueue::rollForViewpoint(-1), 0);
    // A turn is one step of pi/4, and the result is brought back into the range around zero. Here
    // pi + pi/4 = 5pi/4, less 2pi, is -3pi/4; the next line wraps the other way, from -5pi/4 to
    // 3pi/4.
    EXPECT_DOUBLE_EQ(ActionQueue::turn(pi, true), -3 * pi / 4);
    EXPECT_DOUBLE_EQ(ActionQueue::turn(-pi, false), 3 * pi / 4);
    EXPECT_DOUBLE_EQ(ActionQueue::turn(0, false), -pi / 4);
}

// Gives each test a runtime with the mappings registered, a room with an id, and an empty list of
// sent events.
class Movement : public ::testing::Test {
protected:
    Movement() {
        registerBuiltinClasses(runtime.classes());
        DefaultClassMappings::registerDefaultClassMappings(runtime.classes());
        // The id matters: with a room that has none, as in the pet test, no message goes out.
        room->setIsrn(Text("0-1234567-1"));
    }
    // Passes 42 as the signed-on user's id. The callback stores events in order instead of sending
    // them.
    void send(WorldBaseAvatar& avatar, const std::shared_ptr<ArrayCollection>& list) {
        RoomMessages::sendOwnActions(avatar, list, 42, true,
                                     [this](const std::shared_ptr<KalvoVMDataEvent>& e) { sent.push_back(e); });
    }
    Runtime runtime;
    std::shared_ptr<World2Room> room = std::make_shared<World2Room>();
    std::vector<std::shared_ptr<KalvoVMDataEvent>> sent;
};

TEST_F(Movement, TheOwnAvatarsNewListGoesToTheRoomUnderItsHeader) {
    World2Avatar avatar;
    avatar.setProfileId(Text("1234567"));
    avatar.setType(Text("Avatar"));
    avatar.setParent(room);
    auto list = actions({cancelAt(3), action(3, AvatarActionType::WALK)});
    send(avatar, list);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->type(), "sendMessage");
    auto message = sent[0]->data.as<AsyncMessage>();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->header("KalvoType").asText(), "com.kalvo.domain.ActionQueue");
    auto body = message->body.as<MovementMessage>();
    ASSERT_TRUE(body);
    // An avatar's sender id is its profile id read as a number, not the 42 given to send.
    EXPECT_EQ(body->senderId(), 1234567);
    EXPECT_EQ(body->destination(), 0);
    EXPECT_EQ(body->type(), "Avatar");
    EXPECT_EQ(body->profileId(), "1234567");
    // The message holds the caller's own list object, so the removal of the cancel action shows in
    // both.
    EXPECT_EQ(body->actions(), list);
    EXPECT_EQ(numbers(body->actions()), std::vector<int>{3});  // taken without its leading cancel
    // Sending also plays the list on the avatar itself, without waiting for an answer from the
    // room.
    EXPECT_EQ(avatar.currentAction()->sequenceId(), 3);

    // iM never travels: a received action has it false.
    auto placed = action(0, AvatarActionType::IDLE);
    placed->setIM(true);
    body->setActions(actions({placed}));
    auto back = decodeAmf3(encodeAmf3(Value(body), runtime.classes()), runtime.classes()).as<MovementMessage>();
    ASSERT_TRUE(back);
    auto received = back->actions()->items()[0].as<AvatarPositionAction>();
    ASSERT_TRUE(received);
    EXPECT_FALSE(received->iM());
    EXPECT_TRUE(received->type()->equals(Value(std::static_pointer_cast<Object>(AvatarActionType::IDLE))));
    // Decoding builds a new type object, equal in value but not the same pointer. Code that
    // handles received actions therefore has to compare types with equals.
    EXPECT_NE(received->type(), AvatarActionType::IDLE);
}

TEST_F(Movement, APetSendsAsTheSignedOnUserAndWakesEvenInARoomWithoutId) {
    World2PetAvatar pet;
    pet.setProfileId(Text("1234567-42"));
    pet.setType(Text("Pet"));
    pet.setParent(room);
    pet.setTtw(120);
    send(pet, actions({action(1, AvatarActionType::PET_SIT)}));
    ASSERT_EQ(sent.size(), 1u);
    // "1234567-42" is not a plain number, so the pet's message carries the signed-on user's id.
    EXPECT_EQ(sent[0]->data.as<AsyncMessage>()->body.as<MovementMessage>()->senderId(), 42);
    EXPECT_EQ(pet.ttw(), 0);

    // This room has no id: the message count stays at 1, yet the action still plays and ttw still
    // drops from 120 to 0.
    auto preview = std::make_shared<World2Room>();
    pet.setParent(preview);
    pet.setTtw(120);
    send(pet, actions({action(2, AvatarActionType::PET_BEG)}));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(pet.ttw(), 0);
    EXPECT_EQ(pet.currentAction()->sequenceId(), 2);

    // Only builds the message; nothing passes through the fixture's callback.
    auto cycle = RoomMessages::cycleMessage(Text("0-1234567-1"), 1234567);
    EXPECT_EQ(cycle->header("KalvoType").asText(), "com.kalvo.service.room.cycle");
    auto body = cycle->body.as<CycleMessage>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->isrn(), "0-1234567-1");
    EXPECT_EQ(body->senderId(), 1234567);
}

}  // namespace
}  // namespace kalvo
