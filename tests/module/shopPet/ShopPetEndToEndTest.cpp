// The pet shop over loopback: the pet named by each opening, its stored configuration or its
// product's default, the pet's kind among the initial tags, the refused openings, the rendering
// block after a purchase, the preview and the two menus.
#include <gtest/gtest.h>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/shop/IInventoryShopState.h"
#include "domain/catalogue/PetConfigImpl.h"
#include "domain/content/IllegalOperationError.h"
#include "framework/avatarShop/controller/PetPostPurchaseAction.h"
#include "framework/avatarShop/events/ShopAvatarEvents.h"
#include "framework/avatarShop/view/AvatarPreviewCanvas.h"
#include "framework/avatarShop/view/RenderScreen.h"
#include "framework/shop/ShopTypeBridges.h"
#include "framework/shop/controller/ShopBrowseMediators.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/PreselectionProxy.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "framework/shop/model/ShopState.h"
#include "framework/shop/model/ShopTagSelectionProxy.h"
#include "module/inventory/Inventory.h"
#include "module/inventory/InventoryTypeBridges.h"
#include "module/inventory/LineItemImpl.h"
#include "module/shopPet/ShopPetController.h"
#include "module/shopPet/ShopPetMediator.h"
#include "module/shopPet/ShopPetProxy.h"
#include "module/shopPet/ShopPetSubviews.h"
#include "module/shopPet/ShopPetTagSelectionControllers.h"
#include "platform/display/MouseEvent.h"
#include "support/shops/PostPurchaseFixture.h"
#include "support/world/WorldValues.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo::shopavatartest {
namespace {

constexpr const char* kShop = contexts::PetShop.data();
// The id joins the owner's user id, 1000, to the item id, 42. The part before the dash decides
// whose pet it is, and the part after it becomes the line item id asked of the shop.
constexpr const char* kPet = "1000-42";
constexpr const char* kPetRoom = "room-7";
// The path follows petConfigUri(): user 1000 is padded to 000001000 and split into 000/001/000. It
// must stay in step with kPet, or the stored configuration would lie where the shop does not look.
const std::string kStored = "object:/User/000/001/000/Pets/1000-42";
const std::string kDefault = "object:/Shared/Pets/DogDefault";

// The window with its answers of the post-purchase action open to the test.
class TestPetMediator : public ShopPetMediator {
public:
    // Stands in for the post-purchase action's reply. The tests send the text "hide&block" to
    // start the block and a null to end it.
    void answer(const ValueList& values) { purchaseResultImpl(values); }
    void close() {
        platform::Event event(Text("close"));
        closehandler(event);
    }
};

// The preview with its renderer step open to the test.
class TestPetPreview : public ShopPetPreviewMediator {
public:
    void prepare(IAvatarRenderer& renderer) { prepareRenderer(renderer); }
};

// The shop's own models, controllers and mediator are the real classes, while the profile, shop
// and repository services come from the base fixture. A test first puts its configurations and
// replies in place, then calls assemble(), then opens the shop through the mediator.
class PetShopTest : public PostPurchaseTest {
public:
    PetShopTest() {
        runtime.classes().registerAlias(PetConfig::ALIAS, PetConfigImpl::classInfoStatic());
        registerInventoryTypeBridges(TypeBridges::of(runtime));
        registerShopTypeBridges(TypeBridges::of(runtime));
        registerClientTypeBridges(TypeBridges::of(runtime));
        // The GUI context is dropped and made again under the same name with recording members.
        // Both write into the shared `calls` log, which the tests later read for entries such as
        // "changingAvatarDress" and "showErrorText".
        facade->deleteContext(contexts::GuiManager);
        facade->createContext(contexts::GuiManager, Text(), {},
                              {std::make_shared<RecordingMember<IQualityController>>("Quality", calls),
                               std::make_shared<RecordingMember<IGuiManager>>("GuiManager", calls)});
        facade->createContext(contexts::World, Text(), {},
                              {std::make_shared<RecordingMember<IRoomControllerImpl>>("World", calls)});
        // Two of these values come back in derived form: the type "dog" as the tag "pet:dog", and
        // the room "room-7" as the line item tag "Rroom-7".
        profiles.setPet({.id = kPet, .name = "Rex", .room = kPetRoom, .type = "dog"});
    }
    // Creates the shop context from the members the fixture holds at this moment. It is not part
    // of the constructor, so a test can prepare the store first or swap in fresh members and
    // assemble again.
    void assemble() {
        facade->createContext(Text(kShop), Text(), {model, catalogModel, inventoryModel},
                              {controller, catalogController, inventoryController, mediator});
    }
    // Sets nothing but the avatar type. An inventory tag found later on a shown configuration was
    // therefore given by the shop and not by the test.
    static std::shared_ptr<PetConfigImpl> petConfig() {
        auto config = std::make_shared<PetConfigImpl>();
        config->setType(AvatarType::PET);
        return config;
    }
    // A shop that gives up deletes its context, so the tests read "closed" from the context's
    // absence.
    bool shopExists() { return Contexts::has(kShop); }
    // The profile cache sends its batches at stage frames, the resolver at loop frames.
    bool until(const std::function<bool()>& cond) {
        // At most 400 rounds are run, so a condition that is never met ends in a failed
        // expectation instead of a hanging test. Each round drives both the stage and the loop,
        // because a configuration or profile may need steps from either.
        for (int i = 0; i < 400 && !cond(); ++i) {
            stage->tick();
            loop->runFrames(1);
            loop->runUntil(cond, 25);
        }
        // The condition is asked once more, so the result is true also when it was met in the very
        // last round.
        return cond();
    }
    bool configShown() {
        // Waiting also ends when the shop has closed, so a failed load is reported at once instead
        // of after all the rounds. The result is true only if the shop is still there and has a
        // configuration.
        return until([&] { return model->avatarConfig() != nullptr || !shopExists(); }) && shopExists() &&
               model->avatarConfig();
    }
    // The tag names of a tag model's selection, as "type:name".
    static std::vector<std::string> selected(const ShopTagSelectionProxy& tags) {
        std::vector<std::string> out;
        // Entries that are not product tags are skipped, so the result can be shorter than the
        // selection itself.
        for (const Value& v : tags.selectedTags()->items())
            if (auto tag = v.as<ProductTag>()) out.push_back(tag->type()->name().str() + ":" + tag->name().str());
        return out;
    }

