/*
 * Drives the trying on, buying, renaming and closing steps of the avatar shop through its
 * controller and checks the model, the bubbles, the questions and the recorded calls. A product
 * click first sends an ownership lookup; its answer decides between a bubble on the tile and an
 * item put on the model, whose totals then follow. After a purchase a separate action either
 * renders the avatar or only stores its style, until a result, a fault or a cancel ends it. The
 * tests give every answer and move the clock themselves, so a step has no outcome until its answer
 * or time has come.
 */
#include <gtest/gtest.h>

#include "domain/catalogue/Appearance.gen.h"
#include "domain/content/References.gen.h"
#include "framework/avatarShop/events/ShopAvatarEvents.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "module/shopAvatar/ShopAvatarFixture.h"

namespace kalvo::avatarshoptest {
namespace {

class TryOnTest : public AvatarShopTest {
protected:
    // The renderer is set before the configuration is shown, so every test starts with an avatar
    // that can be dressed at once.
    TryOnTest() {
        assemble();
        controller->setAvatarRenderer(renderer);
        controller->show(configuration());
    }
    // Clicks the product on a tile of its own; the ownership lookup is answered with owned, or
    // with nothing.
    std::shared_ptr<ProductItemRenderer> click(const std::shared_ptr<ProductImpl>& p,
                                               std::shared_ptr<ILineItem> owned = nullptr) {
        auto tile = std::make_shared<ProductItemRenderer>();
        tile->setData(Value(std::static_pointer_cast<Object>(p)));
        // The number of lookups sent so far is also the zero-based index of the one this click
        // will send: with none sent before, the answer goes to call 0.
        const std::size_t before = sentCount("getLineItemsBySku");
        controller->productSelected(p, tile);
        auto list = makeArray();
        // An empty list is the answer for a product the user does not own.
        if (owned) list->push(Value(std::dynamic_pointer_cast<Object>(owned)));
        // Answering here means the try-on has been decided by the time click() returns, so callers
        // can check its outcome directly.
        call("getLineItemsBySku", before).responder->result(result(Value(list)));
        return tile;
    }
};

TEST_F(TryOnTest, RefusalsShowABubbleOnTheTileAndLeaveTheModelAlone) {
    // The limits are inclusive: level 3 meets reqLevel 3 and rating 50 meets reqElo 50, while 4
    // and 51 are refused. The first row fails both the VIP and the level check, and the bubble
    // shows that VIP is tested first.
    struct Case {
        const char* name;
        std::map<std::string, std::string> attributes;
        std::vector<std::string> privileges;
        const char* vip;
        int32_t level;
        int32_t groupElo;    // -1: no group
        const char* bubble;  // none: tried on
    } cases[] = {
        {"VIP before level", {{"isVip", "Yes"}, {"reqLevel", "9"}}, {}, "NONE", 3, -1, "Only available for VIPs"},
        {"VIP user at the required level", {{"isVip", "true"}, {"reqLevel", "3"}}, {}, "VIP", 3, -1, nullptr},
        {"level above the user's", {{"reqLevel", "4"}}, {}, "NONE", 3, -1, "Only available from Level 4"},
        {"rating without a group",
         {{"reqElo", "1"}},
         {},
         "NONE",
         3,
         -1,
         "Your group rating needs to be higher than 1."},
        {"rating reached", {{"reqElo", "50"}}, {}, "NONE", 3, 50, nullptr},
        {"rating above the group's",
         {{"reqElo", "51"}},
         {},
         "NONE",
         3,
         50,
         "Your group rating needs to be higher than 51."},
        {"editors skip every check",
         {{"isVip", "1"}, {"reqLevel", "99"}, {"reqElo", "5"}},
         {"EDIT_OBJECTS"},
         "NONE",
         3,
         -1,
         nullptr},
        {"a false flag is no restriction", {{"isVip", "no"}}, {}, "NONE", 3, -1, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one model and profile, so each sets privileges, VIP status, level and
        // group anew; otherwise the group with rating 50 would still be there for the rows that
        // expect none.
        setPrivileges(c.privileges);
        base->setVipStatus(std::make_shared<VipStatus>(Text(c.vip)));
        base->setLevel(c.level);
        if (c.groupElo >= 0)
            joinGroup(c.groupElo);
        else
            profile->setGroupMemberInfo(nullptr);
        // Every row gets its own sku, R1, R2 and so on, so the last item added can be matched to
        // its row.
        const std::string sku = "R" + std::to_string(++n);
        // The fakes keep their records across rows, so the checks compare with the counts taken
        // before the click.
        const std::size_t shown = bubbles->shown.size();
        const std::size_t added = renderer->added.size();
        const int loaders = renderer->loaders;
        click(product(sku.c_str(), "MALE_TORSO", c.attributes));
        if (c.bubble) {
            ASSERT_EQ(bubbles->shown.size(), shown + 1);
            // A recorded bubble is its text followed by " @" and the tile, so cutting there leaves
            // the text alone.
            EXPECT_EQ(bubbles->shown.back().substr(0, bubbles->shown.back().find(" @")), c.bubble);
            EXPECT_EQ(renderer->added.size(), added);
            EXPECT_EQ(model->selectedProducts()->length(), 0u) << "a refused product leaves the selection";
        } else {
            EXPECT_EQ(bubbles->shown.size(), shown);
            ASSERT_EQ(renderer->added.size(), added + 1);
            EXPECT_EQ(renderer->added.back()->product()->sku().str(), sku);
            // The next refused row expects an empty selection, so an item that was put on has to
            // be cleared away first.
            model->selectedProducts()->removeAll();
        }
        // A refused item takes the loader down again; the renderer ends it for one it puts on.
        EXPECT_EQ(renderer->loaders, loaders + (c.bubble ? 0 : 1));
    }
}

// Two clicks wait for their answers at once, and the answers come in reverse order. A controller
// that remembered just the latest product or tile would refuse the wrong one or put its bubble on
// the wrong tile.
TEST_F(TryOnTest, LookupsInFlightAreAnsweredEachWithItsOwnProductAndTile) {
    auto tileFor = [](const std::shared_ptr<ProductImpl>& p, const char* name) {
        auto tile = std::make_shared<ProductItemRenderer>();
        tile->setData(Value(std::static_pointer_cast<Object>(p)));
        // The name ends up behind the @ in the recorded bubble, which shows which tile it was
        // placed on.
        tile->setName(Text(name));
        return tile;
    };
    auto restricted = product("R1", "MALE_HAIR", {{"reqLevel", "9"}});
    auto shirt = product("T1", "MALE_TORSO", {{"price", "100"}});
    // The tiles stay in their list while the answers are out.
    const auto restrictedTile = tileFor(restricted, "restrictedTile");
    const auto shirtTile = tileFor(shirt, "shirtTile");
    // This click's lookup has index 0 and the shirt's has index 1, which is how the answers below
    // are told apart.
    controller->productSelected(restricted, restrictedTile);
    controller->productSelected(shirt, shirtTile);
    // The later click is answered first.
    call("getLineItemsBySku", 1).responder->result(result(Value(makeArray())));
    ASSERT_EQ(renderer->added.size(), 1u);
    EXPECT_EQ(renderer->added[0]->product(), shirt);
    call("getLineItemsBySku", 0).responder->result(result(Value(makeArray())));
    EXPECT_EQ(bubbles->shown, (std::vector<std::string>{"Only available from Level 9 @restrictedTile"}));
    EXPECT_EQ(renderer->added.size(), 1u) << "the refused product is not put on";
    EXPECT_EQ(model->currentPrice(), 100);
}

TEST_F(TryOnTest, AFailedOwnershipLookupRefusesTheTryOn) {
    auto p = product("T9", "MALE_TORSO", {{"price", "100"}});
    // The click is made by hand because click() answers every lookup with a result, and this one
    // has to fail.
    auto tile = std::make_shared<ProductItemRenderer>();
    tile->setData(Value(std::static_pointer_cast<Object>(p)));
    controller->productSelected(p, tile);
    call("getLineItemsBySku").responder->fault(Value(Text("Call.Failed")));
    ASSERT_EQ(bubbles->shown.size(), 1u);
    EXPECT_EQ(bubbles->shown[0].substr(0, bubbles->shown[0].find(" @")),
              "Something went wrong. Please try again later.");
    EXPECT_TRUE(renderer->added.empty()) << "not knowing whether it is owned, it is not priced again";
    EXPECT_EQ(model->currentPrice(), 0);
}

TEST_F(TryOnTest, TotalsFollowTheItemsOnTheModelPerCurrency) {
    auto t1 = product("T1", "MALE_TORSO", {{"price", "100"}});
    auto h1 = product("H1", "MALE_HAIR", {{"dimesPrice", "30"}});
    click(t1);
    const auto& lookup = call("getLineItemsBySku");
    ASSERT_EQ(lookup.args.size(), 3u);
    ASSERT_TRUE(lookup.args[0].as<Array>());
    EXPECT_EQ(lookup.args[0].as<Array>()->items().front().asText(), "avatar");
    EXPECT_EQ(lookup.args[1].asText(), "");
    EXPECT_EQ(lookup.args[2].as<Array>()->items().front().asText(), "T1");
    ASSERT_EQ(renderer->added.size(), 1u);
    // The unowned item goes on with the id -1, which the deletion further down uses to name this
    // first T1.
    EXPECT_EQ(renderer->added[0]->id(), -1);
    EXPECT_EQ(model->currentPrice(), 100);
    EXPECT_EQ(model->currentCurrency(), "coins");
    EXPECT_EQ(model->currentPurchaseButtonLabel(), "Buy Now");
    EXPECT_TRUE(model->hasChanges());

    click(h1);
    // Coins and dimes are totalled apart: the hair adds 30 dimes and leaves the 100 coins as they
    // were.
    EXPECT_EQ(model->currentPrice(), 100);
    EXPECT_EQ(model->currentDimesPrice(), 30);
    EXPECT_EQ(model->currentCurrency(), "dimes");

    // Clicked twice, then taken off through the inventory's deletion: no occurrence stays selected.
    click(t1);
    // Deletion goes by id as well as product, so the two T1 entries leave one at a time: the total
    // is 100 after the first and 0 after the second.
    controller->deleteLineItemFromConfig(-1, t1);
    EXPECT_EQ(model->currentPrice(), 100) << "the second T1 is still on";
    controller->deleteLineItemFromConfig(renderer->added.back()->id(), t1);
    EXPECT_EQ(model->currentPrice(), 0);
    EXPECT_EQ(model->currentCurrency(), "coins");
    EXPECT_EQ(model->currentPurchaseButtonLabel(), "Change now");
    // With both entries deleted, the selection is searched by product object, so one left over
    // from the double click would be found here.
    for (const Value& v : model->selectedProducts()->items())
        EXPECT_NE(std::dynamic_pointer_cast<IProduct>(v.asObject()), t1);
}

TEST_F(TryOnTest, ASlotSwappedInPlaceCountsAsRemovalAndAddition) {
    click(product("T1", "MALE_TORSO", {{"price", "100"}}));
    auto cheaper = std::dynamic_pointer_cast<ILineItem>(
        std::make_shared<Inventory>()->packageLineItem(product("T2", "MALE_TORSO", {{"price", "40"}})));
    ASSERT_TRUE(cheaper);
    auto config = std::dynamic_pointer_cast<AvatarConfig>(model->avatarConfig());
    // The item is replaced directly in the torso list, without the controller, so the model has to
    // notice the change from the list itself. The old 100 goes and the new 40 comes, which leaves
    // 40 and not 140.
    config->torso()->setItemAt(Value(std::dynamic_pointer_cast<Object>(cheaper)), 0);
    EXPECT_EQ(model->currentPrice(), 40);
}

TEST_F(TryOnTest, OwnedItemsGoOnWithoutAnyTotal) {
    auto owned = std::make_shared<Inventory>()->packageLineItem(product("O1", "MALE_TORSO", {{"price", "100"}}));
    // The product clicked and the one in the owned item are separate objects with the same sku;
    // the lookup's answer is what marks the item as owned, so its price of 100 is not counted.
    click(product("O1", "MALE_TORSO", {{"price", "100"}}), owned);
    ASSERT_EQ(renderer->added.size(), 1u);
    EXPECT_TRUE(renderer->added[0]->inPossession());
    EXPECT_EQ(model->currentPrice(), 0);
    EXPECT_TRUE(model->hasChanges()) << "another look is a change, even at no cost";
    EXPECT_TRUE(model->getPurchaseableLineItems().empty());
}

// After a purchase: what is rendered, what is only stored, and how the state after it ends.
class PurchaseFollowUpTest : public TryOnTest {
protected:
    // The action after a purchase works on the style being worn, so the model needs one with a
    // base address before start() is called.
    PurchaseFollowUpTest() {
        auto worn = std::make_shared<AvatarStyle>();
        worn->setAvatarBaseUri(Text("s3:/User/000/000/123/Avatars/1"));
        model->setAvatarStyle(worn);
    }
    // Starts the action after a purchase; the framework's answers are noted in heard.
    std::shared_ptr<FakeAction> start() {
        auto action = std::make_shared<FakeAction>();
        // The fake has to be in place before the call below, which makes it the model's
        // post-purchase action.
        controller->nextAction = action;
        controller->startPostPurchaseAction(
            makeResponder([this](const Value& v) { heard.push_back("result " + platform::toDisplayText(v).str()); },
                          [this](const Value& v) { heard.push_back("fault " + platform::toDisplayText(v).str()); }));
        return action;
    }
    // Answers in the order they arrive, each with its kind in front; an empty value is noted as
    // "result undefined".
    std::vector<std::string> heard;
};

TEST_F(PurchaseFollowUpTest, ClothesAndNakedDanceStylesAreRenderedOtherChangesOnlyStored) {
    auto templates = std::make_shared<AvatarSelectedTemplates>();
    templates->setNakedMaleTemplateName(Text("nakedMale"));
    templates->setNakedFemaleTemplateName(Text("nakedFemale"));
    model->setAvatarSelectedTemplates(templates);
    // The first four flags are the state before the purchase and renders is the outcome. The last
    // row has no change of clothes and still renders, because a naked template is worn together
    // with a special dance.
    struct Case {
        const char* name;
        bool clothes, style, appearance, nakedDance;
        bool renders;
    } cases[] = {
        {"another saved style alone", false, true, false, false, false},
        {"the appearance effect alone", false, false, true, false, false},
        {"clothes", true, false, false, false, true},
        {"a naked style with a special dance", false, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept so that the end of the round can put it back, since the rows share one style and
        // the last one changes its address.
        const auto base = model->avatarStyle()->avatarBaseUri();
        if (c.nakedDance) {
            // The address ends in the female template's name set above, which makes the style
            // count as naked; the dance move is the other half of the condition.
            model->avatarStyle()->setAvatarBaseUri(Text("s3:/Shared/AvatarTemplates/nakedFemale"));
            model->setSpecialDanceMove(std::make_shared<DanceMove>());
        }
        model->setHasChanges(c.clothes);
        model->setHasChangedAvatarStyle(c.style);
        model->setHasChangedAppearance(c.appearance);
        auto action = start();
        EXPECT_EQ(model->postPurchaseAction(), action);
        // Starting the action blocks buying and clears the style and appearance flags at once,
        // before any time has passed.
        EXPECT_FALSE(model->isPurchaseEnabled());
        EXPECT_FALSE(model->hasChangedAvatarStyle());
        EXPECT_FALSE(model->hasChangedAppearance());
        EXPECT_EQ(model->avatarIsRendering(), c.renders);
        EXPECT_EQ(mediator->menuHidden(), c.renders);
        EXPECT_EQ(action->screen->parent() != nullptr, c.renders) << "the render screen covers the shop";
        // Stops one millisecond short of the delay and then adds that one, so a rendering that
        // starts too early is caught as well as one that never starts.
        client.advance(ShopAvatarController::RENDER_START_DELAY_MS - 1);
        EXPECT_EQ(action->renders, 0);
        client.advance(1);
        EXPECT_EQ(action->renders, c.renders ? 1 : 0);
        // The two outcomes exclude each other: a rendered row has stored nothing at this point,
        // while the others have stored the style's address exactly once.
        EXPECT_EQ(action->stored, c.renders ? std::vector<std::string>{}
                                            : std::vector<std::string>{model->avatarStyle()->avatarBaseUri().str()});
        // Ends the action before the next row, which could otherwise start while this one is still
        // set on the model.
        controller->cancelPostPurchase();
        EXPECT_TRUE(action->disposed);
        EXPECT_FALSE(model->avatarIsRendering());
        model->avatarStyle()->setAvatarBaseUri(base);
        model->setSpecialDanceMove(nullptr);
    }
}

TEST_F(PurchaseFollowUpTest, TheCoinTotalIsRecountedAndACancelInTheFirstMomentStartsNoRendering) {
    click(product("T1", "MALE_TORSO", {{"price", "100"}}));
    click(product("T2", "MALE_TORSO", {{"price", "40"}}));
    // A wrong total is set on purpose: the start has to count again from the items, 100 + 40 =
    // 140, and not keep the 7.
    model->setCurrentPrice(7);
    auto action = start();
    EXPECT_EQ(model->currentPrice(), 140) << "the prices of the unowned items on the model";
    client.advance(50);
    // The cancel comes from the render screen before rendering has begun. The time added
    // afterwards would let a start timer that was left running show itself.
    action->screen->dispatchEvent(std::make_shared<ShopAvatarEvent>(Text(ShopAvatarEvent::CANCEL_RENDERING)));
    client.advance(100);
    EXPECT_EQ(action->renders, 0);
    EXPECT_TRUE(action->disposed);
    EXPECT_FALSE(model->postPurchaseAction());
    EXPECT_FALSE(model->avatarIsRendering());
    EXPECT_FALSE(action->screen->parent()) << "the render screen is taken away";
    // The purchase is over for the framework too, and the shop takes input again.
    EXPECT_EQ(heard, std::vector<std::string>{std::string("fault ") + ShopAvatarController::RENDERING_CANCELLED});
    EXPECT_FALSE(mediator->menuHidden());
    EXPECT_FALSE(mediator->interactionsAvoided());
}

TEST_F(PurchaseFollowUpTest, TheFinalAnswerOrAFaultEndsTheStateAfterThePurchase) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "a fault after hide&block" : "the final answer");
        heard.clear();
        // A change of clothes leads to the rendering path, so there are a screen, a hidden menu
        // and a block to take away at the end.
        model->setHasChanges(true);
        auto action = start();
        client.advance(ShopAvatarController::RENDER_START_DELAY_MS);
        // This is an answer on the way and not the last one: it blocks the shop but must leave the
        // action set and not disposed.
        action->responder->result(Value(Text("hide&block")));
        mediator->answer({Value(Text("hide&block"))});  // as the framework passes it on
        EXPECT_TRUE(mediator->blockedByRendering());
        EXPECT_EQ(model->postPurchaseAction(), action) << "uploading and storing go on";
        // Taken before the fault because the log runs through both rounds; a fault adds one error
        // text and a normal end adds none.
        const std::size_t errors = log->count("showErrorText");
        if (fails) {
            action->responder->fault(Value(Text("uploadFailed")));
            EXPECT_FALSE(mediator->blockedByRendering()) << "the block ends with the fault";
            EXPECT_NE(log->of("changingAvatarDress").back().find("false"), std::string::npos);
            EXPECT_EQ(log->count("showErrorText"), errors + 1) << "the user is told";
        } else {
            action->responder->result(Value());
            mediator->answer({Value()});
            EXPECT_EQ(log->count("showErrorText"), errors);
        }
        EXPECT_EQ(heard,
                  (std::vector<std::string>{"result hide&block", fails ? "fault uploadFailed" : "result undefined"}));
        // The clean-up is checked only after the work due now has run, so the action need not be
        // gone while its own answer is still being handled.
        client.advance(0);
        EXPECT_FALSE(model->postPurchaseAction());
        EXPECT_TRUE(action->disposed);
        EXPECT_FALSE(model->avatarIsRendering());
        EXPECT_FALSE(action->screen->parent()) << "the render screen is gone";
        EXPECT_FALSE(mediator->menuHidden()) << "the menu is back";
        EXPECT_FALSE(mediator->interactionsAvoided()) << "the shop takes input again";
    }
}

TEST_F(TryOnTest, ClosingAsksOnlyAfterAChangeThatMustBeStored) {
    std::vector<std::string> closed;
    // The responder notes an entry only when closing is granted, so the length of closed tells a
    // granted request from one that is waiting for the user.
    auto request = [&] {
        controller->requestShopClose(makeResponder([&](const Value&) { closed.push_back("closed"); }));
    };
    request();
    EXPECT_EQ(closed.size(), 1u) << "untouched: closes at once";
    EXPECT_FALSE(shownQuestion());

    // Another saved style alone does not ask.
    model->setHasChangedAvatarStyle(true);
    request();
    EXPECT_EQ(closed.size(), 2u);

    // Owned items of other slots tried on: the change flag asks.
    auto owned = std::make_shared<Inventory>()->packageLineItem(product("O1", "MALE_TORSO"));
    // The item is owned and costs nothing, yet it changes the look, and that is enough to raise
    // the question.
    click(product("O1", "MALE_TORSO"), owned);
    request();
    auto question = shownQuestion();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->messageResource(), "closeShopConfirmText");
    ASSERT_TRUE(question->pressButton("closeShopConfirmNo"));
    EXPECT_FALSE(shownQuestion());
    EXPECT_EQ(closed.size(), 2u) << "back: the shop stays";
    // Answering no does not clear the change, so the next request has to ask again.
    request();
    ASSERT_TRUE(shownQuestion());
    ASSERT_TRUE(shownQuestion()->pressButton("closeShopConfirmYes"));
    EXPECT_FALSE(shownQuestion());
    EXPECT_EQ(closed.size(), 3u);
}

