/*
 * Runs the shop framework against a client whose service calls are recorded, so that each test
 * plays the server and decides when and how a call is answered. A fixture wires models,
 * controllers and a window mediator by hand and registers them under one context name. A test then
 * looks up a sent call, answers its responder with a result or fault, and checks the models, the
 * view, the calls sent and a shared log. Two subclasses hold back the post-purchase step and
 * collect its answers. The usual order is to assemble, answer the configuration and open; some
 * tests change that order on purpose. The last test needs no shop, just a runtime and a dialog
 * layer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/shop/IInventoryShopState.h"
#include "domain/WorldServices.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/profile/Privilege.gen.h"
#include "domain/services/Services.gen.h"
#include "framework/shop/ShopTypeBridges.h"
#include "framework/shop/controller/ShopBrowseMediators.h"
#include "framework/shop/controller/ShopController.h"
#include "framework/shop/controller/ShopMediator.h"
#include "framework/shop/controller/ShopSubviewMediator.h"
#include "framework/shop/controller/ShopTagSelectionController.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/PreselectionProxy.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "framework/shop/model/ShopFactory.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopState.h"
#include "framework/shop/model/ShopTagSelectionProxy.h"
#include "framework/shop/view/ConfirmInfoLayer.h"
#include "framework/shop/view/ShopPanels.h"
#include "framework/shop/view/ShopWindow.h"
#include "module/inventory/LineItemImpl.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/context/Context.h"
#include "runtime/context/ContextDeclaration.h"
#include "runtime/context/ContextLoader.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/shops/ShopClient.h"
#include "uikit/model/AbstractPageableData.h"

namespace kalvo::shoptest {
namespace {

using testing::RecordingMember;

// A shop controller that keeps the post-purchase calls for the test to answer, and answers the
// close request only when told to.
class TestController : public ShopController {
public:
    // The type given here travels to the server: the configuration request sent during assembly
    // carries "FURNITURE" as its first argument.
    TestController() : ShopController(ShopType::FURNITURE, nullptr) {}
    // One recorded call. The responder is kept so that a test can answer long after the call has
    // returned, even more than once. After a purchase the flag is true and lineItems holds the
    // bought item; for an item already owned the flag is false and lineItems is null.
    struct PostPurchase {
        std::shared_ptr<IResponder> responder;
        bool flag;
        std::shared_ptr<ArrayCollection> lineItems;
        std::shared_ptr<ILineItem> lineItem;
    };
    // Records the call and leaves the responder unanswered, so the transaction stays in progress
    // until the test answers it.
    void startPostPurchaseAction(std::shared_ptr<IResponder> responder, bool flag,
                                 std::shared_ptr<ArrayCollection> lineItems,
                                 std::shared_ptr<ILineItem> lineItem) override {
        // Growing the vector can move its elements, so a reference to an entry holds good just
        // until the next call is recorded.
        postPurchases.push_back({std::move(responder), flag, std::move(lineItems), std::move(lineItem)});
    }
    // With allowClose off the responder is dropped with neither a result nor a fault, so the
    // mediator's close request hangs.
    void requestShopClose(std::shared_ptr<IResponder> responder) override {
        if (allowClose) ShopController::requestShopClose(std::move(responder));
    }
    std::vector<PostPurchase> postPurchases;
    bool allowClose = true;
};

// A window mediator that keeps what the post-purchase action answered.
class TestMediator : public ShopMediator {
public:
    std::vector<Value> results;

protected:
    void purchaseResultImpl(const ValueList& values) override {
        // Appends instead of replacing, so the answers of one purchase add up: an interim answer
        // followed by the final one leaves two entries.
        results.insert(results.end(), values.begin(), values.end());
    }
};

// The signed-on user beside a recording error manager, billing and world bus, the inventory with
// its purchase pipeline, and a shop context "com.kalvo::TestShop" assembled as the shops assemble
// theirs, over a shop service the test answers.
class ShopTest : public shopstest::ShopClientTest {
public:
    // Public, unlike the other helpers, because the free function ownedItem() builds its products
    // through it. The sku serves as the title too, and the price is stored as text, so 100 becomes
    // "100".
    static std::shared_ptr<ProductImpl> product(const char* sku, int32_t price = 100) {
        auto p = std::make_shared<ProductImpl>();
        p->setSku(Text(sku));
        p->setType2(std::make_shared<ProductType2>(Text("FURNITURE")));
        auto attributes = makeObject();
        attributes->set(Text("price"), Value(Text(std::to_string(price))));
        attributes->set(Text("title"), Value(Text(sku)));
        p->setAttributes(attributes);
        return p;
    }

protected:
    static constexpr const char* kShop = "com.kalvo::TestShop";

    ShopTest() {
        registerShopTypeBridges(TypeBridges::of(client.runtime()));
        // The three recording members write to the same log, which is why tests can count a call
        // by its name without saying which member received it.
        client.context(contexts::ProfileManager, std::make_shared<RecordingMember<IProfileHost>>("ProfileHost", log))
            .context(contexts::WorldBus, std::make_shared<RecordingMember<IWorldController>>("WorldBus", log))
            .context(contexts::Billing, std::make_shared<RecordingMember<IBilling>>("Billing", log));
        startInventory();
    }

    // Assembles the shop: the three models, the controllers, the two preselections, the window
    // mediator last.
    void assemble() {
        // The marked-item test asks the inventory for the shop state of this same tag, so the two
        // texts must stay equal.
        model->setInventoryTag(Text("room"));
        // All links are set before anything is registered, because registration already starts the
        // work: the configuration request has been sent by the time assemble() returns.
        // Controllers and mediator get the same model objects, so a selection made through one is
        // seen by the others.
        controller->shopProxy = model;
        controller->shopCatalogTagSelectionController = catalogController;
        controller->shopInventoryTagSelectionController = inventoryController;
        catalogController->shopProxy = model;
        catalogController->shopCatalogProxy = catalogModel;
        inventoryController->shopProxy = model;
        inventoryController->shopInventoryProxy = inventoryModel;
        mediator->shopController = controller;
        mediator->shopProxy = model;
        mediator->shopCatalogTagSelectionController = catalogController;
        mediator->shopCatalogTagSelectionProxy = catalogModel;
        mediator->shopInventoryTagSelectionController = inventoryController;
        mediator->shopInventoryTagSelectionProxy = inventoryModel;
        client.context(kShop, model, catalogModel, inventoryModel, controller, catalogController, inventoryController);
        // One class serves both preselections, told apart by the type given here. A test reaches
        // the second through the mediator's preselectionInventoryProxy().
        client.facade().registerProxy(Text(kShop),
                                      std::make_shared<PreselectionProxy>(PreselectionProxy::Type::CATALOG));
        client.facade().registerProxy(Text(kShop),
                                      std::make_shared<PreselectionProxy>(PreselectionProxy::Type::INVENTORY));
        client.facade().registerMediator(Text(kShop), mediator);
    }

    // Answers the configuration request with a menu of tag nodes, one per identifier.
    void answerConfiguration(const std::vector<std::string>& tagIdentifiers) {
        // Built from the inside out: nodes into the menu, the menu into the menu configuration,
        // that into the shop configuration. For {"type:lamps"} the menu has one node, whose id and
        // whose tag's identifier are both "type:lamps".
        auto menu = std::make_shared<ArrayCollection>();
        for (const auto& identifier : tagIdentifiers) {
            auto node = std::make_shared<TagNode>();
            auto tag = std::make_shared<ProductTag>();
            tag->setIdentifier(Text(identifier));
            node->set(Text("id"), Value(Text(identifier)));
            node->set(Text("tag"), Value(tag));
            menu->addItem(Value(node));
        }
        auto menuConfiguration = std::make_shared<MenuConfiguration>();
        menuConfiguration->set(Text("menu"), Value(menu));
        auto configuration = std::make_shared<ShopConfiguration>();
        configuration->set(Text("menuConfiguration"), Value(menuConfiguration));
        // The request must have been sent already, so assemble() has to run first.
        call("getShopConfiguration").responder->result(result(Value(configuration)));
    }
    // The menu node identifiers of a tag model, in order.
    static std::vector<std::string> menuIds(const ShopTagSelectionProxy& tags) {
        std::vector<std::string> ids;
        // An empty list is returned for a model without a menu configuration and also for one
        // whose menu is not a collection; the ids alone do not tell the two apart.
        if (!tags.menuConfiguration()) return ids;
        if (auto nodes = tags.menuConfiguration()->get("menu").as<ArrayCollection>())
            for (const Value& node : nodes->items()) ids.push_back(node.asObject()->get("id").asText().str());
        return ids;
    }
    static std::vector<std::string> identifiers(const std::shared_ptr<ArrayCollection>& tags) {
        std::vector<std::string> out;
        // There is no null check here: the collection must exist and each of its elements must be
        // a ProductTag.
        for (const Value& v : tags->items()) out.push_back(v.as<ProductTag>()->identifier().str());
        return out;
    }
    bool hasMember(const char* name) {
        // The context is checked first, so after the shop has closed the answer is false and the
        // facade is not asked for a mediator of a context that is gone.
        return manager().contextExists(kShop) && client.facade().retrieveMediator(Text(kShop), Text(name)) != nullptr;
    }

    std::shared_ptr<ShopProxy> model = std::make_shared<ShopProxy>();
    std::shared_ptr<ShopCatalogProxy> catalogModel = std::make_shared<ShopCatalogProxy>();
    std::shared_ptr<ShopInventoryProxy> inventoryModel = std::make_shared<ShopInventoryProxy>();
    // Held by its test type, not as a ShopController, so that tests can reach postPurchases and
    // allowClose directly.
    std::shared_ptr<TestController> controller = std::make_shared<TestController>();
    std::shared_ptr<ShopCatalogTagSelectionController> catalogController =
        std::make_shared<ShopCatalogTagSelectionController>();
    std::shared_ptr<ShopInventoryTagSelectionController> inventoryController =
        std::make_shared<ShopInventoryTagSelectionController>();
    std::shared_ptr<TestMediator> mediator = std::make_shared<TestMediator>();
};

class ShopFrameworkTest : public ShopTest {
protected:
    // An assembled shop with its configuration, open on the catalogue.
    void openCatalogue() {
        // The configuration is answered before the window opens, so the catalogue can be sold from
        // at once. TilesShowOnlyOnceTheShopCanSellThem covers the opposite order.
        assemble();
        answerConfiguration({"type:lamps"});
        mediator->openShop();
    }
    // Asks the button in the view and not the model, so a check through it also covers the way a
    // model change reaches the window.
    bool purchaseButtonOn() const { return mediator->flexView()->purchaseButton()->enabled(); }
};

TEST_F(ShopFrameworkTest, ConfigurationBuildsBothMenusFromOneCopyOfTheLoadedMenu) {
    assemble();
    // Assembly alone sends exactly this one request; nothing has been opened yet.
    ASSERT_EQ(sent(), std::vector<std::string>{"getShopConfiguration"});
    EXPECT_EQ(call("getShopConfiguration").args.at(0).as<ShopType>()->val(), "FURNITURE");
    EXPECT_FALSE(model->initializationCompleted());

    answerConfiguration({"type:lamps", "type:chairs"});
    EXPECT_EQ(menuIds(*catalogModel), (std::vector<std::string>{"type:lamps", "type:chairs"}));
    // The inventory menu gains "allitems" in front: two configured tags give three ids here and
    // two in the catalogue.
    EXPECT_EQ(menuIds(*inventoryModel), (std::vector<std::string>{"allitems", "type:lamps", "type:chairs"}));
    // The "all items" node went into the inventory's copy, not into the loaded menu.
    EXPECT_EQ(model->rawMenuConfiguration()->get("menu").as<ArrayCollection>()->length(), 2u);
    EXPECT_TRUE(model->initializationCompleted());
}

// The resource cache does not run yet when theme tags are to be primed: the controller starts
// it and primes the tags through it once it is there, answering the caller's responder.
TEST_F(ShopFrameworkTest, ThemeTagsArePrimedThroughTheResourceCacheOnceItHasStarted) {
    constexpr const char* kCache = contexts::ManageabaleResourceCache.data();
    constexpr const char* kCacheReady = "com.kalvo.test::CacheReady";
    assemble();
    // Declared, but complete only once its dependency is there.
    auto declaration = std::make_shared<ContextDeclaration>();
    declaration->name = Text(kCache);
    // The "initialized" state waits for a context named by kCacheReady. None exists yet, so the
    // cache context stays incomplete and Contexts::has() says no.
    declaration->states.push_back({Text("initialized"), ContextStateRecord{{{Text("ready"), Text(kCacheReady)}}}});
    client.facade().getContextManager().addContextDefinition(
        std::make_shared<Context>(Text(kCache), Text(), declaration));
    auto tag = std::make_shared<ProductTag>();
    tag->setIdentifier(Text("theme:red"));
    std::vector<std::string> answered;
    // The responder notes which way it was answered. An empty list at the end therefore means that
    // neither a result nor a fault came back.
    controller->primeProductTags({tag}, PrimeType::LOCALIZED,
                                 makeResponder([&](const Value&) { answered.push_back("result"); },
                                               [&](const Value&) { answered.push_back("fault"); }));
    ASSERT_FALSE(Contexts::has(kCache));
    // The context can be fetched and given members while has() still denies it, since has() waits
    // for completion. The recording cache is put in now so that it is there to receive the tags
    // when the context completes.
    Contexts::get(kCache)->facade()->registerMediator(
        std::make_shared<RecordingMember<IManageableResourceCacheManager>>("Cache", log));
    EXPECT_EQ(log->count("primeResources"), 0u);

    // Supplying the missing dependency completes the cache context too, and that releases the tags
    // which have been waiting since primeProductTags().
    client.facade().getContextManager().addContextDefinition(
        std::make_shared<Context>(Text(kCacheReady), Text(), nullptr));
    ASSERT_TRUE(Contexts::has(kCache));
    ASSERT_EQ(log->count("primeResources"), 1u) << "the tags wait for the cache, then go to it once";
    // A log entry is the call's name followed by its arguments. The caller's responder goes along
    // as the last one, which leaves the answering to the cache.
    EXPECT_EQ(log->of("primeResources")[0],
              "primeResources [class ProductTag] [object Array] [object PrimeType] [object Responder]");
    EXPECT_TRUE(answered.empty()) << "only the cache answers the responder";
}

// A resource cache that cannot be brought up is the priming's fault: the caller hears it (its
// tags keep their own texts), and the next priming asks for the cache again.
TEST_F(ShopFrameworkTest, ACacheThatFailsToLoadFaultsThePrimingAndIsAskedForAgain) {
    constexpr const char* kCache = contexts::ManageabaleResourceCache.data();
    constexpr const char* kCacheReady = "com.kalvo.test::CacheReady";
    assemble();
    auto& contextManager = client.facade().getContextManager();
    std::vector<ContextLoader*> loads;
    // The source just notes each loader and does not finish it, so the load stays open until the
    // test fails it. The pointers are borrowed, not owned.
    contextManager.setDefinitionSource([&](ContextLoader& loader) { loads.push_back(&loader); });
    auto declaration = std::make_shared<ContextDeclaration>();
    declaration->name = Text(kCache);
    declaration->states.push_back({Text("initialized"), ContextStateRecord{{{Text("ready"), Text(kCacheReady)}}}});
    contextManager.addContextDefinition(std::make_shared<Context>(Text(kCache), Text(), declaration));
    auto tag = std::make_shared<ProductTag>();
    tag->setIdentifier(Text("theme:red"));
    std::vector<std::string> answered;
    // Both rounds use the same tag, prime type and responder, so any difference between them comes
    // from the failed load.
    auto prime = [&] {
        controller->primeProductTags({tag}, PrimeType::LOCALIZED,
                                     makeResponder([&](const Value&) { answered.push_back("result"); },
                                                   [&](const Value&) { answered.push_back("fault"); }));
    };
    prime();
    ASSERT_EQ(loads.size(), 1u) << "the cache waits for what it needs";
    // Failing the loader must travel back through the waiting priming to the caller's responder as
    // one fault.
    loads[0]->fail();
    EXPECT_EQ(answered, std::vector<std::string>{"fault"});
    EXPECT_FALSE(Contexts::has(kCache));

    // Emptying the list drops the pointer to the failed loader and makes a count of one below mean
    // a new load, not the old one.
    loads.clear();
    prime();
    EXPECT_EQ(loads.size(), 1u) << "asked for again";
}

TEST_F(ShopFrameworkTest, AFailedConfigurationLeavesTheShopUnusable) {
    assemble();
    call("getShopConfiguration").responder->fault(faultOf("Server.Error"));
    // Opening and selecting still go through without a configuration; what stays off is the
    // purchase button.
    mediator->openShop();
    controller->productSelected(product("lamp"));
    EXPECT_FALSE(model->initializationCompleted());
    EXPECT_FALSE(purchaseButtonOn());
}

TEST_F(ShopFrameworkTest, OpeningShowsTheStateSubviewsOnceAndClosingLeavesNoneOfThem) {
    openCatalogue();
    // openCatalogue() has opened the shop once already, so this second opening must cope with
    // subviews that are already there.
    mediator->openShop();
    EXPECT_EQ(mediator->currentState(), ShopState::STATE_CATALOG);
    for (const char* name : {"ShopMenuSubviewMediator", "ShopBrowseSubviewMediator", "ShopPreviewMediator"})
        EXPECT_TRUE(hasMember(name)) << name;
    EXPECT_TRUE(std::dynamic_pointer_cast<ShopCatalogBrowseMediator>(mediator->browseSubview()));

    // Changing to the inventory swaps the browse subview for one of another class, which asks for
    // its page of owned items exactly once.
    mediator->openShopWithInventory(true);
    EXPECT_TRUE(std::dynamic_pointer_cast<ShopInventoryBrowseMediator>(mediator->browseSubview()));
    EXPECT_EQ(sentCount("getPagedLineItems"), 1u);

    mediator->requestClose();
    // Closing removes the shop's whole context, so this one check covers the window mediator and
    // the subview mediators together.
    EXPECT_FALSE(manager().contextExists(kShop));
}

// Each opening shows what it asks for, whatever an earlier opening of the run asked: the state
// asked for is kept for the whole program, so a plain opening after one on the owned items must
// put the catalogue back.
TEST_F(ShopFrameworkTest, EachOpeningShowsTheStateItAsksForWhateverCameBefore) {
    openCatalogue();
    enum class Opening { Plain, Inventory };
    // Counting the plain opening inside openCatalogue(), the sequence runs through all four
    // successions: plain to inventory, inventory to plain, plain to plain and inventory to
    // inventory.
    const struct {
        Opening opening;
        std::string_view shown;
    } sequence[] = {{Opening::Inventory, ShopState::STATE_INVENTORY}, {Opening::Plain, ShopState::STATE_CATALOG},
                    {Opening::Plain, ShopState::STATE_CATALOG},       {Opening::Inventory, ShopState::STATE_INVENTORY},
                    {Opening::Inventory, ShopState::STATE_INVENTORY}, {Opening::Plain, ShopState::STATE_CATALOG}};
    for (std::size_t i = 0; i < std::size(sequence); ++i) {
        SCOPED_TRACE(i);
        if (sequence[i].opening == Opening::Plain)
            mediator->openShop();
        else
            mediator->openShopWithInventory(true);
        EXPECT_EQ(mediator->currentState().view(), sequence[i].shown);
        EXPECT_EQ(ShopProxy::preselectedShopState().view(), sequence[i].shown) << "a cancelled subview returns here";
    }
    // Tags asked for by a plain opening after the owned items were shown: the catalogue, with them.
    mediator->openShopWithInventory(true);
    mediator->openShop(makeArray({Value(Text("type:lamps"))}), true);
    EXPECT_EQ(mediator->currentState(), ShopState::STATE_CATALOG);
}

TEST_F(ShopFrameworkTest, AControllerThatDoesNotAnswerKeepsTheShopOpen) {
    openCatalogue();
    // The close request now gets no answer, and the mediator must not take silence for consent.
    controller->allowClose = false;
    mediator->requestClose();
    EXPECT_TRUE(manager().contextExists(kShop));
    EXPECT_TRUE(mediator->isShown());
}

TEST_F(ShopFrameworkTest, TheSelectedItemIsBoughtOnceAndHandedOnAsTheSameObject) {
    openCatalogue();
    controller->productSelected(product("lamp"));
    // The pointer is kept to compare with later: possession and the new id are to be written into
    // this very object, not into a copy.
    const auto item = model->currentLineItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(purchaseButtonOn());

    mediator->purchaseButtonPressed();
    // The second press arrives while the first purchase is still unanswered and must send nothing,
    // or the user would pay twice.
    mediator->purchaseButtonPressed();
    EXPECT_EQ(sentCount("purchase"), 1u);
    EXPECT_TRUE(model->isTransactionInProgress());
    EXPECT_FALSE(purchaseButtonOn());
    // The selection stays what is being bought.
    controller->productSelected(product("chair"));
    EXPECT_EQ(model->currentLineItem(), item);

    // The purchase is answered with the id 501, which shows up below as the id of the item
    // selected before the purchase.
    answerPurchase(0, {501});
    ASSERT_EQ(controller->postPurchases.size(), 1u);
    const auto& post = controller->postPurchases[0];
    EXPECT_TRUE(post.flag);
    EXPECT_EQ(post.lineItem, item);
    ASSERT_EQ(post.lineItems->length(), 1u);
    // The item is cast from its interface to Object first, because an interface pointer can hold a
    // different address from the Object part of the same instance.
    EXPECT_EQ(post.lineItems->getItemAt(0).identity(), std::dynamic_pointer_cast<Object>(item).get());
    EXPECT_EQ(item->id(), 501);
    // Done only once the action has answered.
    EXPECT_TRUE(model->isTransactionInProgress());
    // One answer does two things: it ends the transaction and hands "placed" on to the mediator's
    // purchaseResultImpl().
    post.responder->result(Value(Text("placed")));
    EXPECT_FALSE(model->isTransactionInProgress());
    ASSERT_EQ(mediator->results.size(), 1u);
    EXPECT_EQ(mediator->results[0].asText(), "placed");

    // The bought item is owned now: a further press in the catalogue buys nothing.
    mediator->purchaseButtonPressed();
    EXPECT_EQ(sentCount("purchase"), 1u);
    EXPECT_EQ(controller->postPurchases.size(), 1u);
}

// Opened before its configuration has arrived, the shop shows no tiles yet (a tile pressed then
// could not be bought): the catalogue page is asked for once the configuration is in, and the
// first press on a tile of it buys.
TEST_F(ShopFrameworkTest, TilesShowOnlyOnceTheShopCanSellThem) {
    assemble();
    mediator->openShop();
    // The same mediator is asked before and after the configuration arrives, so the page has to
    // reach the subview that is already open.
    auto browse = std::dynamic_pointer_cast<ShopCatalogBrowseMediator>(mediator->browseSubview());
    ASSERT_TRUE(browse);
    EXPECT_EQ(sentCount("selectShopFilteredProducts"), 0u);
    EXPECT_FALSE(browse->pageableData());

    answerConfiguration({"type:lamps"});
    ASSERT_EQ(sentCount("selectShopFilteredProducts"), 1u);
    ASSERT_TRUE(browse->pageableData());
    controller->productSelected(product("lamp"));
    EXPECT_TRUE(purchaseButtonOn());
    mediator->purchaseButtonPressed();
    EXPECT_EQ(sentCount("purchase"), 1u);
}

TEST_F(ShopFrameworkTest, HideAndBlockKeepsThePurchaseRunningUntilTheFinalAnswer) {
    openCatalogue();
    controller->productSelected(product("lamp"));
    mediator->purchaseButtonPressed();
    answerPurchase(0, {7});
    auto responder = controller->postPurchases.at(0).responder;
    // This is an interim answer: its value is passed on to the mediator, but the transaction stays
    // open and the same responder is answered again below.
    responder->result(Value(Text(IPostPurchaseActionProvider::HIDE_AND_BLOCK)));
    EXPECT_TRUE(model->isTransactionInProgress());
    responder->result(Value(nullptr));
    EXPECT_FALSE(model->isTransactionInProgress());
    EXPECT_EQ(mediator->results.size(), 2u);
}

TEST_F(ShopFrameworkTest, AnOwnedItemOfTheInventoryIsUsedWithoutBuying) {
    openCatalogue();
    mediator->openShopWithInventory();
    auto owned = std::make_shared<LineItemImpl>();
    owned->setProduct(product("lamp"));
    // Possession is what turns the purchase button into a use button: the press goes straight to
    // the post-purchase action and sends no purchase.
    owned->setInPossession(true);
    owned->itemId()->setId(42);
    controller->lineItemSelected(owned);
    ASSERT_TRUE(purchaseButtonOn());
    mediator->purchaseButtonPressed();
    EXPECT_EQ(sentCount("purchase"), 0u);
    ASSERT_EQ(controller->postPurchases.size(), 1u);
    // Nothing was bought, so the flag is false and there is no list of bought items; the owned
    // item itself is still passed.
    EXPECT_FALSE(controller->postPurchases[0].flag);
    EXPECT_FALSE(controller->postPurchases[0].lineItems);
    EXPECT_EQ(controller->postPurchases[0].lineItem, owned);
}

TEST_F(ShopFrameworkTest, PurchaseFaultsTellTheUserAndPlaceNothing) {
    // Each row gives a fault code and what the user should see. A null errorText means that no
    // error text may be shown; otherwise the text needs to occur somewhere in the recorded call.
    struct Case {
        const char* code;
        bool moneyDialog;
        const char* errorText;
        bool fatal;
    } cases[] = {
        {"IllegalState.InsufficientCredit", true, nullptr, false},
        {"IllegalArgument.Product count for unique product is reached (1)", false, "You already own this product.",
         false},
        // The pipeline hands this one to the shop; the shop treats it as a failed purchase.
        {"IllegalArgument", false, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The recorded calls and the log outlive a turn of the loop. Without clearing them the
        // counts, and the purchase that gets answered, could belong to the case before.
        client.rpcCalls().calls.clear();
        log->clear();
        // Each case gets a new set of members, since models and controllers carry state: the fatal
        // case, for one, leaves its transaction in progress.
        controller = std::make_shared<TestController>();
        mediator = std::make_shared<TestMediator>();
        model = std::make_shared<ShopProxy>();
        catalogModel = std::make_shared<ShopCatalogProxy>();
        inventoryModel = std::make_shared<ShopInventoryProxy>();
        catalogController = std::make_shared<ShopCatalogTagSelectionController>();
        inventoryController = std::make_shared<ShopInventoryTagSelectionController>();
        openCatalogue();
        controller->productSelected(product("lamp"));
        mediator->purchaseButtonPressed();
        call("purchase").responder->fault(faultOf(c.code));

        EXPECT_TRUE(controller->postPurchases.empty());
        // A fatal failure keeps the button off until the client has stopped.
        EXPECT_EQ(model->isTransactionInProgress(), c.fatal);
        EXPECT_EQ(purchaseButtonOn(), !c.fatal);
        EXPECT_EQ(log->of("showErrorCode"),
                  c.fatal ? std::vector<std::string>{"showErrorCode 100 29 null true"} : std::vector<std::string>{});
        auto dialog = mediator->shownDialog();
        EXPECT_EQ(dialog != nullptr, c.moneyDialog);
        if (dialog) {
            EXPECT_EQ(dialog->messageResource(), "notEnoughMoney");
            EXPECT_TRUE(dialog->parent());
            // The press both opens the billing screen and takes the dialog off its parent, so a
            // dialog without a parent counts as closed.
            ASSERT_TRUE(dialog->pressButton("buyCoins"));
            EXPECT_EQ(log->count("showBillingScreen"), 1u);
            EXPECT_FALSE(dialog->parent());
        }
        const auto shown = log->of("showErrorText");
        if (c.errorText) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_NE(shown[0].find(c.errorText), std::string::npos) << shown[0];
        } else {
            EXPECT_TRUE(shown.empty());
        }
        // The context has to go before the next turn, which assembles a new shop under the same
        // name.
        client.facade().deleteContext(Text(kShop));
    }
}

TEST_F(ShopFrameworkTest, TheAdminStateNeedsEditObjectsOrDebugInfo) {
    // Either of the two privileges is enough alone; no privilege, or a different one such as
    // EDIT_CONTENT, leaves the admin state out.
    struct Case {
        std::vector<const char*> privileges;
        bool admin;
    } cases[] = {{{}, false}, {{"EDIT_OBJECTS"}, true}, {{"SHOW_DEBUG_INFO"}, true}, {{"EDIT_CONTENT"}, false}};
    for (const Case& c : cases) {
        auto privileges = std::make_shared<ArrayCollection>();
        for (const char* p : c.privileges)
            privileges->addItem(Value(std::static_pointer_cast<Object>(std::make_shared<Privilege>(Text(p)))));
        // Set before assembling, because the new mediator is asked for its states right after
        // assembly, with no opening in between.
        record->setPrivileges(privileges);
        // Just the mediator and the main controller are replaced here; the models and both tag
        // controllers are registered again from the turn before.
        mediator = std::make_shared<TestMediator>();
        controller = std::make_shared<TestController>();
        assemble();
        EXPECT_EQ(mediator->findState(ShopState::STATE_ADMIN_SEARCH_RESULT) != nullptr, c.admin) << c.privileges.size();
        client.facade().deleteContext(Text(kShop));
    }
}

TEST_F(ShopFrameworkTest, LinkTagsPreselectTheCatalogueOnceAndTheInventoryResetDropsItsPreselection) {
    assemble();
    answerConfiguration({"type:lamps"});
    // The text "broken" has no colon and yields no tag. It is dropped without spoiling its
    // neighbour, so one tag is selected from two texts.
    mediator->openShop(makeArray({Value(Text("type:lamps")), Value(Text("broken"))}), true);
    EXPECT_EQ(identifiers(catalogModel->selectedTags()), std::vector<std::string>{"type:lamps"});
    // The page asked for carries the tag.
    const auto& query = call("selectShopFilteredProducts", sentCount("selectShopFilteredProducts") - 1);
    auto tags = query.args.at(1).as<Array>();
    ASSERT_EQ(tags->length(), 1u);
    EXPECT_EQ(tags->items()[0].as<ProductTag>()->identifier(), "type:lamps");
    // Once: the next opening starts afresh.
    mediator->setCurrentState(Text(ShopState::STATE_CATALOG));
    EXPECT_TRUE(identifiers(catalogModel->selectedTags()).empty());

    // The preselection is filled directly, as if a tag were waiting. Opening with true must
    // discard it, so "type:chairs" does not appear among the selected tags.
    mediator->preselectionInventoryProxy()->setSelectedTags(
        std::make_shared<ArrayCollection>(ValueList{Value(ProductTagImpl::createProductTagFromString("type:chairs"))}));
    mediator->openShopWithInventory(true);
    EXPECT_TRUE(identifiers(inventoryModel->selectedTags()).empty());
}

// Builds an item that is already in possession. Its tag decides whether the inventory offers it:
// in the test below "room" is the included tag and "R0-123-1" the excluded one.
std::shared_ptr<LineItemImpl> ownedItem(const char* sku, int32_t id, const char* tag) {
    auto owned = std::make_shared<LineItemImpl>();
    owned->setProduct(ShopTest::product(sku));
    owned->setInPossession(true);
    owned->itemId()->setId(id);
    owned->itemId()->setTag(Text(tag));
    return owned;
}

TEST_F(ShopFrameworkTest, TheOwnRoomsItemsAreLeftOutOfTheInventoryAndADeletedItemLeavesIt) {
    // Both tags are set before the inventory opens because its page request carries them, the
    // included one as argument 0 and the excluded one as argument 3.
    model->setIncludedEditTag(Text("room"));
    model->setExcludedEditTag(Text("R0-123-1"));
    openCatalogue();
    mediator->openShopWithInventory();
    auto& query = call("getPagedLineItems");
    auto texts = [](const Value& list) {
        std::vector<std::string> out;
        for (const Value& v : list.as<Array>()->items()) out.push_back(v.asText().str());
        return out;
    };
    EXPECT_EQ(texts(query.args.at(0)), std::vector<std::string>{"room"});
    EXPECT_EQ(texts(query.args.at(3)), std::vector<std::string>{"R0-123-1"});

    // The server's page holds one item standing in the room: it is not offered.
    auto kept = ownedItem("lamp", 5, "room");
    auto page = std::make_shared<Page>();
    page->setItems(std::make_shared<ArrayCollection>(
        ValueList{Value(std::static_pointer_cast<Object>(kept)),
                  Value(std::static_pointer_cast<Object>(ownedItem("chair", 6, "R0-123-1")))}));
    // The total still counts both items, while the list shows one: the excluded item is filtered
    // out on the client after the page has arrived.
    page->setTotal(2);
    query.responder->result(result(Value(page)));
    auto browse = std::dynamic_pointer_cast<ShopInventoryBrowseMediator>(mediator->browseSubview());
    // A reference to the live collection, not a copy, so the later check for length 0 sees the
    // deletion in the very list the view was given.
    const auto& shown = *browse->pageableData()->data();
    ASSERT_EQ(shown.length(), 1u);
    EXPECT_EQ(shown.getItemAt(0).identity(), kept.get());

    // Selected first so that the deletion has a current item to clear; otherwise the check on
    // currentLineItem() would pass without proving anything.
    controller->lineItemSelected(kept);
    browse->panel()->dispatchEvent(
        std::make_shared<InventoryItemEvent>(Text(InventoryItemEvent::REMOVE_INVENTORY_LINE_ITEM), kept, true, true));
    ASSERT_EQ(sentCount("deleteLineItem"), 1u);
    // The item leaves the list and the selection after the server has confirmed the deletion, and
    // the page is then requested a second time.
    call("deleteLineItem").responder->result(result(Value(nullptr)));
    EXPECT_EQ(shown.length(), 0u);
    // The deleted item is no longer what the shop would use.
    EXPECT_FALSE(model->currentLineItem());
    EXPECT_EQ(sentCount("getPagedLineItems"), 2u);
}

TEST_F(ShopFrameworkTest, AMarkedItemIsShownOnceWhenTheInventoryOpens) {
    openCatalogue();
    auto state = Contexts::get(contexts::Inventory)->as<IInventory>().getShopState(Text("room"));
    auto marked = ownedItem("lamp", 9, "room");
    state->markLineItem(marked);
    mediator->openShopWithInventory(true);
    // Showing a marked item means making it the current one. The mark is used up in doing so,
    // which keeps a later opening from selecting it again.
    EXPECT_EQ(model->currentLineItem(), marked);
    EXPECT_FALSE(state->hasMarkedLineItems());
}

TEST_F(ShopFrameworkTest, EmptyingTheIntroItemsAndLoadingTheFirstPageFetchesTheIntroAgain) {
    openCatalogue();
    model->setShopVersion(Text("FEMALE"));
    mediator->setCurrentState(Text(ShopState::STATE_INTRO));
    ASSERT_EQ(sentCount("getShopStartPage"), 1u);
    auto container = std::make_shared<StartPageItem>();
    container->set(Text("items"), Value(makeArray({Value(std::static_pointer_cast<Object>(product("lamp")))})));
    call("getShopStartPage").responder->result(result(Value(makeArray({Value(container)}))));
    ASSERT_TRUE(model->shopIntroItems());
    // The intro items are loaded at this point, so loading the first page reuses them and the
    // request count stays at one.
    controller->loadFirstPage();
    EXPECT_EQ(sentCount("getShopStartPage"), 1u);

    // Null stands for "not loaded": the next first-page call has to ask the server again, and it
    // sends the shop version along as argument 1.
    model->setShopIntroItems(nullptr);
    controller->loadFirstPage();
    ASSERT_EQ(sentCount("getShopStartPage"), 2u);
    EXPECT_EQ(call("getShopStartPage", 1).args.at(1).asText(), "FEMALE");
}

TEST_F(ShopFrameworkTest, TheShopFactoryHandsOutTileListsAndPagedCatalogueData) {
    // No shop is assembled in this test; the factory works from its own context alone.
    client.context(contexts::ShopFactory, std::make_shared<ShopFactory>());
    auto factory = Contexts::get(contexts::ShopFactory)->as<IShopFactory>();
    EXPECT_TRUE(factory.getProductTileList());
    auto tags =
        std::make_shared<ArrayCollection>(ValueList{Value(ProductTagImpl::createProductTagFromString("pet:dog"))});
    // Creating the paged data sends the request for the first page at once: the 8 given here
    // arrives as the page size, together with page number 0.
    auto data = factory.getPageableProductData(8, tags, Value(), AdminType::NONE);
    ASSERT_TRUE(data);
    auto& query = call("selectShopFilteredProducts");
    EXPECT_EQ(query.args.at(0).as<AdminType>()->val(), "NONE");
    EXPECT_EQ(query.args.at(1).as<Array>()->items().at(0).as<ProductTag>()->identifier(), "pet:dog");
    auto page = query.args.at(3).as<ProductPageParams>();
    EXPECT_EQ(page->pageNumber(), 0);
    EXPECT_EQ(page->pageSize(), 8);
}

TEST_F(ShopFrameworkTest, ARootTagChosenInTheMenuFiltersTheCataloguePages) {
    openCatalogue();
    auto menu = std::dynamic_pointer_cast<ShopMenuPanel>(mediator->menuSubview()->panel());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->nodeButtons().size(), 1u);
    // Call indexes start at zero, so the count before the click is also the index of the request
    // the click sends. With one request already out, the new one is call 1.
    const std::size_t before = sentCount("selectShopFilteredProducts");
    menu->nodeButtons()[0]->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_EQ(identifiers(catalogModel->selectedTags()), std::vector<std::string>{"type:lamps"});
    ASSERT_EQ(sentCount("selectShopFilteredProducts"), before + 1);
    auto tags = call("selectShopFilteredProducts", before).args.at(1).as<Array>();
    ASSERT_EQ(tags->length(), 1u);
    EXPECT_EQ(tags->items()[0].as<ProductTag>()->identifier(), "type:lamps");

    // The menu's navigation button leads to the owned items.
    menu->inventoryButton()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_EQ(mediator->currentState(), ShopState::STATE_INVENTORY);
}

TEST(ConfirmInfoLayerTest, ButtonsComeInTheirOrderAndHandTheLayerToTheirHandler) {
    // Declared first so that it outlives the layer: locals are destroyed in reverse order.
    Runtime runtime;
    auto layer = std::make_shared<ConfirmInfoLayer>();
    layer->setResourceBundleName(Text("shop"));
    layer->setMessageResource(Text("notEnoughMoney"));
    std::vector<std::string> pressed;
    // A plain pointer, because the layer stores the handlers: capturing the shared pointer in them
    // would make the layer keep itself alive.
    const Object* expected = layer.get();
    // The key is captured by value, since the loop variable is gone by the time a button is
    // pressed, while the list of presses is captured by reference to collect from both handlers.
    for (const char* key : {"buyCoins", "cancel"})
        layer->addButton(Text(key), [&pressed, key, expected](KalvoVMDataEvent& event) {
            EXPECT_EQ(event.data.asObject()->get("overlay").asObject().get(), expected);
            pressed.push_back(key);
        });
    // Bundle name, message key and buttons are all in place before this call; afterwards the
    // labels hold the texts for their keys, such as "Buy coins" for "buyCoins".
    layer->initialize();
    ASSERT_EQ(layer->buttons().size(), 2u);
    EXPECT_EQ(layer->buttons()[0]->label(), "Buy coins");
    EXPECT_EQ(layer->buttons()[1]->label(), "Cancel");
    EXPECT_EQ(layer->messageLabel()->text(), "You do not have enough coins for this purchase.");
    layer->buttons()[1]->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    // The second button ran its own handler and not its neighbour's, so exactly one key was noted.
    EXPECT_EQ(pressed, std::vector<std::string>{"cancel"});
}

}  // namespace
}  // namespace kalvo::shoptest