    // The fixture shares ownership of the members with the context, so a test can still read a
    // model after the shop has closed.
    std::shared_ptr<ShopPetProxy> model = std::make_shared<ShopPetProxy>();
    std::shared_ptr<ShopCatalogProxy> catalogModel = std::make_shared<ShopCatalogProxy>();
    std::shared_ptr<ShopInventoryProxy> inventoryModel = std::make_shared<ShopInventoryProxy>();
    std::shared_ptr<ShopPetController> controller = std::make_shared<ShopPetController>();
    std::shared_ptr<ShopPetCatalogTagSelectionController> catalogController =
        std::make_shared<ShopPetCatalogTagSelectionController>();
    std::shared_ptr<ShopPetInventoryTagSelectionController> inventoryController =
        std::make_shared<ShopPetInventoryTagSelectionController>();
    std::shared_ptr<TestPetMediator> mediator = std::make_shared<TestPetMediator>();
};

// The part before the dash must equal the user id as a whole, so "10000-42" fails although it
// starts with 1000. After the dash only digits are accepted, at least one of them: "1000-0"
// passes, while "1000-", "1000-4a" and "1000-42-1" do not.
TEST_F(PetShopTest, OnlyTheOwnPetsIdsNameAConfigurationAndAnInventory) {
    struct Case {
        const char* id;
        bool own;
    } cases[] = {{"1000-42", true}, {"1000-0", true},    {"2000-42", false},    {"10000-42", false},
                 {"1000-", false},  {"1000-4a", false},  {"1000-../42", false}, {"-42", false},
                 {"1000", false},   {"1000-42-1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ShopPetController::isOwnPetProfileId(c.id, 1000), c.own);
    }
    // The user id is padded to nine digits and cut into groups of three: 1234567 becomes 001234567
    // and then 001/234/567. The pet's id goes in unchanged as the last part, which is why its form
    // has to be checked first.
    EXPECT_EQ(ShopPetController::petConfigUri(1234567, Text("1234567-42")), "object:/User/001/234/567/Pets/1234567-42");
}

TEST_F(PetShopTest, AStoredConfigurationIsShownForThePetWithoutAShopCall) {
    put(kStored, petConfig());
    assemble();
    mediator->openPetShopWithPetProfilId(Text(kPet));
    // The id and the tag are there as soon as the opening call returns, before any frame has run.
    EXPECT_EQ(model->petProfileId(), kPet);
    EXPECT_EQ(model->inventoryTag(), "pet1000-42");
    ASSERT_TRUE(configShown());
    auto shown = std::dynamic_pointer_cast<PetConfigImpl>(model->avatarConfig());
    ASSERT_TRUE(shown);
    // The stored object carried no tag, so this one was put on when the configuration was taken
    // over.
    EXPECT_EQ(shown->inventoryTag(), "pet1000-42");
    // With a stored configuration there is no need to find the pet's product, so the shop service
    // gets no request for line items.
    EXPECT_TRUE(shop.lineItemIdRequests().empty());
    // The profile arrives separately from the configuration and may come later, so it needs a wait
    // of its own before the name can be checked.
    ASSERT_TRUE(until([&] { return model->petBaseProfile() != nullptr; }));
    EXPECT_EQ(model->petBaseProfile()->name(), "Rex");
    EXPECT_TRUE(mediator->isShown());
    // The window's subviews are the pet shop's: its preview with the pet's name, its catalogue
    // and its menu.
    auto preview = std::dynamic_pointer_cast<ShopPetPreviewMediator>(mediator->previewSubview());
    ASSERT_TRUE(preview && preview->canvas());
    EXPECT_EQ(preview->canvas()->avatarName(), "Rex");
    EXPECT_FALSE(preview->canvas()->isNameEditable());
    EXPECT_TRUE(std::dynamic_pointer_cast<ShopPetCatalogBrowseMediator>(mediator->browseSubview()));
    // A missing menu subview becomes a null pointer here and fails the assertion below, instead of
    // being dereferenced.
    auto menu = std::dynamic_pointer_cast<ShopPetCatalogTagSelectionMenu>(
        mediator->menuSubview() ? mediator->menuSubview()->panel() : nullptr);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->bundle(), "shopPet");
    settle();
}

// Nothing is stored under the pet's own path, so the opening falls back to the line item. The
// pet's room gives the tag, "R" + "room-7", its id gives the 42, and the item found names the
// default configuration in its uri.
TEST_F(PetShopTest, APetNeverDressedShowsItsProductsDefault) {
    put(kDefault, petConfig());
    shop.setLineItemTag(42, std::string("R") + kPetRoom);
    shop.addLineItem(std::string("R") + kPetRoom, 42, {.id = 7001, .sku = "PET-DOG", .uri = kDefault, .type2 = "PET"});
    assemble();
    mediator->openPetShopWithPetProfilId(Text(kPet));
    ASSERT_TRUE(configShown());
    using Asked = testing::ShopService::AskedLineItem;
    // The outer list holds the requests and the inner one the items of a request, so this expects
    // a single request for a single item.
    EXPECT_EQ(shop.lineItemIdRequests(), (std::vector<std::vector<Asked>>{{{std::string("R") + kPetRoom, 42}}}));
    auto shown = std::dynamic_pointer_cast<PetConfigImpl>(model->avatarConfig());
    ASSERT_TRUE(shown);
    // The default is shared by pets of the same product, yet the copy shown carries the tag of
    // this pet.
    EXPECT_EQ(shown->inventoryTag(), "pet1000-42");
    settle();
}

// The default can only be taken when the reply holds a single item that names one. None, two, a
// fault and an item without a product each end with the shop closed, not with an undressed pet.
TEST_F(PetShopTest, WithoutExactlyOneLineItemOfThePetTheShopCloses) {
    struct Case {
        const char* name;
        std::optional<WorldReply> reply;  // none: the world's own answer (no item known)
    };
    // The item has its id and nothing else, which is enough to be counted but gives no product and
    // so no default configuration.
    auto item = [](int32_t id) {
        return testing::typedObject(
            "com.kalvo.domain.LineItem",
            {{"itemId", testing::typedObject("com.kalvo.domain.LineItemId",
                                             {{"tag", Value(Text("Rroom-7"))}, {"id", Value(id)}})}});
    };
    auto two = makeArray();
    two->push(item(42));
    two->push(item(43));
    const Case cases[] = {
        {"no item", std::nullopt},
        {"two items", WorldReply::ok(Value(std::static_pointer_cast<Object>(two)))},
        {"a fault", WorldReply::failure("Server.Error", "no items")},
        {"an item without a default", WorldReply::ok(Value(std::static_pointer_cast<Object>([&] {
             auto one = makeArray();
             one->push(item(42));
             return one;
         }())))},
    };
    // The world counts calls over the whole test, so the scripted reply of each case is bound to
    // the running number: the second case answers call 2, the third call 3.
    int call = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++call;
        if (c.reply) world.script("ShopService", "getLineItemsById", call, *c.reply);
        // The previous case ended with its context deleted, so each case gets a complete new set
        // of members before assembling again.
        model = std::make_shared<ShopPetProxy>();
        controller = std::make_shared<ShopPetController>();
        catalogModel = std::make_shared<ShopCatalogProxy>();
        inventoryModel = std::make_shared<ShopInventoryProxy>();
        catalogController = std::make_shared<ShopPetCatalogTagSelectionController>();
        inventoryController = std::make_shared<ShopPetInventoryTagSelectionController>();
        mediator = std::make_shared<TestPetMediator>();
        assemble();
        mediator->openPetShopWithPetProfilId(Text(kPet));
        EXPECT_TRUE(until([&] { return !shopExists(); }));
        // The count rises by one per case, so a fault or an unusable reply does not lead to a
        // second request.
        EXPECT_EQ(world.callCount("ShopService", "getLineItemsById"), call);
    }
    settle();
}

