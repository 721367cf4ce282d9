#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "module/world2/hlo/controller/HLOClickMediators.h"
#include "module/world2/hlo/controller/HLODefaultStateIconMediators.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "module/world2/hlo/happyHour/HappyHourController.h"
#include "module/world2/hlo/view/RandomReward.h"
#include "platform/display/BitmapData.h"
#include "platform/remoting/MessageEvent.h"
#include "runtime/mvc/IProxy.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/world/services/FunctionalItemRooms.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RoomService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/view/images/HomeValueArt.h"
#include "uikit/view/images/RewardArt.h"

namespace kalvo::app {
namespace {

using testing::FunctionalItemRooms;
using Texts = std::vector<std::string>;

constexpr const char* kVisitorToken = "visitor-sign-on-token";
constexpr int32_t kVisitor = 1002;
constexpr const char* kMachine = "object:/Products/Machine";
constexpr const char* kSku = "MACHINESKU";
constexpr const char* kEnergy = "com.kalvo.service.room.message.EnergyChangedMessage";
constexpr const char* kChat = "com.kalvo.service.chat.ChatMessage";

std::string pathOf(int i) {
    return "children.L" + std::to_string(i);
}
const char* keyOf() {
    return "children.A.transients.status";
}
std::shared_ptr<IContextFacade> contextOf(const std::shared_ptr<World2PersistableObject>& object) {
    auto model = std::dynamic_pointer_cast<IProxy>(object);
    return model ? model->facade() : nullptr;
}

// The own room of the small world's user holds functional items of one product (a 40 x 30
// picture), one per state the test gives, in containers "L0", "L1", ... each with object "A".
class FunctionalItemRewardEndToEndTest : public ::testing::Test {
protected:
    struct Placed {
        FunctionalItemRooms::Status status;
        double x = 0, y = 0;
    };

    void plant(const std::vector<Placed>& placed) {
        auto& repository = small.repositoryService();
        testing::plantPersistableProduct(repository, world.classes(), kMachine, "HLO",
                                         "resource:/Products/Machine/N.png", 40, 30, 0x22AA66);
        small.shopService().addProduct({.id = 601, .sku = kSku, .uri = kMachine, .attributes = {}});
        small.functionalItemShop().setDescriptor(kSku, {{"help", 1}}, rewards);
        small.functionalItemShop().addProduct({.sku = kSku, .tags = {"type:hlo"}});
        small.functionalItemShop().addProduct({.sku = "help"});

        ValueList containers;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const int n = static_cast<int>(i);
            containers.push_back(RoomBuilder::containerCfg("L" + std::to_string(n), "N",
                                                           RoomBuilder::inventoryInfo(kSku, kMachine, 70 + n),
                                                           placed[i].x, placed[i].y));
            items.addItem(SmallWorld::kUserRoom, pathOf(n), keyOf(), placed[i].status);
        }
        small.plantUserRoom(std::move(containers));
        profiles.setUser({.id = SmallWorld::kUserId, .name = SmallWorld::kUserName, .level = 10});
        profiles.setUser({.id = kVisitor, .name = "Visita", .level = 3});
        small.signOnService().setReply(kVisitorToken,
                                       testing::WorldReply::ok(testing::SignOnService::profile(kVisitor, "Visita")));
    }

