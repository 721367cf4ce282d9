/*
 * Checks how ShopProductInfoOpener turns events dispatched at its panel into product windows. A
 * test creates an owner context, gives the opener a panel, dispatches a request there and then
 * asks the facade whether a context with the expected name exists. That name joins the owner's
 * context URI, "::ProductInformation" and the product's SKU, so it identifies one product for one
 * owner. Mediators registered by the tests record what reaches the information window and the
 * editor. For the editor path the test also plays the remote service: it picks up the recorded
 * call and answers it through its responder.
 */
#include <gtest/gtest.h>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/or/ObjectRefImpl.h"
#include "domain/DomainTypeBridges.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "platform/display/Sprite.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/ContextFacade.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingServiceRpc.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/controller/ShopProductInfoOpener.h"

namespace kalvo {
namespace {

// Writes the calls made on IProductInfoMediator to the CallLog handed to the inherited
// constructor. The tests register it in the product's context and count the "showProductInfo"
// entries.
class ProductInfo : public ControllerMediator, public Recording<IProductInfoMediator> {
public:
    using Recording<IProductInfoMediator>::Recording;
    Text getMediatorName() const override { return Text("ProductInfoMediator"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IProductInfoMediator::desc};
    }
    void initialize() override {}
    void dispose() override {}
};

class ShopProductInfoOpenerTest : public testing::CoreTest {
protected:
    // The bridges for service and client types are registered on this runtime before a test body
    // creates its first context.
    ShopProductInfoOpenerTest() {
        registerServiceTypeBridges(TypeBridges::of(runtime));
        registerClientTypeBridges(TypeBridges::of(runtime));
    }
};

// Each request opens the product's own information context beside the opener's, once, and shows the
// product in it; a request without a product or after dispose opens nothing.
TEST_F(ShopProductInfoOpenerTest, ARequestOpensTheProductsInformationContextOnce) {
    auto stream = facade->createContext(Text("com.kalvo.alert::Activity_7"));
    auto panel = std::make_shared<platform::Sprite>();
    auto opener = std::make_shared<ShopProductInfoOpener>(stream);
    opener->setPanel(panel);
    auto product = std::make_shared<Product>();
    product->setSku(Text("emo_heart"));
    // The expected context name ends in the SKU with no separator, so "emo_heart" gives
    // "::ProductInformationemo_heart" after the owner's URI.
    const Text name(stream->getContextUri().str() + "::ProductInformationemo_heart");

    // Builds a new event on each call, so no state from an earlier dispatch carries over into the
    // next one.
    auto request = [&](Value data) {
        panel->dispatchEvent(
            std::make_shared<KalvoVMDataEvent>(Text(ShopProductInfoOpener::SHOW_PRODUCT_INFO), std::move(data)));
    };
    // Null data is a request without a product: the event is delivered, but no context may appear
    // under the name.
    request(Value::null());
    EXPECT_FALSE(facade->contextExists(name));
    request(Value(std::static_pointer_cast<Object>(product)));
    ASSERT_TRUE(facade->contextExists(name));
    // The log starts empty after the first request has already opened the context, so the count of
    // 1 below belongs to the second request.
    auto log = std::make_shared<CallLog>();
    auto shown = facade->getContextManager().findLive(name.view())->facade();
    shown->registerMediator(std::make_shared<ProductInfo>(log));
    request(Value(std::static_pointer_cast<Object>(product)));
    EXPECT_EQ(log->count("showProductInfo"), 1u) << "the second request reuses the context";

    // The panel lives on and still dispatches after this, so an unchanged count of 1 shows that
    // the disposed opener no longer reacts to it.
    opener->dispose();
    request(Value(std::static_pointer_cast<Object>(product)));
    EXPECT_EQ(log->count("showProductInfo"), 1u);
    shown->deleteContext();
    stream->deleteContext();
}

// An administrator's request as the shop's views fire it.
class AdminRequest : public platform::Event, public IProductRequestEvent {
public:
    // The true makes the event bubble. Without it a request dispatched on a child sprite would not
    // reach the opener's panel.
    AdminRequest(const char* type, std::shared_ptr<IProduct> product)
        : Event(Text(type), true), product_(std::move(product)) {}
    // The product travels through the IProductRequestEvent interface, unlike in KalvoVMDataEvent,
    // where it is a plain Value.
    std::shared_ptr<IProduct> requestedProduct() const override { return product_; }

private:
    std::shared_ptr<IProduct> product_;
};

// Keeps each object it is asked to edit, so the tests can check how many arrived and which
// instance it was. Of the IEditorHost methods, editObject is the one overridden here.
class EditorHost : public ControllerMediator, public IEditorHost::Unbuilt {
public:
    Text getMediatorName() const override { return Text("EditorHost"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IEditorHost::desc}; }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<ObjectEditorController> editObject(Value object, std::shared_ptr<IObjectEditorWindow>, bool, bool,
                                                       bool) override {
        edited.push_back(std::move(object));
        // The caller gets no controller back and has to manage with null.
        return nullptr;
    }
    std::vector<Value> edited;
};

// The SKU ends up in the name of the information context, while the id is what the editor path
// sends to the service.
std::shared_ptr<Product> productNamed(const char* sku, int32_t id) {
    auto product = std::make_shared<Product>();
    product->setSku(Text(sku));
    product->setId(id);
    return product;
}

// Two information requests from one owner open one window, which shows the product once it is up
// and is not brought forward again; another owner's request opens its own.
TEST_F(ShopProductInfoOpenerTest, InformationOpensOneContextPerProductAndOwner) {
    auto furniture = facade->createContext(Text("com.kalvo.world::WorldShop"));
    auto gifts = facade->createContext(contexts::GiftShop);
    auto panel = std::make_shared<platform::Sprite>();
    auto child = std::make_shared<platform::Sprite>();
    // The child sits inside the panel, so the requests below arrive by bubbling and not directly
    // at the opener's own sprite.
    panel->addChild(child);
    auto opener = std::make_shared<ShopProductInfoOpener>(furniture);
    opener->setPanel(panel);
    auto lamp = productNamed("lamp", 7001);
    const Text name(furniture->getContextUri().str() + "::ProductInformationlamp");

    // The event is kept in a variable because its propagation state is read after the dispatch.
    auto request = std::make_shared<AdminRequest>(ShopProductInfoOpener::OPEN_PRODUCT_INFO, lamp);
    child->dispatchEvent(request);
    ASSERT_TRUE(facade->contextExists(name));
    // Once the opener has taken the request it stops the event, so ancestors of the panel do not
    // see it as well.
    EXPECT_TRUE(request->isPropagationStopped());
    auto log = std::make_shared<CallLog>();
    auto shown = facade->getContextManager().findLive(name.view())->facade();
    shown->registerMediator(std::make_shared<ProductInfo>(log));
    // This is a new event for the same owner and product. Unlike SHOW_PRODUCT_INFO, which calls
    // showProductInfo again on an open window, this type leaves the open window untouched and the
    // log empty.
    child->dispatchEvent(std::make_shared<AdminRequest>(ShopProductInfoOpener::OPEN_PRODUCT_INFO, lamp));
    EXPECT_EQ(log->count("showProductInfo"), 0u) << "an open window is not brought forward";

    auto other = std::make_shared<ShopProductInfoOpener>(gifts);
    auto giftPanel = std::make_shared<platform::Sprite>();
    other->setPanel(giftPanel);
    // The same product under the gift shop's URI yields a different context name, so a second
    // window opens although the first is still there.
    giftPanel->dispatchEvent(std::make_shared<AdminRequest>(ShopProductInfoOpener::OPEN_PRODUCT_INFO, lamp));
    EXPECT_TRUE(facade->contextExists(Text(gifts->getContextUri().str() + "::ProductInformationlamp")));

    opener->dispose();
    // Disposing also releases the panel reference, not just the listening.
    EXPECT_EQ(opener->panel(), nullptr);
    other->dispose();
    shown->deleteContext();
    furniture->deleteContext();
    gifts->deleteContext();
}

// The editor gets the product fetched afresh by its id, its implementation detached from the shared
// cache; a fault or an empty answer opens nothing, and without the editor the information opens.
TEST_F(ShopProductInfoOpenerTest, TheEditorGetsTheProductFetchedAfreshAndDetached) {
    auto owner = facade->createContext(Text("com.kalvo.world::WorldShop"));
    auto panel = std::make_shared<platform::Sprite>();
    auto opener = std::make_shared<ShopProductInfoOpener>(owner);
    opener->setPanel(panel);
    auto lamp = productNamed("lamp", 7001);
    auto editInfo = [&] {
        panel->dispatchEvent(std::make_shared<AdminRequest>(ShopProductInfoOpener::OPEN_PRODUCT_EDITOR, lamp));
    };

    // No editor context exists yet at this point. The order matters, because the editor created
    // further down would take the request.
    editInfo();
    const Text infoName(owner->getContextUri().str() + "::ProductInformationlamp");
    EXPECT_TRUE(facade->contextExists(infoName)) << "no editor: the information opens instead";

    // Records outgoing calls with their responders and leaves them unanswered, so each case below
    // decides how its call ends.
    auto rpc = std::make_shared<testing::RecordingRPCManager>();
    auto rpcContext =
        facade->createContext(contexts::RPCManager, Text(), {},
                              {std::make_shared<testing::RecordingServiceRpc<CatalogManagementService>>(rpc)});
    auto editor = std::make_shared<EditorHost>();
    auto editorContext = facade->createContext(contexts::EditorHost, Text(), {}, {editor});
    // A fault is answered before the empty flag is looked at; the flag then chooses between an
    // empty list and one holding the fetched product.
    struct Case {
        const char* what;
        bool fault;
        bool empty;
        bool edits;
    } const cases[] = {
        {"a fault", true, false, false}, {"an empty list", false, true, false}, {"the product", false, false, true}};
    for (const auto& c : cases) {
        // Both records are cleared on each pass, so the sizes checked below count this case alone.
        rpc->calls.clear();
        editor->edited.clear();
        editInfo();
        ASSERT_EQ(rpc->calls.size(), 1u) << c.what;
        const auto& call = rpc->calls[0];
        EXPECT_EQ(call.operation, "getProductsById");
        // A call without arguments, or with a first argument that is no list, gives null here and
        // stops at the next assertion instead of being dereferenced.
        auto ids = call.args.empty() ? nullptr : call.args[0].as<ArrayCollection>();
        ASSERT_NE(ids, nullptr);
        ASSERT_EQ(ids->length(), 1u);
        EXPECT_TRUE(strictEquals(ids->getItemAt(0), Value(7001)));
        // Has the same SKU and id as lamp but is another object, so the pointer comparison below
        // can tell the fetched product from the event's.
        auto fresh = productNamed("lamp", 7001);
        // A new reference on each pass, so a detachment seen at the end was done in this case.
        auto impl = std::make_shared<ObjectRefImpl>(Text("or:lamp"));
        fresh->setProductImpl(impl);
        if (c.fault)
            call.responder->fault(Value(Text("Call.Failed")));
        else  // as the remote-call manager answers: a result event carrying the list
            call.responder->result(Value(std::make_shared<platform::ResultEvent>(
                Value(std::make_shared<ArrayCollection>(
                    c.empty ? ValueList{} : ValueList{Value(std::static_pointer_cast<Object>(fresh))})),
                nullptr, nullptr)));
        ASSERT_EQ(editor->edited.size(), c.edits ? 1u : 0u) << c.what;
        // The fault and empty cases end here, since edited has no first element to inspect.
        if (!c.edits) continue;
        EXPECT_EQ(editor->edited[0].asObject().get(), fresh.get()) << "the server's product, not the event's";
        EXPECT_TRUE(impl->isUnattached());
    }
    opener->dispose();
    editorContext->deleteContext();
    rpcContext->deleteContext();
    owner->deleteContext();
}

}  // namespace
}  // namespace kalvo