// The pet's kind is known only from its profile, so the shop opens without that tag and adds it to
// both the catalogue and the inventory selection once the profile is there.
TEST_F(PetShopTest, TheInitialTagsGainThePetsKindWhenItsProfileArrives) {
    put(kStored, petConfig());
    assemble();
    mediator->openPetShopWithPetProfilId(Text(kPet));
    // The profile is still on its way: no pet tag yet.
    EXPECT_EQ(selected(*catalogModel), std::vector<std::string>{});
    ASSERT_TRUE(until([&] { return model->petProfile() != nullptr; }));
    EXPECT_EQ(selected(*catalogModel), std::vector<std::string>{"pet:dog"});
    EXPECT_EQ(selected(*inventoryModel), std::vector<std::string>{"pet:dog"});
    // Initial tags are not a choice made by the user, so they leave no last selected tag behind.
    EXPECT_FALSE(inventoryModel->lastSelectedTag());
    settle();
}

// Two kinds of refusal are covered: openings this shop does not offer throw an error naming the
// method, while an id that is not an own pet's is dropped silently and leaves the model empty.
TEST_F(PetShopTest, TheShopAnswersOnlyThePetShopAndRefusesOtherOpenings) {
    assemble();
    EXPECT_EQ(mediator->listNotificationInterests(), std::vector<const InterfaceDesc*>{&IPetShop::desc});
    EXPECT_TRUE(controller->listNotificationInterests().empty());
    try {
        mediator->openShopWithDirectPurchase(makeArray(), Text("Bobba"));
        // Reached only if the call did not throw. An error of another type passes the catch below
        // and fails the test as well.
        ADD_FAILURE() << "a direct purchase opened";
    } catch (const IllegalOperationError& e) {
        EXPECT_STREQ(e.what(), "openShopWithDirectPurchase is not supported by ShopPet");
    }
    try {
        mediator->openShopWithInventory(true);
        ADD_FAILURE() << "the inventory opened";
    } catch (const IllegalOperationError& e) {
        EXPECT_STREQ(e.what(), "openShopWithInventory is not supported by ShopPet");
    }
    // Another user's pet and a made-up id make no path and no tag.
    for (const char* id : {"2000-42", "1000-../../Shared", "1000-42/x"}) {
        SCOPED_TRACE(id);
        mediator->openPetShopWithPetProfilId(Text(id));
        mediator->openPetShopWithPetProfilIdInInventory(Text(id), true);
        EXPECT_TRUE(model->petProfileId().empty());
        EXPECT_TRUE(model->inventoryTag().empty());
        EXPECT_FALSE(mediator->isShown());
    }
    settle();
    // Checked after settle(), so that a load started late by one of the refused ids would have
    // shown up by now.
    EXPECT_TRUE(repository.getRefsCalls().empty());
}

