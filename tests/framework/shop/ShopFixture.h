/*
 * Builds a shop for tests around real models, controllers and an inventory, with recording members
 * in place of the error manager, profile host, world and billing. Service calls from the shop end
 * up in one RecordingRPCManager, where a test finds them by operation name and answers them
 * through their responder. The constructor sets up the surroundings and assemble() links the
 * shop's parts and registers them, so a test can adjust either side before the shop exists. The
 * test controller and mediator hold back or collect what would otherwise run on, so each step of a
 * purchase or a close can be examined.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/Privilege.gen.h"
#include "domain/services/Services.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/shop/ShopTypeBridges.h"
#include "framework/shop/controller/ShopController.h"
#include "framework/shop/controller/ShopMediator.h"
#include "framework/shop/controller/ShopTagSelectionController.h"
#include "framework/shop/model/PreselectionProxy.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopTagSelectionProxy.h"
#include "framework/shop/view/ShopWindow.h"
#include "module/inventory/Inventory.h"
#include "module/inventory/InventoryTypeBridges.h"
#include "module/inventory/LineItemImpl.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"
#include "uikit/model/AbstractPageableData.h"

namespace kalvo::shoptest {

using testing::RecordingMember;

// "com.kalvo::RPCManager": the shop service stub it hands out sends every call into one
// recording manager, which the test answers.
class Rpc : public ControllerMediator, public Recording<IRPCManager>, public IMessagingManager::Unbuilt {
public:
    // The recording manager is shared with the fixture, which reads and answers the calls made
    // through here.
    explicit Rpc(std::shared_ptr<testing::RecordingRPCManager> calls) : calls_(std::move(calls)) {}
    Text getMediatorName() const override { return Text("RPCManager"); }
    void initialize() override {}
    void dispose() override {}
    // One mediator answers for both interfaces, so remote services and room messages are found in
    // the same context.
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IRPCManager::desc, &IMessagingManager::desc};
    }
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        // Only the shop service is known; any other name gets null.
        if (name != "ShopService") return nullptr;
        auto service = std::make_shared<ShopService>();
        // Each request gets a new service object, but all of them write to the same recorder. They
        // hold it weakly, so calls_ and the fixture's rpc keep it alive.
        service->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
        return service;
    }
    // Calls that bypass the service object land in the same list, so their order relative to the
    // service's calls is kept.
    void callRemoteMethod(Text service, Text method, std::shared_ptr<IResponder> responder, Args args) override {
        calls_->callRemoteMethod(std::move(service), std::move(method), std::move(responder), args);
    }
    // Room messages are dropped and their responder is never called, so code that waits for an
    // answer stays waiting.
    void sendToRoom(Text, Text, std::shared_ptr<platform::AbstractMessage>, std::shared_ptr<IResponder>) override {}

private:
    std::shared_ptr<testing::RecordingRPCManager> calls_;
};

// A shop controller that keeps the post-purchase calls for the test to answer, and answers the
// close request only when told to.
class TestController : public ShopController {
public:
    TestController() : ShopController(ShopType::FURNITURE, nullptr) {}
    // The arguments of one call, kept together with the responder so that a test can answer later,
    // with a result or a fault.
    struct PostPurchase {
        std::shared_ptr<IResponder> responder;
        bool flag;
        std::shared_ptr<ArrayCollection> lineItems;
        std::shared_ptr<ILineItem> lineItem;
    };
    // The base class is not called, so the action stays open until the test uses the stored
    // responder.
    void startPostPurchaseAction(std::shared_ptr<IResponder> responder, bool flag,
                                 std::shared_ptr<ArrayCollection> lineItems,
                                 std::shared_ptr<ILineItem> lineItem) override {
        postPurchases.push_back({std::move(responder), flag, std::move(lineItems), std::move(lineItem)});
    }
    // With allowClose off the responder is dropped unanswered, so whoever asked to close hears
    // nothing and the shop stays as it is.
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
    // Values from several answers are added to one list in the order they arrive, and the base
    // class does not handle them.
    void purchaseResultImpl(const ValueList& values) override {
        results.insert(results.end(), values.begin(), values.end());
    }
};

// The signed-on user beside a recording error manager, billing and world bus, the inventory with
// its purchase pipeline, and a shop context "com.kalvo::TestShop" assembled as the shops assemble
// theirs, over a shop service the test answers.
class ShopTest : public testing::CoreTest {
public:
    // Public, unlike the rest of the fixture, so code outside the tests' own classes can make
    // products too. The type is FURNITURE, the same as the shop type of TestController.
    static std::shared_ptr<ProductImpl> product(const char* sku, int32_t price = 100) {
        auto p = std::make_shared<ProductImpl>();
        p->setSku(Text(sku));
        p->setType2(std::make_shared<ProductType2>(Text("FURNITURE")));
        auto attributes = makeObject();
        // The price is stored as text, so 100 becomes "100" and its reader has to convert it. The
        // title repeats the sku, which makes a product easy to recognise.
        attributes->set(Text("price"), Value(Text(std::to_string(price))));
        attributes->set(Text("title"), Value(Text(sku)));
        p->setAttributes(attributes);
        return p;
    }

protected:
    static constexpr const char* kShop = "com.kalvo::TestShop";

    // Loop, class mappings and type bridges come first, because the contexts made below exchange
    // typed values. The shop's own context is not created here but in assemble().
    ShopTest() {
        EventLoop::install(runtime, loop);
        DefaultClassMappings::registerDefaultClassMappings(runtime.classes());
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerServiceTypeBridges(TypeBridges::of(runtime));
        registerInventoryTypeBridges(TypeBridges::of(runtime));
        registerShopTypeBridges(TypeBridges::of(runtime));
        // The profile and the user record carry the same id, 123, so the user is the same
        // whichever of the two is asked.
        profile->setProfileId(123u);
        record->setProfile(profile);
        record->setProfileId(123);
        // The RPC context is created first, so it is there for every member registered after it.
        facade->createContext(contexts::RPCManager, Text(), {}, {std::make_shared<Rpc>(rpc)});
        // The user is signed on before the host joins its context, so whoever looks the host up
        // finds a user in it.
        host->setAuthUser(user);
        facade->createContext(contexts::User, Text(), {}, {host});
        // This member and the three like it below write to one shared log, so a test can check the
        // order of calls across them.
        facade->createContext(contexts::ErrorManager, Text(), {},
                              {std::make_shared<RecordingMember<IErrorManager>>("ErrorManager", log)});
        facade->createContext(contexts::ProfileManager, Text(), {},
                              {std::make_shared<RecordingMember<IProfileHost>>("ProfileHost", log)});
        facade->createContext(contexts::WorldBus, Text(), {},
                              {std::make_shared<RecordingMember<IWorldController>>("WorldBus", log)});
        facade->createContext(contexts::Billing, Text(), {},
                              {std::make_shared<RecordingMember<IBilling>>("Billing", log)});
        // The inventory is the real one and comes last, when the contexts for remote calls, user
        // and billing already exist.
        facade->createContext(contexts::Inventory, Text(), {}, {std::make_shared<Inventory>()});
    }

    // Assembles the shop: the three models, the controllers, the two preselections, the window
    // mediator last.
    void assemble() {
        // The same tag that answerPurchase() puts into its line item ids, so purchased items
        // belong to the inventory this shop shows.
        model->setInventoryTag(Text("room"));
        // The links are plain fields, set by hand before anything is registered. A member that
        // uses its neighbours on registration would otherwise meet an empty pointer.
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
        // Models and controllers join in one step. The preselections and the mediator are added to
        // the finished context one by one, since registering them needs it to exist.
        facade->createContext(Text(kShop), Text(), {model, catalogModel, inventoryModel},
                              {controller, catalogController, inventoryController});
        facade->registerProxy(Text(kShop), std::make_shared<PreselectionProxy>(PreselectionProxy::Type::CATALOG));
        facade->registerProxy(Text(kShop), std::make_shared<PreselectionProxy>(PreselectionProxy::Type::INVENTORY));
        // Every controller and model the mediator points to is registered by now, so it can use
        // them as soon as it joins.
        facade->registerMediator(Text(kShop), mediator);
    }

    // A responder expects the event that the remoting layer would deliver, not the bare value, so
    // answers are wrapped here.
    static Value result(Value v) {
        return Value(std::make_shared<platform::ResultEvent>(std::move(v), nullptr, nullptr));
    }
    // The code is used for both texts of the fault, so a test can look for it in either.
    static Value faultOf(const char* code) {
        return Value(std::make_shared<platform::FaultEvent>(std::make_shared<platform::Fault>(Text(code), Text(code)),
                                                            nullptr, nullptr));
    }
    // The shop service calls sent so far, by operation.
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const auto& c : rpc->calls) out.push_back(c.operation);
        return out;
    }
    // Adds one for each match, as a true comparison counts as 1.
    std::size_t sentCount(const std::string& operation) const {
        std::size_t n = 0;
        for (const auto& c : rpc->calls) n += c.operation == operation;
        return n;
    }
    // n counts from 0 among calls of the same operation: call("purchase", 1) is the second
    // purchase, however many other calls lie between. The reference leads to the recorded call
    // itself, whose responder can be used directly.
    testing::RecordingRPCManager::Call& call(const std::string& operation, std::size_t n = 0) {
        // n is lowered only on a matching name, because && skips its right side otherwise. With n
        // = 1 the first match lowers it to 0 and the second one is returned.
        for (auto& c : rpc->calls)
            if (c.operation == operation && n-- == 0) return c;
        // A missing call throws with its name, so the test stops there instead of answering
        // something that was never sent.
        throw std::runtime_error("no call " + operation);
    }
    // Answers the configuration request with a menu of tag nodes, one per identifier.
    void answerConfiguration(const std::vector<std::string>& tagIdentifiers) {
        // The answer is nested as configuration, menuConfiguration, menu, nodes. An empty list of
        // identifiers gives a menu without nodes, not a missing menu.
        auto menu = std::make_shared<ArrayCollection>();
        for (const auto& identifier : tagIdentifiers) {
            auto node = std::make_shared<TagNode>();
            auto tag = std::make_shared<ProductTag>();
            tag->setIdentifier(Text(identifier));
            // The node's id and its tag's identifier are the same string, so the results of
            // menuIds() and identifiers() can be compared with the names passed in.
            node->set(Text("id"), Value(Text(identifier)));
            node->set(Text("tag"), Value(tag));
            menu->addItem(Value(node));
        }
        auto menuConfiguration = std::make_shared<MenuConfiguration>();
        menuConfiguration->set(Text("menu"), Value(menu));
        auto configuration = std::make_shared<ShopConfiguration>();
        configuration->set(Text("menuConfiguration"), Value(menuConfiguration));
        // Answers the first configuration request; it must have been sent already, or call()
        // throws.
        call("getShopConfiguration").responder->result(result(Value(configuration)));
    }
    // Answers the n-th purchase with the server ids of the items sent.
    void answerPurchase(std::size_t n, const std::vector<int32_t>& ids) {
        // One response per id, in the order given. The list may be shorter than the purchase, or
        // empty, when a test wants to see how that is handled.
        auto list = makeArray();
        for (int32_t id : ids) {
            auto response = std::make_shared<LineItemPurchaseResponse>();
            auto key = std::make_shared<LineItemId>();
            key->setTag(Text("room"));
            key->setId(id);
            response->setLineItemId(key);
            list->push(Value(std::static_pointer_cast<Object>(response)));
        }
        // n picks the purchase as in call(), so several open purchases can be answered in any
        // order.
        call("purchase", n).responder->result(result(Value(list)));
    }
    // The menu node identifiers of a tag model, in order.
    static std::vector<std::string> menuIds(const ShopTagSelectionProxy& tags) {
        // A model without a configuration, or with one that has no menu, gives an empty list, so
        // it can be asked before the configuration has been answered.
        std::vector<std::string> ids;
        if (!tags.menuConfiguration()) return ids;
        if (auto nodes = tags.menuConfiguration()->get("menu").as<ArrayCollection>())
            for (const Value& node : nodes->items()) ids.push_back(node.asObject()->get("id").asText().str());
        return ids;
    }
    // The collection must exist and hold only ProductTags, since neither it nor the cast is
    // checked for null.
    static std::vector<std::string> identifiers(const std::shared_ptr<ArrayCollection>& tags) {
        std::vector<std::string> out;
        for (const Value& v : tags->items()) out.push_back(v.as<ProductTag>()->identifier().str());
        return out;
    }
    // The context is checked first because closing the shop may remove it; then the answer is
    // false without looking for the mediator.
    bool hasMember(const char* name) {
        return manager().contextExists(kShop) && facade->retrieveMediator(Text(kShop), Text(name)) != nullptr;
    }

    // Time moves only when a test advances the loop, so delayed steps run at a chosen moment.
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 7);
    std::shared_ptr<testing::RecordingRPCManager> rpc = std::make_shared<testing::RecordingRPCManager>();
    // Must stay above user, which is built from it: members are initialised in the order they are
    // declared.
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<UserHost> host = std::make_shared<UserHost>();
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();

    // The parts of the shop exist from the start but are unconnected until assemble(), so a test
    // can prepare them or keep pointers to them beforehand.
    std::shared_ptr<ShopProxy> model = std::make_shared<ShopProxy>();
    std::shared_ptr<ShopCatalogProxy> catalogModel = std::make_shared<ShopCatalogProxy>();
    std::shared_ptr<ShopInventoryProxy> inventoryModel = std::make_shared<ShopInventoryProxy>();
    // Declared with its test type, so tests can reach postPurchases and allowClose without a cast;
    // the same goes for results on the mediator.
    std::shared_ptr<TestController> controller = std::make_shared<TestController>();
    std::shared_ptr<ShopCatalogTagSelectionController> catalogController =
        std::make_shared<ShopCatalogTagSelectionController>();
    std::shared_ptr<ShopInventoryTagSelectionController> inventoryController =
        std::make_shared<ShopInventoryTagSelectionController>();
    std::shared_ptr<TestMediator> mediator = std::make_shared<TestMediator>();
};

}  // namespace kalvo::shoptest