TEST_F(TryOnTest, ACompletedAvatarIsNotDressedButAskedToSwitch) {
    // The thumb is in the profile before the completed configuration is shown, and the model then
    // offers it as the preview.
    profile->setAvatarThumb(Text("https://cdn.example/thumb.png"));
    auto completed = configuration();
    completed->setType(AvatarType::TYPE1);
    controller->show(completed);
    EXPECT_EQ(model->previewThumb().asText(), "https://cdn.example/thumb.png");
    // Counted once for both rounds, so neither cancelling nor confirming may send a lookup.
    const std::size_t lookups = sentCount("getLineItemsBySku");
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "switching" : "cancelling");
        // No tile is passed: the question comes before anything that would need one for a bubble.
        controller->productSelected(product("T1", "MALE_TORSO", {{"price", "100"}}), nullptr);
        EXPECT_EQ(sentCount("getLineItemsBySku"), lookups) << "nothing is tried on";
        auto question = shownQuestion();
        ASSERT_TRUE(question);
        EXPECT_EQ(question->messageResource(), "updateAvatarConfirmText");
        ASSERT_TRUE(question->pressButton(confirm ? "generalYesButtonLabel" : "generalCancel"));
        EXPECT_FALSE(shownQuestion());
        EXPECT_EQ(model->avatarConfig(), completed) << "the template arrives later, if at all";
    }
    EXPECT_TRUE(renderer->added.empty());
}