    // Enters the own room and waits until every item is drawn.
    void enterUserRoom(WorldClient& client, int count) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        client.in([&] {
            Contexts::available(SmallWorld::kWorldContext)
                ->as<IWorldController>()
                .requestRoomChange(Text(SmallWorld::kUserRoom), true);
        });
        ASSERT_TRUE(client.settle([&] {
            return client.in([&] {
                for (int i = 0; i < count; ++i)
                    if (!viewOf(i) || HLOManager::stateOf(*item(i)).empty()) return false;
                return true;
            });
        })) << client.roomStatus();
    }
    static std::shared_ptr<World2PersistableObject> item(int i) {
        auto room = roomModel(SmallWorld::kUserRoom);
        for (const Value& entry : room && room->objects() ? room->objects()->items() : ValueList())
            if (auto c = entry.as<World2ObjectContainer>();
                c && c->uid().str() == "L" + std::to_string(i) && c->objects() && c->objects()->length() > 0)
                return c->objects()->getItemAt(0).as<World2PersistableObject>();
        return nullptr;
    }
    static std::shared_ptr<World2ObjectSprite> viewOf(int i) {
        auto context = contextOf(item(i));
        auto mediator =
            context ? std::dynamic_pointer_cast<World2ObjectMediator>(context->retrieveMediator(Text("Mediator")))
                    : nullptr;
        auto view = mediator ? mediator->view() : nullptr;
        return view && view->stage() && view->getBounds(view->stage()).width > 0 ? view : nullptr;
    }
    static std::shared_ptr<HLOManager> manager() {
        auto context = Contexts::available(HLOManager::CONTEXT);
        return context ? std::dynamic_pointer_cast<HLOManager>(context->facade()->retrieveMediator(Text("HLOManager")))
                       : nullptr;
    }
    static std::shared_ptr<HLODefaultStateIconMediatorOther> iconOf(int i) {
        auto object = item(i);
        return object ? manager()->defaultStateIconOf(object) : nullptr;
    }
    // "none", or the kind of the mark shown over the item: "reward" or "help", with "own" for the
    // owner's mediator.
    static std::string markOf(int i) {
        auto icon = iconOf(i);
        if (!icon || !icon->mark()) return "none";
        const bool own = std::dynamic_pointer_cast<HLODefaultStateIconMediatorOwn>(icon) != nullptr;
        return std::string(own ? "own " : "") +
               (icon->mark()->kind() == RewardActiveMarkAnimation::Kind::Reward ? "reward" : "help");
    }
    // A point of the mark's badge beside its glyph, on the stage.
    static platform::Point badgeOf(const RewardActiveMarkAnimation& mark) {
        using M = RewardActiveMarkAnimation;
        return mark.localToGlobal({M::WIDTH / 2 - M::RADIUS / 2, M::BOB + M::RADIUS + 2 - mark.lift() - M::RADIUS / 2});
    }
    // The client's stage as the headless host draws it.
    static std::shared_ptr<platform::BitmapData> screenshot(WorldClient& client) {
        return platform::testing::drawStage(*client.stage());
    }
    static uint32_t pixelAt(WorldClient& client, platform::Point at) {
        return screenshot(client)->getPixel(static_cast<int>(at.x), static_cast<int>(at.y)) & 0xFFFFFF;
    }
    static int32_t energy() {
        return Contexts::available(contexts::User)->as<IUserHost>().authUser()->profile()->energy();
    }
    // Records the "KalvoType" of every user-channel message of the types that reaches its handlers.
    static void hearUserMessages(std::vector<std::string> types, std::shared_ptr<Texts> heard) {
        auto handler = std::make_shared<Function>([heard](Args args) {
            auto event = args.empty() ? nullptr : args[0].as<platform::MessageEvent>();
            if (event && event->message) heard->push_back(testing::textOf(event->message->header("KalvoType")));
            return Value();
        });
        auto handlers = std::make_shared<Object>();
        for (const auto& type : types)
            handlers->set(Text(type), Value(std::make_shared<MessageHandlerDescriptor>(handler)));
        IMessagingManager::Stub(Contexts::get(contexts::RPCManager)).addUserHandlers(handlers);
    }
    static Value energyChange(int32_t energy, int32_t delta, int32_t transaction = 9) {
        return FunctionalItemRooms::message(
            kEnergy, testing::typedObject(
                         "com.kalvo.domain.EnergyChangedMessage",
                         {{"energy", Value(energy)}, {"delta", Value(delta)}, {"transactionId", Value(transaction)}}));
    }
    // The item's reward is collected by "acceptReward", which moves it to FLOOR with these
    // messages piggy-backed on the answer.
    void acceptRewardGives(int i, ValueList messages) {
        FunctionalItemRooms::Move accept;
        accept.command = HLOManager::ACCEPT_REWARD;
        accept.next.state = "FLOOR";
        accept.piggyback = std::move(messages);
        items.addMove(SmallWorld::kUserRoom, pathOf(i), keyOf(), accept);
    }
    // Clicks the middle of the item's view once the room stands still. The pointer then leaves the
    // window: a reward that jumps out, or the picture that rises out of its opening box, collects
    // itself when it passes under a pointer left on the item, and where it lands is random.
    static void clickItem(WorldClient& client, int i) {
        ASSERT_TRUE(client.settleStill([&] { return Pointer::middleOf(*viewOf(i)); })) << "the room never stood still";
        const auto at = client.in([&] { return Pointer::middleOf(*viewOf(i)); });
        Pointer{client}.click(at.x, at.y);
        client.in([&] { client.stage()->mouseLeave(); });
    }
    // A point of the reward where the pointer reaches it, no other display above it; none while
    // others cover all of it.
    static std::optional<platform::Point> pointAlone(WorldClient& client, const RewardContainer& reward) {
        auto& stage = *client.stage();
        const auto b = reward.getBounds(&stage);
        for (double y = b.y + 1; y < b.y + b.height; y += 2)
            for (double x = b.x + 1; x < b.x + b.width; x += 2)
                for (auto o = std::static_pointer_cast<platform::DisplayObject>(stage.hitTarget(x, y)); o;
                     o = o->parent())
                    if (o.get() == &reward) return platform::Point{x, y};
        return std::nullopt;
    }
    static std::vector<RewardContainerPtr> rewardsOf(int i) {
        auto icon = iconOf(i);
        return icon ? icon->rewardCollection() : std::vector<RewardContainerPtr>{};
    }