TEST_F(PetShopTest, OpeningOnTheOwnedItemsEmptiesThePreselectionOnlyWhenAsked) {
    put(kStored, petConfig());
    assemble();
    auto preselection = mediator->preselectionInventoryProxy();
    ASSERT_TRUE(preselection);
    // Fills both the tags and the aggregation. It is called again before the second opening, so
    // that round does not depend on what the first one left.
    auto preselect = [&] {
        auto tags = std::make_shared<ArrayCollection>();
        tags->addItem(Value(ProductTagImpl::createProductTag("hat", "type")));
        preselection->setSelectedTags(tags);
        preselection->setSelectedAggregation(std::make_shared<ProductIdWithCount>());
    };
    auto hatShown = [&] {
        const auto tags = selected(*inventoryModel);
        // Looks for the one tag instead of comparing the whole selection, which may also hold the
        // pet's own kind.
        return std::find(tags.begin(), tags.end(), "type:hat") != tags.end();
    };
    preselect();
    mediator->openPetShopWithPetProfilIdInInventory(Text(kPet), false);
    EXPECT_EQ(mediator->currentState(), ShopState::STATE_INVENTORY);
    EXPECT_TRUE(hatShown()) << "the preselection is kept";
    preselect();
    mediator->openPetShopWithPetProfilIdInInventory(Text(kPet), true);
    EXPECT_EQ(mediator->currentState(), ShopState::STATE_INVENTORY);
    EXPECT_TRUE(preselection->isEmpty());
    EXPECT_FALSE(hatShown()) << "the preselection is dropped first";
    ASSERT_TRUE(configShown());
    settle();
}

