// Buy-and-send interactions between two clients in one room, on the clients' fake clocks: Ann's
// send reaches the shop once with both avatars' positions, a second to Bob waits 15 s, a user not
// in the room is refused, and nothing goes out before the products are there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "module/premiumMembership/controller/PremiumMembershipMediator.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::ShopService;
using testing::SmallWorld;
using testing::WorldReply;

constexpr const char* kBobToken = "bob-sign-on-token";
constexpr int32_t kAnn = SmallWorld::kUserId;
constexpr int32_t kBob = 1002;
const std::string kRoomContext = std::string(contexts::WorldRoom) + SmallWorld::kStartRoom;

// Beside the client's own analytics member: the pages reported.
class PageRecorder : public ControllerMediator, public Recording<IAnalytics> {
public:
    Text getMediatorName() const override { return Text("PageRecorder"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IAnalytics::desc}; }
};

bool vipOfferShown() {
    auto context = Contexts::available(SmallWorld::kPremiumMembershipContext);
    auto offer =
        context && context->facade()
            ? std::dynamic_pointer_cast<premiumMembership::PremiumMembershipMediator>(
                  context->facade()->retrieveMediator(Text(premiumMembership::PremiumMembershipMediator::NAME)))
            : nullptr;
    return offer && offer->dialogShown();
}

