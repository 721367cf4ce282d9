#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "core/profile/UserProfileData.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomContextNames.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/view/AvatarMovementManager.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using testing::WorldReply;

const std::string kRoomContext = std::string(contexts::WorldRoom) + SmallWorld::kStartRoom;
const std::string kMover = "Avatar" + std::to_string(SmallWorld::kUserId);
constexpr const char* kSecondToken = "second-sign-on-token";
constexpr int32_t kSecondUser = 1002;

class AvatarMovementTest : public ::testing::Test {
protected:
    AvatarMovementTest() {
        small.addUser(kSecondUser, "Bobba");
        small.signOnService().setReply(kSecondToken,
                                       WorldReply::ok(testing::SignOnService::profile(kSecondUser, "Bobba")));
    }

    static std::shared_ptr<IContextFacade> roomFacade(WorldClient& client) {
        return client.in([]() -> std::shared_ptr<IContextFacade> {
            auto room = Contexts::available(kRoomContext);
            return room ? room->facade() : nullptr;
        });
    }
    static std::shared_ptr<World2RoomImpl> roomModel(WorldClient& client) {
        auto facade = roomFacade(client);
        return facade ? client.in([&] {
            return std::dynamic_pointer_cast<World2RoomImpl>(facade->retrieveProxy(Text("Model")));
        })
                      : nullptr;
    }
    static bool entered(WorldClient& client) { return client.roomStatus() == "roomEntered" && roomModel(client); }
    static std::shared_ptr<World2AvatarImpl> mover(WorldClient& client) {
        auto room = roomModel(client);
        return room && room->avatarsById() ? room->avatarsById()->get(kMover).as<World2AvatarImpl>() : nullptr;
    }
    // The room view gives every avatar of the room its context with the model as "Model".
    static bool avatarContextsMade(WorldClient& client) {
        return client.in([&] {
            auto facade = roomFacade(client);
            auto room = roomModel(client);
            if (!facade || !room || !room->avatars()) return false;
            for (const Value& v : room->avatars()->items()) {
                auto avatar = v.as<WorldBaseAvatar>();
                if (!avatar) return false;
                const Text name =
                    RoomContextNames::avatarContextName(facade->getContextUri().view(), avatar->profileId().view());
                if (!facade->contextExists(name)) return false;
            }
            return true;
        });
    }
    static std::shared_ptr<AvatarPositionAction> at(const char* type, int32_t sequenceId, double x, double y) {
        auto action = std::make_shared<AvatarPositionAction>();
        action->setType(std::make_shared<AvatarActionType>(Text(type)));
        action->setSequenceId(sequenceId);
        auto to = std::make_shared<P2D>();
        to->setX(x);
        to->setY(y);
        action->setPosition(to);
        action->setAttitude(std::make_shared<Attitude>());
        return action;
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

// A list given to the first client's own avatar is played there and, through the room channel,
// makes the same actions current one after the other on the second client's copy of that avatar;
// the first client does not play its own list again when the room relays it back.
TEST_F(AvatarMovementTest, AListGivenToTheOwnAvatarBecomesCurrentOnTheOtherClient) {
    WorldClient first(small, "a");
    ASSERT_TRUE(first.settle([&] { return entered(first); })) << first.roomStatus();
    WorldClient second(small, "b", kSecondToken);
    ASSERT_TRUE(second.settle([&] { return entered(second); })) << second.roomStatus();
    ASSERT_TRUE(second.settle([&] { return mover(second) != nullptr; }));
    ASSERT_TRUE(first.settle([&] { return avatarContextsMade(first); }));
    ASSERT_TRUE(second.settle([&] { return avatarContextsMade(second); }));
    // The own avatar beams in and walks in first; the list below is numbered after that walk.
    ASSERT_TRUE(first.settle(
        [&] {
            second.advance(20);
            auto own = mover(first);
            auto theirs = mover(second);
            return walkedIn(own) && theirs && theirs->currentAction() &&
                   theirs->currentAction()->sequenceId() == own->currentAction()->sequenceId();
        },
        30000));
    const int32_t next = first.in([&] { return mover(first)->currentAction()->sequenceId() + 1; });

    std::vector<int32_t> playedByFirst, playedBySecond;
    auto follow = [](WorldClient& client, std::vector<int32_t>& played) {
        return client.in([&] {
            auto avatar = mover(client);
            return avatar->addEventListener(Text("actionChange"), [avatar = avatar.get(), &played](Event&) {
                if (avatar->currentAction()) played.push_back(avatar->currentAction()->sequenceId());
            });
        });
    };
    auto firstSub = follow(first, playedByFirst);
    auto secondSub = follow(second, playedBySecond);

    first.in([&] {
        auto own = mover(first);
        auto cancel = std::make_shared<AvatarCancelAtAction>();
        cancel->setType(AvatarActionType::CANCELAT);
        cancel->setCancelId(next);
        auto actions = std::make_shared<ArrayCollection>(
            ValueList{Value(cancel), Value(at("STAND", next, 450, 320)), Value(at("WAVE", next + 1, 460, 330))});
        own->setOwnActionQueue(actions);
    });
    EXPECT_EQ(playedByFirst, (std::vector<int32_t>{next, next + 1}));
    // The sender's loop runs for the relay with its clock nearly still: a loaded machine may take
    // many looks before the list arrives, and the sender's avatar must not have moved on by then.
    ASSERT_TRUE(second.settle(
        [&] {
            first.settle([] { return false; }, 0, 1);
            return playedBySecond.size() >= 2;
        },
        30000));
    EXPECT_EQ(playedBySecond, (std::vector<int32_t>{next, next + 1}));
    second.in([&] {
        auto current = std::dynamic_pointer_cast<AvatarPositionAction>(mover(second)->currentAction());
        ASSERT_TRUE(current && current->position());
        EXPECT_EQ(current->type()->val(), "WAVE");
        EXPECT_EQ(current->position()->x(), 460);
        EXPECT_EQ(current->position()->y(), 330);
    });
    // The room relays the list to its sender too; the sender's avatar plays on undisturbed.
    first.advance(2000);
    EXPECT_EQ(playedByFirst, (std::vector<int32_t>{next, next + 1}));

    // The other client's copy asked the profile cache for the user's record when it joined.
    second.in([&] {
        const auto& record = mover(second)->userProfileData();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->profileId(), SmallWorld::kUserId);
    });
    firstSub.reset();
    secondSub.reset();
}

// The room view makes the room's frame loop by class name: the running client knows the class, and
// the member it makes steps its clips on the client's frames.
TEST_F(AvatarMovementTest, TheClientMakesTheRoomsFrameLoopByName) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return entered(client); })) << client.roomStatus();
    struct Clip : AvatarMovementManager::Clip {
        double counter = 0;
        int steps = 0;
        double mcFrameCounter() const override { return counter; }
        void setMcFrameCounter(double time) override { counter = time; }
        void nextFrame() override { ++steps; }
        void stopShadow() override {}
    };
    auto clip = std::make_shared<Clip>();
    client.in([&] {
        const ClassInfo* cls = Runtime::current().classes().findClass("com.kalvo.world2::AvatarMovementManager");
        ASSERT_TRUE(cls);
        auto manager = std::dynamic_pointer_cast<AvatarMovementManager>(cls->create());
        ASSERT_TRUE(manager);
        auto facade = roomFacade(client);
        if (!facade->retrieveProxy(Text("AvatarMovementManager"))) facade->registerProxy(manager);
        auto joined =
            std::dynamic_pointer_cast<AvatarMovementManager>(facade->retrieveProxy(Text("AvatarMovementManager")));
        ASSERT_TRUE(joined);
        joined->registerMC(clip);
    });
    client.advance(1000);
    EXPECT_GT(clip->steps, 5);
    EXPECT_LE(clip->steps, 1000 / 65 + 1);
}

}  // namespace
}  // namespace kalvo::app