    testing::TestWorld world;
    SmallWorld small{world};
    FunctionalItemRooms items{world, small.roomService()};
    testing::ProfileService& profiles = small.profileService();
    std::map<std::string, std::string> rewards = {{"server.helpCost", "1"}};
};

// Which items wait for whom: the owner's marks for a ready reward, a call for help and a disabled
// item with a help delta; a visitor's for the two calls for help only. The mark stands over the
// middle of the item's top edge, drawn in its colour; a refused collection leaves it there, and a
// click on it is a click on the item.
TEST_F(FunctionalItemRewardEndToEndTest, MarksShowOverTheItemsThatWaitForTheOwnerOrAVisitor) {
    plant({{{.state = "REWARD_ACTIVE"}, 200, 300},
           {{.state = "HELP", .helpDelta = 3}, 300, 300},
           {{.state = "DISABLED", .helpDelta = 2}, 400, 300},
           {{.state = "DISABLED"}, 500, 300},
           {{.state = "FLOOR"}, 600, 300},
           {{.state = "REWARD_EXPIRED"}, 700, 300}});
    FunctionalItemRooms::Move refused;
    refused.command = HLOManager::ACCEPT_REWARD;
    refused.faultCode = "IllegalArgument.HLOStateMismatch";
    items.addMove(SmallWorld::kUserRoom, pathOf(0), keyOf(), refused);
    WorldClient owner(small, "a");
    enterUserRoom(owner, 6);
    ASSERT_TRUE(owner.settle([&] { return owner.in([] { return markOf(0) != "none"; }); }));
    owner.advance(200);
    const Texts ownerMarks = owner.in([] {
        Texts out;
        for (int i = 0; i < 6; ++i) out.push_back(markOf(i));
        return out;
    });
    EXPECT_EQ(ownerMarks, (Texts{"own reward", "own help", "own help", "none", "none", "none"}));

    // The gold badge over the middle of the top edge of the item's view, its pointer's tip there.
    owner.in([&] {
        auto holder = iconOf(0)->markContainer();
        auto view = viewOf(0);
        const auto bounds = view->getBounds(owner.stage().get());
        const auto tip =
            holder->localToGlobal({RewardActiveMarkAnimation::WIDTH / 2, RewardActiveMarkAnimation::HEIGHT});
        EXPECT_NEAR(tip.x, bounds.x + bounds.width / 2, 1);
        EXPECT_NEAR(tip.y, bounds.y, 1);
        EXPECT_EQ(pixelAt(owner, badgeOf(*iconOf(0)->mark())), RewardActiveMarkAnimation::REWARD_COLOR);
        EXPECT_EQ(pixelAt(owner, badgeOf(*iconOf(1)->mark())), RewardActiveMarkAnimation::HELP_COLOR);
    });

    // A refused collection: the reward still waits, and so does its mark.
    owner.in([] { manager()->clickRewardActive(item(0)); });
    ASSERT_TRUE(owner.settle([&] { return items.commands().size() == 1u; }));
    ASSERT_TRUE(owner.settle([&] { return owner.in([] { return !manager()->isObjectPending(item(0)); }); }));
    owner.advance(500);
    owner.in([] {
        EXPECT_EQ(markOf(0), "own reward");
        EXPECT_FALSE(iconOf(0)->isCollecting());
        EXPECT_FALSE(manager()->isAcceptingReward(item(0)));
    });

    WorldClient visitor(small, "b", kVisitorToken);
    enterUserRoom(visitor, 6);
    ASSERT_TRUE(visitor.settle([&] { return visitor.in([] { return markOf(1) != "none"; }); }));
    visitor.advance(200);
    const Texts visitorMarks = visitor.in([] {
        Texts out;
        for (int i = 0; i < 6; ++i) out.push_back(markOf(i));
        return out;
    });
    EXPECT_EQ(visitorMarks, (Texts{"none", "help", "help", "none", "none", "none"}));

    // A click on the mark is a click on its item: the visitor's help dialog opens.
    ASSERT_TRUE(visitor.settleStill([] { return Pointer::middleOf(*iconOf(1)->mark()); }));
    const auto mark = visitor.in([] { return Pointer::middleOf(*iconOf(1)->mark()); });
    Pointer{visitor}.click(mark.x, mark.y);
    ASSERT_TRUE(visitor.settle([&] {
        return visitor.in([] {
            return std::dynamic_pointer_cast<HLOHelpClickMediator>(manager()->currentHLOClickMediator()) != nullptr;
        });
    })) << "the mark's click reaches the item";
}