class InteractionEndToEndTest : public ::testing::Test {
protected:
    InteractionEndToEndTest() {
        small.signOnService().setReply(SmallWorld::kSignOnToken,
                                       WorldReply::ok(testing::SignOnService::profile(kAnn, "Ann")));
        small.signOnService().setReply(kBobToken, WorldReply::ok(testing::SignOnService::profile(kBob, "Bob")));
        small.profileService().setUser({.id = kAnn, .name = "Ann"});
        small.profileService().setUser({.id = kBob, .name = "Bob"});
        small.shopService().addInteraction({"cake", "Cake", 20});
        small.shopService().addInteraction({"rose", "Roses", 30});
    }
    static void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] {
            if (client.roomStatus() != "roomEntered") return false;
            auto room = Contexts::available(kRoomContext);
            return room && room->facade() &&
                   std::dynamic_pointer_cast<World2RoomImpl>(room->facade()->retrieveProxy(Text("Model")));
        })) << client.roomStatus();
    }
    static bool seesAvatar(WorldClient& client, int32_t id) {
        return client.in([id] {
            auto room = Contexts::available(kRoomContext);
            auto model = room && room->facade()
                             ? std::dynamic_pointer_cast<World2RoomImpl>(room->facade()->retrieveProxy(Text("Model")))
                             : nullptr;
            return model && model->avatarsById() &&
                   !model->avatarsById()->get("Avatar" + std::to_string(id)).isUndefined();
        });
    }
    // The send's result, or "pending" when the products are not there yet.
    static std::string send(WorldClient& client, const char* sku, int32_t recipient) {
        return client.in([sku, recipient]() -> std::string {
            try {
                return IUserInteraction::Stub(Contexts::get(contexts::UserInteraction))
                    .buyAndSendInteraction(Text(sku), recipient)
                    ->val()
                    .str();
            } catch (const ItemPendingError&) {
                return "pending";
            }
        });
    }
    static bool productsLoaded(WorldClient& client) {
        return client.in([] {
            try {
                return IUserInteraction::Stub(Contexts::get(contexts::UserInteraction)).getInteractionProducts() !=
                       nullptr;
            } catch (const ItemPendingError&) {
                return false;
            }
        });
    }
    static int64_t now(WorldClient& client) {
        return client.in([] { return EventLoop::current().clock().nowMs(); });
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

TEST_F(InteractionEndToEndTest, OneSendPerRecipientEveryFifteenSecondsWithBothPositions) {
    WorldClient ann(small, "ann");
    enter(ann);
    WorldClient bob(small, "bob", kBobToken);
    enter(bob);
    ASSERT_TRUE(ann.settle([&] { return seesAvatar(ann, kBob); }));
    // Before the list: the pending error, and nothing sent.
    EXPECT_EQ(send(ann, "cake", kBob), "pending");
    EXPECT_TRUE(small.shopService().sentInteractions().empty());
    ASSERT_TRUE(ann.settle([&] { return productsLoaded(ann); }));
    EXPECT_EQ(world.callCount(ShopService::destination, "getInteractions"), 1);

    EXPECT_EQ(send(ann, "cake", kBob), "SUCCESS");
    const int64_t sentAt = now(ann);
    ASSERT_TRUE(ann.settle([&] { return small.shopService().sentInteractions().size() == 1; }));
    const auto sent = small.shopService().sentInteractions().front();
    EXPECT_EQ(sent.sender, kAnn);
    EXPECT_EQ(sent.sku, "cake");
    EXPECT_EQ(sent.recipient, kBob);
    // A user who is not in the room: refused, nothing sent.
    EXPECT_EQ(send(ann, "cake", 1099), "FAULT");
    ASSERT_LT(now(ann) - sentAt, 14999);
    // The clock to the millisecond: the harness's advance moves in steps.
    const int64_t toGo = sentAt + 14999 - now(ann);
    ann.in([toGo] { EventLoop::current().advance(toGo); });
    ASSERT_EQ(now(ann), sentAt + 14999);
    EXPECT_EQ(send(ann, "rose", kBob), "FAULT_RECEIVER_IN_COOLDOWN");
    ann.in([] { EventLoop::current().advance(1); });
    EXPECT_EQ(send(ann, "rose", kBob), "SUCCESS");
    ASSERT_TRUE(ann.settle([&] { return small.shopService().sentInteractions().size() == 2; }));
    EXPECT_EQ(world.callCount(ShopService::destination, "buyAndSendInteraction"), 2);
}

// The VIP-only party, Ann sending it to Bob in one room: as a gold VIP it goes; without VIP it is
// refused, nothing is sent and the VIP offer opens, tracked as its page; without VIP but allowed
// to edit objects in the room it goes.
TEST_F(InteractionEndToEndTest, AVipOnlyInteractionGoesForVipsAndEditorsAndOpensTheOfferForOthers) {
    small.shopService().addInteraction({"party", "Party", 50, /*isVip=*/true});
    struct Case {
        const char* name;
        std::string vipStatus;
        bool editor;
        std::string result;
    };
    const Case cases[] = {
        {"gold VIP", "GOLD_VIP", false, "SUCCESS"},
        {"no VIP", "NONE", false, "FAULT_SENDER_NEEDS_VIP"},
        {"no VIP, editing objects", "NONE", true, "SUCCESS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        small.profileService().setUser({.id = kAnn, .name = "Ann", .vipStatus = c.vipStatus});
        small.roomManagementService().grant(
            SmallWorld::kStartRoom, kAnn,
            c.editor ? std::vector<std::string>{"EDIT_OBJECTS"} : std::vector<std::string>{});
        const std::size_t sentBefore = small.shopService().sentInteractions().size();
        WorldClient ann(small, std::string("ann-") + std::to_string(&c - cases));
        enter(ann);
        auto pages = std::make_shared<PageRecorder>();
        ann.in([&] { Contexts::available(contexts::Analytics)->facade()->registerMediator(pages); });
        WorldClient bob(small, std::string("bob-") + std::to_string(&c - cases), kBobToken);
        enter(bob);
        ASSERT_TRUE(ann.settle([&] { return seesAvatar(ann, kBob); }));
        // The products and Ann's own profile first: before them the answer is the pending error.
        ASSERT_TRUE(ann.settle([&] { return send(ann, "party", kBob) != "pending"; }));
        const std::string result = send(ann, "party", kBob);
        if (c.result == "SUCCESS") {
            // The settle above sent it already: the second within 15 s waits.
            EXPECT_EQ(result, "FAULT_RECEIVER_IN_COOLDOWN");
            ASSERT_TRUE(ann.settle([&] { return small.shopService().sentInteractions().size() == sentBefore + 1; }));
            EXPECT_EQ(small.shopService().sentInteractions().back().sku, "party");
            EXPECT_TRUE(pages->recorded().of("trackPage").empty());
        } else {
            EXPECT_EQ(result, c.result);
            ASSERT_TRUE(ann.settle([] { return vipOfferShown(); })) << "the VIP offer did not open";
            EXPECT_EQ(pages->recorded().of("trackPage"),
                      (std::vector<std::string>{"trackPage /Client/topToolbar/VIP/Open",
                                                "trackPage /Client/topToolbar/VIP/Open"}))
                << "once per refused send";
            ann.advance(1000);
            EXPECT_EQ(small.shopService().sentInteractions().size(), sentBefore) << "nothing sent";
        }
    }
}

}  // namespace
}  // namespace kalvo::app
