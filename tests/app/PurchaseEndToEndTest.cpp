/*
 * Lets whole clients buy through the inventory interface, without the buy dialog, and follows each
 * purchase to the server's charge, the buyer's answer and the chat of another user. enter() waits
 * for the start room and then adds the chat and its texts, and buy() starts a purchase and hands
 * back a list that its responder fills later. Both clients live in one process and share one
 * world, but each looks up its own contexts, which is why the lookups run inside client.in(). Each
 * client also moves on only when it is settled or advanced itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "module/chat/ChatMediator.h"
#include "module/chat/ChatPanel.h"
#include "module/chat/ChatProxy.h"
#include "module/error/ErrorManagerMediator.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/ErrorDialogs.h"
#include "support/client/WorldClient.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using testing::WorldReply;

constexpr const char* kChat = contexts::Chat.data();
constexpr const char* kBobToken = "bob-sign-on-token";
// Ann is the small world's own user and signs on with its usual token; Bob needs a token of his
// own, since a token's reply carries one profile.
constexpr int32_t kAnn = SmallWorld::kUserId;
constexpr int32_t kBob = 1002;
// A room's context is named by the prefix followed by the room's id, here the one ending in
// "1-3100-0".
const std::string kRoomContext = std::string(contexts::WorldRoom) + SmallWorld::kStartRoom;

// Two users in the start room "1-3100-0": what one buys through the inventory, the other reads in
// the room's chat.
class PurchaseEndToEndTest : public ::testing::Test {
protected:
    // Ann starts with 1000 coins and the sofa costs 300, so one purchase leaves 700 and a second
    // charge would show as 400. The ids and names given to the sign-on and the profile service
    // have to agree.
    PurchaseEndToEndTest() {
        small.signOnService().setReply(SmallWorld::kSignOnToken,
                                       WorldReply::ok(testing::SignOnService::profile(kAnn, "Ann")));
        small.signOnService().setReply(kBobToken, WorldReply::ok(testing::SignOnService::profile(kBob, "Bob")));
        small.profileService().setUser({.id = kAnn, .name = "Ann"});
        small.profileService().setUser({.id = kBob, .name = "Bob"});
        small.shopService().addProduct(
            {.id = 1, .sku = "sofa", .type2 = "FURNITURE", .attributes = {{"title", "Sofa"}}});
        small.shopService().addProduct({.id = 2, .sku = "villa", .type2 = "ROOM", .attributes = {{"title", "Villa"}}});
        purchases().setBalance(kAnn, 1000);
        purchases().setPrice("sofa", 300);
    }
    testing::LineItemPurchases& purchases() { return small.shopService().lineItemPurchases(); }

    // Finds the chat of the given client, or null until its context, facade and mediator are all
    // there, so enter() can poll it.
    static std::shared_ptr<ChatMediator> chat(WorldClient& client) {
        return client.in([]() -> std::shared_ptr<ChatMediator> {
            auto context = Contexts::available(kChat);
            auto facade = context ? context->facade() : nullptr;
            return facade ? std::dynamic_pointer_cast<ChatMediator>(facade->retrieveMediator(Text(ChatMediator::NAME)))
                          : nullptr;
        });
    }
    // Gives no rows, instead of failing, while the client has no chat.
    static std::vector<std::string> rows(WorldClient& client) {
        auto mediator = chat(client);
        return mediator ? client.in([&] { return mediator->panel()->chatContainer()->rows(); })
                        : std::vector<std::string>{};
    }
    // The client in the start room with its chat, and the chat's texts of purchases.
    static void enter(WorldClient& client) {
        // The status alone is not enough: the room's own context must be there too before the chat
        // is added.
        ASSERT_TRUE(client.settle([&] {
            return client.roomStatus() == "roomEntered" &&
                   client.in([] { return Contexts::available(kRoomContext) != nullptr; });
        })) << client.roomStatus();
        client.in([] {
            auto& resources = platform::ResourceManager::getInstance();
            auto bundle = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("cht"));
            // Sets 18 keys, from purchaseSingleAvatarFemale1 to purchaseRoomMale3, all to the same
            // text. Whichever of them the chat picks, a purchase reads "Ann bought Sofa", so the
            // test can compare the whole row.
            for (const char* kind : {"SingleAvatar", "MultipleAvatar", "Room"})
                for (const char* sex : {"Female", "Male"})
                    for (int i = 1; i <= 3; ++i)
                        bundle->set(Text(std::string("purchase") + kind + sex + std::to_string(i)),
                                    Value(Text("{0} bought {1}")));
            resources.addResourceBundle(bundle);
            // Comes after the bundle is registered, so the chat has its texts from the start.
            KalvoFacade::getInstance().createContext(Text(kChat), Text(), {std::make_shared<ChatProxy>()},
                                                     {std::make_shared<ChatMediator>()});
        });
        ASSERT_TRUE(client.settle([&] { return chat(client) != nullptr; }));
    }
    // Ann buys the products of the skus through her client's inventory; true once she has the answer.
    static std::shared_ptr<std::vector<std::string>> buy(WorldClient& client, std::vector<std::string> skus) {
        // Shared with the responder's callbacks, which hold it by value because they may run after
        // this function has returned. Callers settle until it is no longer empty; each answer adds
        // one entry, "bought" with the ids or "fault".
        auto answers = std::make_shared<std::vector<std::string>>();
        client.in([&] {
            auto inventory = Contexts::get(contexts::Inventory)->as<IInventory>();
            auto items = std::make_shared<ArrayCollection>();
            for (const auto& sku : skus) {
                auto product = std::make_shared<Product>();
                product->setSku(Text(sku));
                // The type has to match the one the fixture gave the shop for this sku: "villa" is
                // a ROOM, the others are FURNITURE.
                product->setType2(std::make_shared<ProductType2>(Text(sku == "villa" ? "ROOM" : "FURNITURE")));
                items->addItem(Value(std::dynamic_pointer_cast<Object>(inventory.packageLineItem(product))));
            }
            inventory.purchase(
                Text("room"), items,
                makeResponder(
                    [answers](const Value& answer) {
                        std::string line = "bought";
                        // Adds the id of each item in the answer, so one item with the id 5001
                        // gives "bought 5001". An answer that is not an array leaves the bare word
                        // "bought", which fails the comparison.
                        if (auto list = resultOf(answer).as<Array>())
                            for (const Value& v : list->items())
                                line += " " + std::to_string(std::dynamic_pointer_cast<ILineItem>(v.asObject())->id());
                        answers->push_back(line);
                    },
                    [answers](const Value&) { answers->push_back("fault"); }),
                PurchaseType::SHOP);
        });
        return answers;
    }

    testing::TestWorld world;
    SmallWorld small{world};
};

// One sofa gives one charge, one new row for Bob and one message published to the room; the villa
// after it gives no row.
TEST_F(PurchaseEndToEndTest, ThePurchaseOfOneUserIsReadInTheOtherUsersChat) {
    WorldClient ann(small, "ann");
    WorldClient bob(small, "bob", kBobToken);
    enter(ann);
    enter(bob);
    // Entering may already have written rows, so the test counts from here.
    const auto before = rows(bob).size();

    auto answers = buy(ann, {"sofa"});
    ASSERT_TRUE(ann.settle([&] { return !answers->empty(); }));
    EXPECT_EQ(*answers, std::vector<std::string>{"bought 5001"});
    EXPECT_EQ(purchases().charges(), 1);
    EXPECT_EQ(purchases().coins(kAnn), 700);
    // Ann's client sends the notice in its own turns.
    ASSERT_TRUE(bob.settle(
        [&] {
            // Advancing Bob alone would not move Ann's client, and he would wait for a notice that
            // she has not sent yet.
            ann.advance(20);
            return rows(bob).size() == before + 1;
        },
        20000));
    EXPECT_EQ(rows(bob).back(), "Ann: [Ann bought Sofa]");
    int notices = 0;
    // Counted at the world as well, because a single row in Bob's chat would not prove that the
    // notice was sent only once.
    for (const auto& published : world.published())
        if (published.subtopic == "publicChat." + std::string(SmallWorld::kStartRoom)) ++notices;
    EXPECT_EQ(notices, 1);

    // A room template bought alone is not told.
    auto villa = buy(ann, {"villa"});
    ASSERT_TRUE(ann.settle([&] { return !villa->empty(); }));
    // Ann goes first, so that a notice, if she sent one, would be out before Bob is given his time
    // to receive it.
    ann.advance(3000);
    bob.advance(3000);
    EXPECT_EQ(rows(bob).size(), before + 1);
}

// Too little credit reaches the caller as the server's fault; nothing is charged.
TEST_F(PurchaseEndToEndTest, TooLittleCreditChargesNothing) {
    // One coin short of the sofa's 300. Set before the client starts, in place of the fixture's
    // 1000.
    purchases().setBalance(kAnn, 299);
    WorldClient ann(small, "ann");
    enter(ann);
    auto answers = buy(ann, {"sofa"});
    ASSERT_TRUE(ann.settle([&] { return !answers->empty(); }));
    EXPECT_EQ(*answers, std::vector<std::string>{"fault"});
    EXPECT_EQ(purchases().charges(), 0);
    // The balance is still 299. What counts here is that an answer arrives at all, not which one.
    auto again = buy(ann, {"sofa"});
    ASSERT_TRUE(ann.settle([&] { return !again->empty(); })) << "the pipeline goes on after a handled fault";
}

// The server charged the purchase, then its answer failed: the purchase is not sent again, so it
// is charged once, and the user is told that the purchase failed.
TEST_F(PurchaseEndToEndTest, APurchaseChargedWhoseAnswerFailedIsChargedOnceAndShowsTheError) {
    // The service does its usual work first, the charge included, and only then is its answer
    // replaced by the failure. It has to be scripted before the purchase is sent.
    world.script("ShopService", "purchase", 1, WorldReply::asUsualThenFailure("Call.Failed", "lost"));
    WorldClient ann(small, "ann");
    enter(ann);
    auto answers = buy(ann, {"sofa"});
    ASSERT_TRUE(ann.settle([&] { return !ann.in(errorTexts).empty(); }));
    // Well past any delay after which a call would be sent again.
    ann.advance(10000);
    // The number of calls would also reveal a repeat that the server received but did not charge;
    // the charges alone would not.
    EXPECT_EQ(world.callCount("ShopService", "purchase"), 1);
    EXPECT_EQ(purchases().charges(), 1);
    // The 300 coins are gone although the buyer saw a failure: 1000 - 300 = 700.
    EXPECT_EQ(purchases().coins(kAnn), 700);
    ann.in([] {
        auto context = Contexts::available(contexts::ErrorManager);
        auto errors =
            std::dynamic_pointer_cast<ErrorManagerMediator>(context->facade()->retrieveMediator(Text("ErrorManager")));
        // The expected text comes from the client's own error manager, so the test does not depend
        // on its wording. Comparing the whole list also rules out a second error dialog.
        EXPECT_EQ(errorTexts(), std::vector<std::string>{errors->errorCodeText(29, Value::null()).str()});
    });
}

}  // namespace
}  // namespace kalvo::app