// Back in the room after a visit elsewhere, the item is a new instance: its mark is made for it.
TEST_F(FunctionalItemRewardEndToEndTest, AMarkFollowsItsItemBackIntoTheRoom) {
    plant({{{.state = "REWARD_ACTIVE"}, 600, 420}});
    WorldClient owner(small, "a");
    enterUserRoom(owner, 1);
    ASSERT_TRUE(owner.settle([&] { return owner.in([] { return markOf(0) == "own reward"; }); }));
    auto first = owner.in([] { return item(0); });
    owner.in([] {
        Contexts::available(SmallWorld::kWorldContext)
            ->as<IWorldController>()
            .requestRoomChange(Text(SmallWorld::kStartRoom), true);
    });
    ASSERT_TRUE(owner.settle([&] {
        return owner.in([] { return roomModel(SmallWorld::kStartRoom) && !roomModel(SmallWorld::kUserRoom); });
    }));
    enterUserRoom(owner, 1);
    ASSERT_TRUE(owner.settle([&] { return owner.in([] { return markOf(0) == "own reward"; }); }));
    owner.in([&] {
        ASSERT_NE(item(0), first);
        EXPECT_TRUE(iconOf(0)->hasObject(item(0)));
        EXPECT_FALSE(iconOf(0)->hasObject(first));
    });
}