// A renderer that keeps the items put on it.
class WearingRenderer final : public RendererStub {
public:
    // The ids are kept in the order they were put on and repeats are kept too, so an item put on
    // twice would appear twice.
    std::vector<int32_t> worn;
    void addLineItem(std::shared_ptr<ILineItem> item) override {
        if (item) worn.push_back(item->id());
    }
};

// Items the inventory marked for the pet are put on again with each new configuration, once each;
// an item put on or taken off (the same configuration changing) checks nothing.
TEST_F(PetShopTest, TheOwnedItemsLookAtTheMarkedItemsAgainWithEachNewConfiguration) {
    // The inventory context has to exist before the shop opens, since the marked items are looked
    // up in its shop state.
    facade->createContext(contexts::Inventory, Text(), {}, {std::make_shared<Inventory>()});
    put(kStored, petConfig());
    assemble();
    auto wearing = std::make_shared<WearingRenderer>();
    model->setAvatarRenderer(wearing);
    // The state is fetched by "pet" + "1000-42", the same tag the model derives from the pet's id,
    // so the marks made below land where the shop looks.
    auto state = Contexts::get(contexts::Inventory)->as<IInventory>().getShopState(Text(std::string("pet") + kPet));
    ASSERT_TRUE(state);
    auto mark = [&](int32_t id) {
        auto item = std::make_shared<LineItemImpl>();
        item->setInPossession(true);
        item->itemId()->setId(id);
        item->itemId()->setTag(Text(std::string("pet") + kPet));
        state->markLineItem(item);
    };
    mark(11);
    mediator->openPetShopWithPetProfilIdInInventory(Text(kPet), false);
    ASSERT_TRUE(std::dynamic_pointer_cast<ShopPetInventoryBrowseMediator>(mediator->browseSubview()));
    EXPECT_EQ(wearing->worn, std::vector<int32_t>{11}) << "checked at once when the owned items open";
    // Putting an item on uses up its mark, which is what keeps item 11 from being put on again by
    // the later configurations.
    EXPECT_FALSE(state->hasMarkedLineItems());
    ASSERT_TRUE(configShown());
    // The stored configuration arrived: a new one.
    mark(12);
    // This is another object with the same content as the one before, and setting it is enough for
    // item 12 to be put on.
    model->setAvatarConfig(petConfig());
    EXPECT_EQ(wearing->worn, (std::vector<int32_t>{11, 12}));
    // An item put on the same configuration sends the change notice too, but looks at nothing.
    mark(13);
    model->dispatcher()->dispatchEvent(std::make_shared<ShopAvatarEvent>(Text(ShopAvatarEvent::AVATAR_CONFIG_CHANGED)));
    EXPECT_EQ(wearing->worn, (std::vector<int32_t>{11, 12}));
    EXPECT_TRUE(state->hasMarkedLineItems());
    // Item 13 kept its mark through the plain change notice, so it is not lost: the next
    // configuration puts it on, without repeating 11 and 12.
    model->setAvatarConfig(petConfig());
    EXPECT_EQ(wearing->worn, (std::vector<int32_t>{11, 12, 13}));
    EXPECT_FALSE(state->hasMarkedLineItems());
    settle();
}

