#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InventoryFixture.h"

namespace kalvo::inventorytest {
namespace {

using Strings = std::vector<std::string>;

// The second purchase reaches the server only after the first caller has its result, and, when
// the first had owned items with changed configurations, only after their update.
TEST_F(InventoryTest, BackToBackPurchasesWaitForTheFirstCallersResult) {
    Caller first, second;
    auto a = item("sofa");
    auto changed = item("lamp", true, 40);
    changed->setConfigChanged(true);
    auto items = collection({changed, a});
    stub().purchase(Text("room"), items, first.responder(), PurchaseType::SHOP);
    stub().purchase(Text("room"), collection({item("rug")}), second.responder(), PurchaseType::SHOP);
    EXPECT_EQ(sent(), Strings{"purchase"});
    EXPECT_EQ(requestedSkus(0), Strings{"sofa"});
    EXPECT_EQ(items->length(), 1u) << "the owned item leaves the caller's collection";

    answerPurchase(0, {501});
    EXPECT_EQ(sent(), (Strings{"purchase", "updateLineItems"}));
    EXPECT_TRUE(first.answers.empty());
    call("updateLineItems").responder->result(Value::null());
    EXPECT_EQ(first.answers, Strings{"result sofa:501"});
    EXPECT_FALSE(changed->configChanged());
    // The caller's own object is the one bought, keyed by the server.
    EXPECT_TRUE(a->inPossession());
    EXPECT_EQ(a->id(), 501);
    EXPECT_EQ(sent(), (Strings{"purchase", "updateLineItems", "purchase"}));
    EXPECT_EQ(requestedSkus(1), Strings{"rug"});
}

// A collection passed twice is bought once: the second call finds its items owned and is answered
// empty after 50 ms, while a purchase behind it goes out at once.
TEST_F(InventoryTest, OneCollectionPassedTwiceIsChargedOnce) {
    Caller first, second, third;
    auto items = collection({item("sofa")});
    stub().purchase(Text("room"), items, first.responder(), PurchaseType::SHOP);
    stub().purchase(Text("room"), items, second.responder(), PurchaseType::SHOP);
    stub().purchase(Text("room"), collection({item("rug")}), third.responder(), PurchaseType::SHOP);
    answerPurchase(0, {501});
    EXPECT_EQ(first.answers, Strings{"result sofa:501"});
    EXPECT_EQ(sent(), (Strings{"purchase", "purchase"}));
    EXPECT_EQ(requestedSkus(1), Strings{"rug"});
    client.advance(49);
    EXPECT_TRUE(second.answers.empty());
    client.advance(1);
    EXPECT_EQ(second.answers, Strings{"result"});
    EXPECT_EQ(items->length(), 0u);
}

// The caller may handle three faults; any other stops the pipeline with fatal error 29.
TEST_F(InventoryTest, PurchaseFaultsGoToTheCallerOrStopThePipeline) {
    struct Case {
        const char* code;
        bool handled;
    };
    for (const Case& c : std::vector<Case>{
             {"IllegalState.InsufficientCredit", true},
             {"Server.Processing: IllegalArgument.Product count for unique product is reached (sku sofa)", true},
             {"IllegalArgument", true},
             {"IllegalArgument.Other", false},
             {"IllegalState.ServiceTemporarilyUnavailable", false},
             {"Call.Failed", false}}) {
        SCOPED_TRACE(c.code);
        client.rpcCalls().calls.clear();
        log->clear();
        auto fresh = std::make_shared<Inventory>();
        client.facade().deleteContext(Text(contexts::Inventory));
        client.context(contexts::Inventory, fresh);
        Caller first, second;
        auto a = item("sofa");
        stub().purchase(Text("room"), collection({a}), first.responder(), PurchaseType::SHOP);
        stub().purchase(Text("room"), collection({item("rug")}), second.responder(), PurchaseType::SHOP);
        call("purchase").responder->fault(faultOf(c.code));
        EXPECT_FALSE(a->inPossession());
        if (c.handled) {
            EXPECT_EQ(first.answers.size(), 1u);
            EXPECT_EQ(sent(), (Strings{"purchase", "purchase"})) << "the next purchase goes out";
            EXPECT_EQ(log->count("showErrorCode"), 0u);
        } else {
            EXPECT_TRUE(first.answers.empty());
            EXPECT_EQ(sent(), Strings{"purchase"}) << "nothing more is sent";
            EXPECT_EQ(log->of("showErrorCode"), Strings{"showErrorCode 100 29 null true"});
        }
    }
}

// An answer whose count differs from the items sent cannot say what was paid for: nothing is
// taken as owned, and the purchase ends as failed.
TEST_F(InventoryTest, AnAnswerOfAnotherCountMarksNothingOwned) {
    Caller first;
    auto a = item("sofa"), b = item("rug");
    stub().purchase(Text("room"), collection({a, b}), first.responder(), PurchaseType::SHOP);
    answerPurchase(0, {501});
    EXPECT_FALSE(a->inPossession());
    EXPECT_FALSE(b->inPossession());
    EXPECT_TRUE(first.answers.empty());
    EXPECT_EQ(log->of("showErrorCode"), Strings{"showErrorCode 100 29 null true"});
    ASSERT_EQ(ServerLog::instance().pending().size(), 1u);
    stub().purchase(Text("room"), collection({item("lamp")}), first.responder(), PurchaseType::SHOP);
    EXPECT_EQ(sent(), Strings{"purchase"});
}

// A response without the key of the new owned item says nothing of that item: it stays not
// owned, while the others of the answer are owned and the purchase ends as usual.
TEST_F(InventoryTest, AResponseWithoutAKeyMarksItsItemNotOwned) {
    Caller first;
    auto a = item("sofa"), b = item("rug");
    stub().purchase(Text("room"), collection({a, b}), first.responder(), PurchaseType::SHOP);
    answerPurchase(0, {501, 0});
    EXPECT_TRUE(a->inPossession());
    EXPECT_EQ(a->id(), 501);
    EXPECT_FALSE(b->inPossession());
    ASSERT_EQ(first.answers.size(), 1u);
    EXPECT_EQ(first.answers[0].rfind("result sofa:501", 0), 0u) << first.answers[0];
    EXPECT_EQ(log->count("showErrorCode"), 0u);
    stub().purchase(Text("room"), collection({item("lamp")}), first.responder(), PurchaseType::SHOP);
    EXPECT_EQ(sent(), (Strings{"purchase", "purchase"})) << "the next purchase goes out";
}

// A failed configuration update still answers with the bought items: they are paid for.
TEST_F(InventoryTest, AFailedUpdateAnswersTheBoughtItemsAndKeepsTheirChanges) {
    Caller first;
    auto changed = item("lamp", true, 40);
    changed->setConfigChanged(true);
    stub().purchase(Text("room"), collection({changed, item("sofa")}), first.responder(), PurchaseType::SHOP);
    answerPurchase(0, {501});
    call("updateLineItems").responder->fault(faultOf("Server.Error"));
    EXPECT_EQ(first.answers, Strings{"result sofa:501"});
    EXPECT_TRUE(changed->configChanged());
    ASSERT_EQ(ServerLog::instance().pending().size(), 1u);
    const auto& entry = ServerLog::instance().pending().front();
    EXPECT_EQ(entry.shortMessage, "LineItemUpdateFault in inventory");
    EXPECT_EQ(entry.faultCode, "IllegalState.LineItemUpdateFault");
    EXPECT_EQ(entry.logSeverity, "Warning");
    EXPECT_NE(entry.message.str().find("\nprofileId: 123"), std::string::npos);
    EXPECT_NE(entry.message.str().find("\nfaultServer.Error"), std::string::npos) << entry.message.str();
}

// A bundle goes out as one four-argument purchase with the sub-items not owned yet; the result
// starts with the bundle's own item and the room's chat names only the bundle.
TEST_F(InventoryTest, ABundleBuysItsNewSubItemsInOnePurchase) {
    Caller caller;
    auto bundle = item("set");
    auto owned = item("chair", true, 7), fresh = item("table");
    auto subs = collection({owned, fresh});
    stub().purchaseBundle(Text("room"), bundle, subs, caller.responder(), PurchaseType::SHOP);
    ASSERT_EQ(sent(), Strings{"purchase"});
    const auto& args = call("purchase").args;
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[1].as<LineItemPurchaseRequest>()->sku(), "set");
    ASSERT_EQ(args[2].as<Array>()->length(), 1u);
    EXPECT_EQ(args[2].as<Array>()->items()[0].as<LineItemPurchaseRequest>()->sku(), "table");
    EXPECT_EQ(subs->length(), 1u);
    answerPurchase(0, {900, 901});
    EXPECT_EQ(caller.answers, Strings{"result set:900 table:901"});
    ASSERT_EQ(rpcMember->sent.size(), 1u);
    auto items = rpcMember->sent[0].message->body.asObject()->get("purchasedItems").as<Array>();
    ASSERT_EQ(items->length(), 1u);
    EXPECT_EQ(items->items()[0].asObject()->get("sku").asText(), "set");
}

// The room's other users read a purchase on its public chat, unless nothing but rooms was bought,
// the first room was made, the user is in no room, or the user holds an editing right.
TEST_F(InventoryTest, ThePurchaseIsToldToTheRoomOnlyWhereItShould) {
    struct Case {
        const char* name;
        const char* type2;
        std::shared_ptr<PurchaseType> type;
        const char* room;
        const char* privilege;
        bool told;
    };
    for (const Case& c :
         std::vector<Case>{{"furniture", "FURNITURE", PurchaseType::SHOP, "1-3100-0", nullptr, true},
                           {"a room", "ROOM", PurchaseType::SHOP, "1-3100-0", nullptr, false},
                           {"first room", "FURNITURE", PurchaseType::USER_ROOM_INIT, "1-3100-0", nullptr, false},
                           {"outside", "FURNITURE", PurchaseType::SHOP, "", nullptr, false},
                           {"objects", "FURNITURE", PurchaseType::SHOP, "1-3100-0", "EDIT_OBJECTS", false},
                           {"content", "FURNITURE", PurchaseType::SHOP, "1-3100-0", "EDIT_CONTENT", false},
                           {"extended", "FURNITURE", PurchaseType::SHOP, "1-3100-0", "EDIT_CONTENT_EXTENDED", false}}) {
        SCOPED_TRACE(c.name);
        client.rpcCalls().calls.clear();
        rpcMember->sent.clear();
        record->setCurrentRoom(Text(c.room));
        auto privileges = std::make_shared<ArrayCollection>();
        if (c.privilege)
            privileges->addItem(
                Value(std::static_pointer_cast<Object>(std::make_shared<Privilege>(Text(c.privilege)))));
        record->setPrivileges(privileges);
        Caller caller;
        stub().purchase(Text("room"), collection({item("sku1", false, 0, c.type2)}), caller.responder(), c.type);
        answerPurchase(0, {501});
        ASSERT_EQ(rpcMember->sent.size(), c.told ? 1u : 0u);
        if (!c.told) continue;
        const auto& sentToRoom = rpcMember->sent[0];
        EXPECT_EQ(sentToRoom.room, "1-3100-0");
        EXPECT_EQ(sentToRoom.subtopic, "publicChat.1-3100-0");
        EXPECT_EQ(sentToRoom.message->header("KalvoType").asText(),
                  "com.kalvo.service.chat.PurchaseNotificationMessage");
        auto body = sentToRoom.message->body.asObject();
        EXPECT_EQ(body->classInfo().declaredAlias(), "com.kalvo.domain.PublicChatPurchaseMessage");
        EXPECT_EQ(platform::toInt32(body->get("senderId")), kOwnId);
        EXPECT_EQ(body->get("sender").asText(), "Ann");
    }
}

// A unique product counts as bought once more; the profile cache is told.
TEST_F(InventoryTest, AUniqueProductCountsAsBought) {
    struct Case {
        const char* isUnique;
        int32_t before, after;
    };
    for (const Case& c : std::vector<Case>{{"Yes", 0, 1}, {"TRUE", -1, 1}, {"0", 0, 0}, {nullptr, 2, 2}}) {
        SCOPED_TRACE(c.isUnique ? c.isUnique : "none");
        client.rpcCalls().calls.clear();
        log->clear();
        auto line = stub().packageLineItem(product("sofa", "FURNITURE", c.isUnique));
        line->product()->setBoughtCount(c.before);
        Caller caller;
        stub().purchase(Text("room"), collection({line}), caller.responder(), PurchaseType::SHOP);
        answerPurchase(0, {501});
        EXPECT_EQ(line->product()->boughtCount(), c.after);
        EXPECT_EQ(log->count("productBought"), c.after != c.before ? 1u : 0u);
    }
}

// Purchases by request, functional items and an empty request list: one lock for all of them.
TEST_F(InventoryTest, RequestsAndFunctionalItemsShareThePipeline) {
    Caller byRequest, functional, empty;
    auto requests = std::make_shared<ArrayCollection>();
    auto request = std::make_shared<LineItemPurchaseRequest>();
    request->setSku(Text("shirt"));
    requests->addItem(Value(std::static_pointer_cast<Object>(request)));
    stub().purchaseByRequest(Text("avatar"), requests, byRequest.responder(), PurchaseType::AVATAR_INIT);
    stub().buyFunctionalItem(Text("energy"), 100, functional.responder(), PurchaseType::FUNCTIONAL_ITEM,
                             ProductCurrency::COINS);
    stub().purchaseByRequest(Text("avatar"), std::make_shared<ArrayCollection>(), empty.responder(),
                             PurchaseType::AVATAR_INIT);
    EXPECT_EQ(sent(), Strings{"purchase"});
    call("purchase").responder->result(Value(makeArray()));
    EXPECT_EQ(byRequest.answers, Strings{"result"});
    EXPECT_EQ(sent(), (Strings{"purchase", "buyFunctionalItem"}));
    const auto& args = call("buyFunctionalItem").args;
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0].asText(), "energy");
    EXPECT_EQ(platform::toInt32(args[1]), 100);
    call("buyFunctionalItem").responder->result(Value(42));
    EXPECT_EQ(functional.answers, Strings{"result"});
    client.advance(50);
    EXPECT_EQ(empty.answers, Strings{"result"});
}