// The owner's click on a ready reward sends "acceptReward"; the answer's energy change goes to the
// mark, which shows it jumping out beside the item, and the chat message piggy-backed with it goes
// to its handler at once. The mark stays while its reward waits, though the item's state moves on;
// the energy reaches the profile only when the untouched reward is collected, 10 s later.
TEST_F(FunctionalItemRewardEndToEndTest, TheOwnersClickCollectsTheRewardAndItsEnergyComesWithTheCollection) {
    plant({{{.state = "REWARD_ACTIVE"}, 600, 300}});
    acceptRewardGives(0, {energyChange(777, 5), FunctionalItemRooms::message(kChat, Value(Text("Well done!")))});
    WorldClient owner(small, "a");
    enterUserRoom(owner, 1);
    auto heard = std::make_shared<Texts>();
    owner.in([&] { hearUserMessages({kChat, kEnergy}, heard); });
    ASSERT_TRUE(owner.settle([&] { return owner.in([] { return markOf(0) == "own reward"; }); }));
    const int32_t before = owner.in(energy);
    ASSERT_NE(before, 777);

    clickItem(owner, 0);
    ASSERT_TRUE(owner.settle([&] { return !heard->empty(); })) << "the answer never came";
    // The reward jumps out with the answer; its collection is timed from then.
    const int64_t answeredAt = owner.loop().clock().nowMs();
    EXPECT_EQ(items.commands(), Texts{std::to_string(SmallWorld::kUserId) + " " + SmallWorld::kUserRoom + " " +
                                      pathOf(0) + "." + keyOf() + " acceptReward"});
    EXPECT_EQ(*heard, Texts{kChat}) << "the chat message goes on, the energy waits with its reward";
    owner.in([&] {
        ASSERT_TRUE(iconOf(0));
        EXPECT_EQ(iconOf(0)->pendingMessages(), 1u);
        EXPECT_EQ(rewardsOf(0).size(), 1u);
        EXPECT_TRUE(iconOf(0)->isCollecting());
    });

    // The state moves on; the mark goes, its mediator stays with the waiting reward.
    ASSERT_TRUE(owner.settle([&] { return owner.in([] { return HLOManager::stateOf(*item(0)) == "FLOOR"; }); }));
    owner.advance(100);
    owner.in([&] {
        ASSERT_TRUE(iconOf(0)) << "a collecting mark stays when the state moves";
        EXPECT_EQ(iconOf(0)->mark(), nullptr);
        EXPECT_FALSE(manager()->isAcceptingReward(item(0)));
        EXPECT_EQ(rewardsOf(0).size(), 1u);
    });

    // It has landed beside the item: the energy picture is drawn there.
    owner.advance(1500);
    owner.in([&] {
        ASSERT_EQ(rewardsOf(0).size(), 1u);
        auto reward = rewardsOf(0)[0];
        EXPECT_EQ(pixelAt(owner, reward->localToGlobal({6, 15})), RewardIconEnergy::COLOR);
    });
    EXPECT_EQ(*heard, Texts{kChat});
    EXPECT_EQ(owner.in(energy), before);

    const int64_t waited = owner.loop().clock().nowMs() - answeredAt;
    ASSERT_LT(waited, 9000) << "the state took that long to move on";
    owner.advance(9000 - waited);
    EXPECT_EQ(owner.in(energy), before) << "9 s after it jumped out the reward still waits";
    ASSERT_TRUE(owner.settle([&] { return owner.in(energy) == 777; }, 2000)) << "collected after 10 s";
    EXPECT_EQ(*heard, (Texts{kChat, kEnergy}));
    EXPECT_FALSE(owner.in([] { return iconOf(0) != nullptr; })) << "the collected mark of a FLOOR item goes";
}

// The pointer collects a landed reward: its energy arrives at once, the other reward's waits with
// it; the last one collected takes the mediator of the FLOOR item away.
TEST_F(FunctionalItemRewardEndToEndTest, ThePointerCollectsEachRewardWithItsOwnEnergy) {
    plant({{{.state = "REWARD_ACTIVE"}, 600, 420}});
    acceptRewardGives(0, {energyChange(600, 5, 10), energyChange(700, 5, 11)});
    WorldClient owner(small, "a");
    enterUserRoom(owner, 1);
    ASSERT_TRUE(owner.settle([&] { return owner.in([] { return markOf(0) == "own reward"; }); }));
    clickItem(owner, 0);
    ASSERT_TRUE(owner.settle([&] { return owner.in([] { return rewardsOf(0).size() == 2u; }); }));
    owner.advance(1500);
    Pointer pointer{owner};
    const auto rewards = owner.in([] { return rewardsOf(0); });
    const int32_t energies[] = {600, 700};
    // Where they land is random, and one may cover the other: the first touched is one the
    // pointer can reach.
    const int first = owner.in([&] { return pointAlone(owner, *rewards[0]) ? 0 : 1; });
    const int second = 1 - first;
    auto touch = [&](int n) {
        std::optional<platform::Point> at;
        ASSERT_TRUE(owner.settle([&] {
            return (at = owner.in([&] { return pointAlone(owner, *rewards[n]); })).has_value();
        })) << "reward "
            << n << " stays covered";
        pointer.moveTo(at->x, at->y);
    };
    // Away from both first, so that entering one is a change.
    pointer.moveTo(5, 300);
    const int32_t before = owner.in(energy);
    touch(first);
    ASSERT_TRUE(owner.settle([&] { return owner.in(energy) == energies[first]; }, 1000))
        << owner.in(energy) << " from " << before;
    owner.in([&] {
        ASSERT_TRUE(iconOf(0));
        EXPECT_EQ(rewardsOf(0), std::vector<RewardContainerPtr>{rewards[second]});
        EXPECT_EQ(iconOf(0)->pendingMessages(), 1u);
    });
    touch(second);
    ASSERT_TRUE(owner.settle([&] { return owner.in(energy) == energies[second]; }, 1000));
    EXPECT_FALSE(owner.in([] { return iconOf(0) != nullptr; }));
}