// All the other conditions are met first, so the missing profile is the only thing that can keep
// buying off. The profile set afterwards is empty: its presence counts, not its content.
TEST_F(PetShopTest, BuyingStaysOffUntilThePetsCompactProfileIsThere) {
    assemble();
    model->setRuntimeVersion(Text("LNX 11,0,0,0"));
    model->setAvatarConfig(petConfig());
    model->setInitializationCompleted(true);
    model->setHasChanges(true);
    EXPECT_FALSE(model->isPurchaseEnabled());
    model->setPetBaseProfile(std::make_shared<BasePetProfile>());
    EXPECT_TRUE(model->isPurchaseEnabled());
}

TEST_F(PetShopTest, APurchaseRendersAtOnceAndTheBlockChangesThePetsDress) {
    put(kStored, petConfig());
    assemble();
    mediator->openPetShopWithPetProfilId(Text(kPet));
    ASSERT_TRUE(configShown());
    ASSERT_TRUE(until([&] { return model->petBaseProfile() != nullptr; }));
    // The recording renderer is put in after the configuration is shown, so its log holds only
    // what the purchase asks for.
    model->setAvatarRenderer(renderer);
    controller->startPostPurchaseAction(shopResponder());
    // No delay: the pet's look is rendered and uploaded at once.
    EXPECT_EQ(renderer->asked, (std::vector<std::string>{"render", "upload"}));
    EXPECT_TRUE(model->avatarIsRendering());
    auto action = std::dynamic_pointer_cast<PetPostPurchaseAction>(model->postPurchaseAction());
    ASSERT_TRUE(action);
    // Compares pointers: the action works with the very profile object the model holds.
    EXPECT_EQ(action->petProfile(), model->petBaseProfile());
    EXPECT_EQ(action->renderScreen()->petName(), "Rex");
    EXPECT_EQ(action->renderScreen()->bundle(), "shopPet");

    // The number of loads so far is the base line for showing that the opening made during the
    // block starts no new one.
    const std::size_t loads = repository.getRefsCalls().size();
    mediator->answer({Value(Text("hide&block"))});
    EXPECT_TRUE(mediator->blockedByRendering());
    EXPECT_EQ(calls->of("changingAvatarDress"), std::vector<std::string>{"changingAvatarDress 1000-42 Pet true"});
    // While blocked, opening shows the window again and closing only hides it.
    mediator->openPetShopWithPetProfilId(Text(kPet));
    mediator->close();
    EXPECT_TRUE(shopExists());
    settle();
    EXPECT_EQ(repository.getRefsCalls().size(), loads);
    // A null answer is the regular end of the block. The pet's dress change, announced with "true"
    // at its start, is closed with "false".
    mediator->answer({Value::null()});
    EXPECT_FALSE(mediator->blockedByRendering());
    EXPECT_EQ(calls->of("changingAvatarDress").back(), "changingAvatarDress 1000-42 Pet false");
}