TEST_F(InventoryTest, InventoryTagsAndTemporaryIds) {
    struct Case {
        const char* type2;
        const char* tag;
    };
    for (const Case& c : std::vector<Case>{{"MALE_HAT", "room"},
                                           {"FEMALE_TORSO", "avatar"},
                                           {"AVATAR_APPEARANCE", "avatar"},
                                           {"PET_HAT", "pet"},
                                           {"PET", "room"},
                                           {"PETFOOD", "room"},
                                           {"FURNITURE", "room"},
                                           {nullptr, "room"}}) {
        SCOPED_TRACE(c.type2 ? c.type2 : "unset");
        EXPECT_EQ(stub().getInventoryTag(c.type2 ? std::make_shared<ProductType2>(Text(c.type2)) : nullptr), c.tag);
    }
    EXPECT_EQ(stub().getTemporaryLineItemId()->id(), -1);
    auto packaged = stub().packageLineItem(product("sofa"));
    EXPECT_EQ(packaged->id(), -2);
    EXPECT_FALSE(packaged->inPossession());
    EXPECT_EQ(packaged->product()->sku(), "sofa");
    EXPECT_NE(std::dynamic_pointer_cast<LineItemImpl>(packaged), nullptr);
    EXPECT_EQ(client.runtime().classes().classForAlias("com.kalvo.domain.LineItem"), &LineItemImpl::classInfoStatic());
}

}  // namespace
}  // namespace kalvo::inventorytest