// One reward of each kind: each jumps out in its own picture (the home value in the container that
// flies to the toolbar's stage-view item) and each message reaches its handlers when the rewards
// are collected; a message of another type goes on at once.
TEST_F(FunctionalItemRewardEndToEndTest, EachKindOfRewardShowsItsPictureAndGoesOnWhenCollected) {
    struct Kind {
        const char* type;
        const ClassInfo* picture;
    };
    const std::vector<Kind> kinds = {
        {"com.kalvo.service.room.message.FamePointsChangedMessage", &RewardIconFamePoints::classInfoStatic()},
        {"com.kalvo.service.room.message.EnergyChangedMessage", &RewardIconEnergy::classInfoStatic()},
        {"com.kalvo.service.room.message.TransientBalanceChanged", &RewardIconCoins::classInfoStatic()},
        {"com.kalvo.service.room.message.DimesBalanceChangedMessage", &RewardIconDimes::classInfoStatic()},
        {"com.kalvo.service.room.message.HomeValueChangedMessage", &RewardIconHomeValue::classInfoStatic()},
        {"com.kalvo.service.room.message.FunctionalItemIncrementedMessage",
         &RewardIconFunctionalItem::classInfoStatic()},
        {"com.kalvo.service.room.message.SocialPointsChangedMessage", &RewardIconSocialPoints::classInfoStatic()},
        {"com.kalvo.service.notification.UserNotificationMessage", &RewardIconNotification::classInfoStatic()},
    };
    constexpr const char* kOther = "com.kalvo.service.room.message.TaskCompletedMessage";
    ValueList messages;
    Texts types;
    for (const Kind& kind : kinds) {
        messages.push_back(FunctionalItemRooms::message(kind.type, Value(Text("reward"))));
        types.push_back(kind.type);
    }
    messages.push_back(FunctionalItemRooms::message(kOther, Value(Text("task"))));
    plant({{{.state = "REWARD_ACTIVE"}, 600, 420}});
    acceptRewardGives(0, messages);
    WorldClient owner(small, "a");
    enterUserRoom(owner, 1);
    auto heard = std::make_shared<Texts>();
    Texts listened = types;
    listened.push_back(kOther);
    owner.in([&] { hearUserMessages(listened, heard); });
    ASSERT_TRUE(owner.settle([&] { return owner.in([] { return markOf(0) == "own reward"; }); }));
    owner.in([] { manager()->clickRewardActive(item(0)); });
    ASSERT_TRUE(owner.settle([&] { return !heard->empty(); }));
    EXPECT_EQ(*heard, Texts{kOther});
    owner.in([&] {
        const auto rewards = rewardsOf(0);
        ASSERT_EQ(rewards.size(), kinds.size());
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            EXPECT_EQ(&rewards[i]->icon()->classInfo(), kinds[i].picture) << kinds[i].type;
            const bool homeValue = std::dynamic_pointer_cast<HomveValueRewardContainer>(rewards[i]) != nullptr;
            EXPECT_EQ(homeValue, i == 4) << kinds[i].type;
            EXPECT_EQ(rewards[i]->targetDestination().has_value(), i == 4) << kinds[i].type;
        }
    });
    owner.advance(10500);
    Texts expected = {kOther};
    expected.insert(expected.end(), types.begin(), types.end());
    EXPECT_EQ(*heard, expected);
}