TEST_F(PetShopTest, AFaultAfterTheBlockEndsItAndThePetsDressChange) {
    put(kStored, petConfig());
    assemble();
    mediator->openPetShopWithPetProfilId(Text(kPet));
    ASSERT_TRUE(configShown());
    mediator->answer({Value(Text("hide&block"))});
    ASSERT_TRUE(mediator->blockedByRendering());
    // The fault takes the place of the closing answer. It has to send the same "false" notice, or
    // the pet would stay marked as changing, and it shows one error text besides.
    mediator->postPurchaseFailed(Value(Text("store failed")));
    EXPECT_FALSE(mediator->blockedByRendering());
    EXPECT_EQ(calls->of("changingAvatarDress").back(), "changingAvatarDress 1000-42 Pet false");
    EXPECT_EQ(calls->count("showErrorText"), 1u);
    settle();
}

// The preview is built by hand, without the shop's mediator, so the test sets its shop proxy
// itself before giving it the canvas.
TEST_F(PetShopTest, ThePreviewShowsThePetsNameTurnedWithoutEditorOrGenderButton) {
    assemble();
    auto preview = std::make_shared<TestPetPreview>();
    preview->shopProxy = model;
    auto canvas = std::dynamic_pointer_cast<AvatarPreviewCanvas>(preview->UIClass()());
    ASSERT_TRUE(canvas);
    // Both are switched on beforehand, so the values found after setPanel() come from the preview
    // and not from the canvas's defaults.
    canvas->setIsNameEditable(true);
    canvas->setDisplayGenderChangeButton(true);
    preview->setPanel(canvas);
    EXPECT_FALSE(canvas->isNameEditable());
    EXPECT_FALSE(canvas->displayGenderChangeButton());
    RendererStub turned;
    preview->prepare(turned);
    EXPECT_EQ(turned.initialRotation(), 45);
}

// The upper button leads to the other view and the lower one stands for the view the menu belongs
// to. In the catalogue that puts "My Stuff" above a selected "Shop"; in the inventory the two are
// exchanged.
TEST_F(PetShopTest, EachMenuLeadsUpToTheOtherViewAndShowsItsOwnBelow) {
    struct Case {
        std::shared_ptr<ShopPetTagSelectionMenu> menu;
        const char* up;
        const char* upLabel;
        const char* below;
        const char* belowLabel;
    } cases[] = {
        {std::make_shared<ShopPetCatalogTagSelectionMenu>(), ShopEvent::INVENTORY_SELECTED, "My Stuff",
         ShopEvent::SHOP_SELECTED, "Shop"},
        {std::make_shared<ShopPetInventoryTagSelectionMenu>(), ShopEvent::SHOP_SELECTED, "Shop",
         ShopEvent::INVENTORY_SELECTED, "My Stuff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.up);
        c.menu->setBundle(Text("shopPet"));
        c.menu->setWidth(200);
        c.menu->setHeight(400);
        c.menu->initialize();
        // Labels and positions are settled in an update pass, so one is forced before they are
        // read.
        c.menu->validateNow();
        const auto& first = c.menu->firstButton();
        const auto& second = c.menu->secondButton();
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->label(), c.upLabel);
        EXPECT_EQ(second->label(), c.belowLabel);
        EXPECT_FALSE(first->selected());
        EXPECT_TRUE(second->selected());
        EXPECT_EQ(first->styleName(), "shopNavigationButton");
        EXPECT_EQ(first->y(), 0);
        // The first button's height of 54 and a gap of 10 give 64.
        EXPECT_EQ(second->y(), 64);
        EXPECT_EQ(first->height(), 54);
        EXPECT_EQ(second->height(), 54);
        EXPECT_EQ(first->width(), 200);
        std::vector<std::string> heard;
        auto listen = [&](const char* type) {
            // `type` is captured by value because the listener outlives this call, while `heard`
            // is shared so that both listeners write into one ordered list.
            return c.menu->addEventListener(Text(type), [&heard, type](platform::Event& e) {
                heard.push_back(std::string(type) + (e.bubbles() ? " bubbling" : ""));
            });
        };
        auto a = listen(ShopEvent::SHOP_SELECTED);
        auto b = listen(ShopEvent::INVENTORY_SELECTED);
        first->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
        // The lower button is already selected, yet a click on it still sends its event.
        second->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
        EXPECT_EQ(heard,
                  (std::vector<std::string>{std::string(c.up) + " bubbling", std::string(c.below) + " bubbling"}));
    }
}

}  // namespace
}  // namespace kalvo::shopavatartest
