/*
 * Tests the shop window's mediator on the assembled shop: which style it opens on, the questions
 * it asks, how it holds requests back until a configuration exists, and how it blocks while a look
 * is stored. Most tests skip the opening itself and call the mediator's steps directly, then check
 * the model, the call log or whether the shop's context still exists. State and tags asked for
 * early are held by the mediator, and replayHeldRequests has to follow controller->show() for them
 * to take effect.
 */
#include <gtest/gtest.h>

#include "core/builder/PathBuilder.h"
#include "framework/shop/model/PreselectionProxy.h"
#include "framework/shop/model/ShopState.h"
#include "framework/shop/view/ConfirmInfoLayer.h"
#include "module/shopAvatar/ShopAvatarFixture.h"

namespace kalvo::avatarshoptest {
namespace {

std::shared_ptr<AvatarStyle> style(const std::string& dir) {
    auto s = std::make_shared<AvatarStyle>();
    s->setName(Text("style " + dir));
    s->setAvatarBaseUri(Text("s3:" + dir));
    return s;
}

// The style at index i lives in a directory ending in i, so a worn directory ending in 2 belongs
// to index 2. That lets the cases below compare directories and indexes directly.
std::shared_ptr<AvatarDescription> description(int32_t selected, std::size_t styles) {
    auto d = std::make_shared<AvatarDescription>();
    auto list = std::make_shared<ArrayCollection>();
    for (std::size_t i = 0; i < styles; ++i)
        list->addItem(Value(style("/User/000/000/123/Avatars/" + std::to_string(i))));
    d->setAvatarStyles(list);
    d->setSelectedIndex(selected);
    return d;
}

TEST_F(AvatarShopTest, TheShopOpensOnTheAskedTheSelectedOrTheWornStyle) {
    assemble();
    // The asked slot goes before the selection, and the selection before the worn style. In the
    // first case slot 2 wins although index 0 is both selected and worn; when nothing fits, the
    // result is 0.
    struct Case {
        const char* name;
        int32_t slotIndex;  // -1: none asked for
        int32_t selected;
        int32_t worn;  // the style whose files the user wears; -1: none of them
        std::size_t styles;
        int32_t shown;
    } cases[] = {
        {"the asked slot", 2, 0, 0, 3, 2},
        {"the selected one", -1, 1, 0, 3, 1},
        {"the worn one without a selection", -1, -1, 2, 3, 2},
        {"no style is worn", -1, -1, -1, 3, 0},
        {"an asked slot beyond the styles", 5, 0, 0, 2, 0},
        {"a selection beyond the styles", -1, 4, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->setStyleSlotIndex(c.slotIndex);
        // With worn at -1 the directory ends in 99, which no style has, as the cases use at most
        // three styles.
        const std::string worn = "/User/000/000/123/Avatars/" + std::to_string(c.worn < 0 ? 99 : c.worn);
        // The user's directory is a full URL with "/swf" behind it, while the styles carry an
        // "s3:" address, so the mediator has to match the two forms and can't just compare texts.
        base->setAvatarDir(Text(PathBuilder::buildS3Url(Text(worn)).str() + "/swf"));
        EXPECT_EQ(mediator->styleSlotFor(*description(c.selected, c.styles)), c.shown);
    }
}

TEST_F(AvatarShopTest, ADirectPurchaseOfTheOtherSexAsksAndRefusingClosesTheShop) {
    assemble();
    model->setOtherSex(AvatarSex::FEMALE);
    // The configuration is male while the model names female as the other sex, and this mismatch
    // is what brings up the question.
    mediator->directPurchaseConfigLoaded(Value(std::static_pointer_cast<Object>(configuration(AvatarSex::MALE))));
    auto layer = mediator->shownConfirmation();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->resourceBundleName(), "world");
    EXPECT_EQ(layer->messageResource(), "DirectPurchaseSexChange");
    EXPECT_EQ(layer->width(), 350);
    EXPECT_EQ(layer->height(), 175);
    ASSERT_EQ(layer->buttons().size(), 2u);
    // Merely asking must not mark the change; that waits for the answer.
    EXPECT_FALSE(model->changeSex());
    ASSERT_TRUE(layer->pressButton("generalCancel"));
    EXPECT_FALSE(shopExists()) << "refusing the other sex closes the shop";
}

TEST_F(AvatarShopTest, AgreeingToTheOtherSexMarksTheSexChange) {
    assemble();
    model->setOtherSex(AvatarSex::FEMALE);
    mediator->directPurchaseConfigLoaded(Value(std::static_pointer_cast<Object>(configuration(AvatarSex::MALE))));
    ASSERT_TRUE(mediator->shownConfirmation());
    ASSERT_TRUE(mediator->shownConfirmation()->pressButton("DirectPurchaseConfirmSexChange"));
    EXPECT_TRUE(model->changeSex());
}

TEST_F(AvatarShopTest, HeldTagsWinOverAHeldStateOnceAConfigurationIsThere) {
    assemble();
    // No configuration has been shown yet, so the state is held instead of being shown.
    mediator->setCurrentState(Text(ShopState::STATE_INVENTORY));
    auto first = makeArray();
    first->push(Value(Text("type:hats")));
    mediator->preselect(first);
    auto second = makeArray();
    second->push(Value(Text("type:shirts")));
    mediator->preselect(second);  // a later link replaces the held copy
    EXPECT_EQ(mediator->delayedState(), ShopState::STATE_INVENTORY);
    ASSERT_TRUE(mediator->preselectedProductTags());
    EXPECT_EQ(mediator->preselectedProductTags()->items().front().asText(), "type:shirts");

    controller->show(configuration());
    mediator->replayHeldRequests();
    // Both held requests are emptied, also the state that lost, so a second replay can't bring the
    // inventory back.
    EXPECT_FALSE(mediator->preselectedProductTags());
    EXPECT_TRUE(mediator->delayedState().empty());
    // The tags win: the catalogue shows them, with its menu, browse area and preview.
    EXPECT_EQ(mediator->currentState(), ShopState::STATE_CATALOG) << "only the tags are replayed";
    EXPECT_TRUE(mediator->menuSubview() && mediator->browseSubview() && mediator->previewSubview());
    const auto& selected = catalogModel->selectedTags();
    ASSERT_TRUE(selected);
    bool shirts = false;
    // The cast gives null for an entry that isn't a product tag, and such entries are passed over.
    for (const Value& v : selected->items())
        shirts = shirts || (v.as<ProductTag>() && v.as<ProductTag>()->identifier() == "type:shirts");
    EXPECT_TRUE(shirts);
}

// A link that names no tags ("action://openShop/AVATAR") on a fresh shop: the opening's state is
// shown once the configuration is there, not an empty window.
TEST_F(AvatarShopTest, ALinkWithoutTagsShowsTheHeldStateOnceAConfigurationIsThere) {
    assemble();
    // What the opening by such a link asks for: the link's (empty) tags, then its state.
    mediator->preselect(makeArray());
    mediator->setCurrentState(Text(ShopState::STATE_CATALOG));
    // Both requests are held by now. The empty tag list must not count as a request, or it would
    // win over the state and leave nothing to show.
    EXPECT_FALSE(mediator->browseSubview()) << "nothing is shown before the configuration";
    controller->show(configuration());
    mediator->replayHeldRequests();
    EXPECT_EQ(mediator->currentState(), ShopState::STATE_CATALOG);
    EXPECT_TRUE(mediator->menuSubview() && mediator->browseSubview() && mediator->previewSubview());
}

TEST_F(AvatarShopTest, TheStorageWarningClosesTheShop) {
    assemble();
    mediator->showStorageWarning();
    auto layer = mediator->shownConfirmation();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->messageResource(), "somethingWentWrongOnAvatarConfig");
    // With a single button there is no way to decline: confirming the warning is what closes the
    // shop.
    ASSERT_EQ(layer->buttons().size(), 1u);
    ASSERT_TRUE(layer->pressButton("somethingWentWrongOnAvatarConfigConfirmButton"));
    EXPECT_FALSE(shopExists());
}

TEST_F(AvatarShopTest, WhileTheLookIsStoredTheWindowIsBlockedAndAFailureEndsTheBlock) {
    assemble();
    controller->show(configuration());
    // This answer is not the end of the purchase: it starts the block, and the log shows
    // changingAvatarDress with true.
    mediator->answer({Value(Text("hide&block"))});
    EXPECT_TRUE(mediator->blockedByRendering());
    ASSERT_EQ(log->count("changingAvatarDress"), 1u);
    EXPECT_NE(log->of("changingAvatarDress")[0].find("true"), std::string::npos);
    // Reopening while blocked shows the same window and loads nothing.
    const std::size_t calls = client.rpcCalls().calls.size();
    mediator->openShop();
    EXPECT_EQ(client.rpcCalls().calls.size(), calls);
    EXPECT_TRUE(shopExists());
    // A failure after the block ends it, stops the animation and tells the user.
    mediator->postPurchaseFailed(Value(Text("uploadFailed")));
    EXPECT_FALSE(mediator->blockedByRendering());
    ASSERT_EQ(log->count("changingAvatarDress"), 2u);
    EXPECT_NE(log->of("changingAvatarDress")[1].find("false"), std::string::npos);
    EXPECT_EQ(log->count("showErrorText"), 1u);
    // The final answer of a later purchase also ends a block.
    mediator->answer({Value(Text("hide&block"))});
    // An empty value stands for the final answer. This second round adds one call for the start
    // and one for the end, so the count goes from 2 to 4.
    mediator->answer({Value()});
    EXPECT_FALSE(mediator->blockedByRendering());
    EXPECT_EQ(log->count("changingAvatarDress"), 4u);
}

}  // namespace
}  // namespace kalvo::avatarshoptest