// Rewards jump out of the item's top, rise 10 to 60 px above it and land beside it, 20 px to one
// and a half of its width to the left or right, on the bottom of its hit area; next to the room's
// left and right edges they stay inside the room.
TEST_F(FunctionalItemRewardEndToEndTest, RewardsLandBesideTheItemInsideTheRoom) {
    constexpr int kRewards = 6;
    plant({{{.state = "REWARD_ACTIVE"}, 15, 420},
           {{.state = "REWARD_ACTIVE"}, 1385, 420},
           {{.state = "REWARD_ACTIVE"}, 600, 420}});
    for (int i = 0; i < 3; ++i) {
        ValueList rewards;
        for (int n = 0; n < kRewards; ++n) rewards.push_back(energyChange(100 + n, 5));
        acceptRewardGives(i, rewards);
    }
    WorldClient owner(small, "a");
    enterUserRoom(owner, 3);
    ASSERT_TRUE(owner.settle([&] {
        return owner.in(
            [] { return markOf(0) == "own reward" && markOf(1) == "own reward" && markOf(2) == "own reward"; });
    }));
    owner.in([&] {
        manager()->clickRewardActive(item(0));
        manager()->clickRewardActive(item(1));
    });
    ASSERT_TRUE(owner.settle(
        [&] { return owner.in([] { return rewardsOf(0).size() == kRewards && rewardsOf(1).size() == kRewards; }); }));
    // The middle item last: its rewards are followed from the answer on, however long the answer takes.
    clickItem(owner, 2);
    ASSERT_TRUE(owner.settle([&] { return owner.in([] { return rewardsOf(2).size() == kRewards; }); }));

    // The middle item's rewards in flight: the highest point each reaches.
    std::vector<double> peaks(kRewards, 1e9);
    for (int step = 0; step < 60; ++step) {
        owner.in([&] {
            const auto rewards = rewardsOf(2);
            for (std::size_t n = 0; n < rewards.size(); ++n) peaks[n] = std::min(peaks[n], rewards[n]->y());
        });
        owner.advance(20);
    }
    owner.advance(500);
    owner.in([&] {
        auto room = iconOf(2)->roomView();
        ASSERT_TRUE(room);
        const auto view = viewOf(2);
        const auto bounds = view->getBounds(room.get());
        const double middle = bounds.x + bounds.width / 2;
        for (int n = 0; n < kRewards; ++n) {
            auto reward = rewardsOf(2)[n];
            const double offset = std::abs(reward->x() - middle);
            EXPECT_GE(offset, 20) << n;
            EXPECT_LE(offset, 20 + 1.5 * view->width() + 1) << n;
            EXPECT_NEAR(reward->y(), bounds.y + bounds.height, 1) << "on the bottom of the item, reward " << n;
            EXPECT_GE(bounds.y - peaks[n], 10 - 0.5) << n;
            EXPECT_LE(bounds.y - peaks[n], 60 + 0.5) << n;
        }
        // At the edges: inside the room (its picture's width, no layout sizes its view), and some
        // on the edge itself.
        auto background = room->layer(World2RoomContainer::ROOM_BACKGROUND);
        const auto picture = background->getBounds(room.get());
        const double width = picture.x + picture.width;
        EXPECT_EQ(width, 1400);
        int onLeft = 0, onRight = 0;
        for (int n = 0; n < kRewards; ++n) {
            auto left = rewardsOf(0)[n], right = rewardsOf(1)[n];
            EXPECT_GE(left->x(), 0);
            EXPECT_LE(right->x() + right->width(), width + 0.5);
            onLeft += left->x() == 0;
            onRight += std::abs(right->x() + right->width() - width) < 0.5;
        }
        EXPECT_GT(onLeft, 0);
        EXPECT_GT(onRight, 0);
        // The reward on the left edge is drawn there.
        for (int n = 0; n < kRewards; ++n)
            if (rewardsOf(0)[n]->x() == 0) {
                EXPECT_EQ(pixelAt(owner, rewardsOf(0)[n]->localToGlobal({6, 15})), RewardIconEnergy::COLOR);
                break;
            }
    });
}