TEST_F(PurchaseFollowUpTest, ARenameBlocksBuyingUntilItsAnswerAndKeepsTheOldNameOnAFault) {
    auto& style = *model->avatarStyle();
    style.setName(Text("Party"));
    auto reference = std::make_shared<ObjectRef>();
    style.setAvatarConfigRef(reference);
    // Both flags are set so that buying is possible to begin with; the assertion below makes sure
    // that a later false comes from the rename.
    model->setHasChanges(true);
    model->setInitializationCompleted(true);
    ASSERT_TRUE(model->isPurchaseEnabled());
    // The fault goes first because it leaves the name at Party, so the second round can again
    // expect "Party -> Beach".
    for (bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "fault" : "stored");
        const auto before = model->avatarStyle();
        controller->updateStyleName(Text("Beach"));
        ASSERT_FALSE(controller->renames.empty());
        EXPECT_EQ(controller->renames.back(), "Party -> Beach");
        EXPECT_TRUE(model->isUpdatingStyleName());
        EXPECT_FALSE(model->isPurchaseEnabled());
        if (fails) {
            controller->renameAnswer->fault(Value(Text("Call.Failed")));
            EXPECT_EQ(model->avatarStyle(), before);
            EXPECT_EQ(model->avatarStyle()->name(), "Party");
        } else {
            // The answer brings a new style object that takes the place of the old one, so it
            // needs the address and the reference of the style before it.
            auto stored = std::make_shared<AvatarStyle>();
            stored->setName(Text("Beach"));
            stored->setAvatarBaseUri(before->avatarBaseUri());
            stored->setAvatarConfigRef(reference);
            controller->renameAnswer->result(result(Value(stored)));
            EXPECT_EQ(model->avatarStyle(), stored);
        }
        EXPECT_FALSE(model->isUpdatingStyleName());
        EXPECT_TRUE(model->isPurchaseEnabled());
    }
}

TEST_F(TryOnTest, AfterASexSwitchEveryConfigurationShownIsAChange) {
    // Set once before both rounds: showing a configuration must not use the switch up, or the
    // second round would report no change.
    controller->setChangeSex(true);
    // FEMALE comes twice on purpose, because the second configuration has the same sex as the one
    // already shown and must still count as a change.
    for (const auto& sex : {AvatarSex::FEMALE, AvatarSex::FEMALE}) {
        controller->show(configuration(sex));
        EXPECT_TRUE(model->hasChanges());
        EXPECT_EQ(model->avatarSex()->val(), "FEMALE");
        EXPECT_EQ(model->shopVersion(), "FEMALE");
    }
}

}  // namespace
}  // namespace kalvo::avatarshoptest