// An item that hands out 5 energy, and the same 5 at a chance of 10 %: the reward arrives in the
// green box, which opens 0.75 s after it lands, leaving the energy picture.
class RandomRewardEndToEndTest : public FunctionalItemRewardEndToEndTest {
protected:
    static constexpr double kMinute = 60000;
    static constexpr double kHour = 60 * kMinute;
    // The factor of the running "boosts" happy hour; 0 when none runs or the list is still loading.
    static double boostsFactor() {
        auto hh = Contexts::available(contexts::HappyHour)->as<IHappyHours>().getHappyHour(Text("boosts"));
        return hh ? hh->factor() : 0;
    }
    RandomRewardEndToEndTest() {
        rewards["server.reward1"] = "fi:energy:5";
        rewards["server.reward2"] = "rr:10%:fi:energy:5";
    }
    // The owner collects an energy change of delta; with boosts, once the happy hour of factor 2
    // runs. Gives the icon the reward travels as.
    std::shared_ptr<platform::DisplayObject> collectEnergy(WorldClient& owner, int32_t delta, bool boosts) {
        plant({{{.state = "REWARD_ACTIVE"}, 600, 420}});
        acceptRewardGives(0, {energyChange(500, delta)});
        enterUserRoom(owner, 1);
        if (boosts) {
            // The reward must not arrive while the happy hours are loading: none would count then.
            EXPECT_TRUE(owner.settle([&] { return owner.in(boostsFactor) == 2; })) << owner.in(boostsFactor);
        } else {
            EXPECT_EQ(owner.in(boostsFactor), 0);
        }
        EXPECT_TRUE(owner.settle([&] { return owner.in([] { return markOf(0) == "own reward"; }); }));
        clickItem(owner, 0);
        EXPECT_TRUE(owner.settle([&] { return owner.in([] { return rewardsOf(0).size() == 1u; }); }));
        return owner.in([] { return rewardsOf(0).size() == 1u ? rewardsOf(0)[0]->icon() : nullptr; });
    }
    void collectsInAGreenBox(int32_t delta, bool boosts = false) {
        WorldClient owner(small, "a");
        // The device clock an hour behind the world's: the happy hour counts by the server's time.
        owner.loop().manualClock()->setWallTime(world.clockMs() - kHour);
        auto box = std::dynamic_pointer_cast<RandomRewardBox>(collectEnergy(owner, delta, boosts));
        ASSERT_TRUE(box) << "a random reward travels in a box";
        EXPECT_EQ(box->color().str(), "green");
        ASSERT_TRUE(std::dynamic_pointer_cast<RewardIconEnergy>(box->icon()));
        // The jump takes 1 s; the box is open 0.75 s after.
        owner.advance(900);
        EXPECT_FALSE(box->opened());
        owner.advance(1000);
        EXPECT_TRUE(box->opened());
        owner.in([&] {
            ASSERT_EQ(rewardsOf(0).size(), 1u) << "the opened reward waits to be collected";
            EXPECT_EQ(pixelAt(owner, box->icon()->localToGlobal({6, 15})), RewardIconEnergy::COLOR);
        });
    }
};

TEST_F(RandomRewardEndToEndTest, FiveEnergyOfTheRareEntryComeInAGreenBox) {
    collectsInAGreenBox(5);
}

// In a "boosts" happy hour of factor 2 the server doubles the item's 5 energy; the 10 that arrive
// are the rare entry's 5, and come in its green box. The happy hour runs by the world's clock,
// from ten minutes ago, while the client's device clock says it has not begun.
TEST_F(RandomRewardEndToEndTest, TenEnergyInAHappyHourOfFactorTwoComeInAGreenBox) {
    const double now = world.clockMs();
    profiles.setHappyHours({{now - 10 * kMinute, now + kHour, "boosts:2"}});
    collectsInAGreenBox(10, true);
}

// Without the happy hour the same 10 energy are no entry of the item's: they come as they are.
TEST_F(RandomRewardEndToEndTest, TenEnergyOutsideAHappyHourComeWithoutABox) {
    WorldClient owner(small, "a");
    auto icon = collectEnergy(owner, 10, false);
    ASSERT_TRUE(icon);
    EXPECT_TRUE(std::dynamic_pointer_cast<RewardIconEnergy>(icon)) << icon->classInfo().qualifiedName();
}

}  // namespace
}  // namespace kalvo::app
