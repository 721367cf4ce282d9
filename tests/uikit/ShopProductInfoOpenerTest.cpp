#include <gtest/gtest.h>

#include "callproxy/CallLog.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "core/events/KalvoVMEvent.h"
#include "core/mvc/ContextFacade.h"
#include "domain/DomainTypeBridges.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "platform/display/Sprite.h"
#include "support/client/CoreTest.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/ShopProductInfoOpener.h"

namespace kalvo {
namespace {

// Being a recording stub, it writes calls of the product interface to the log given to its
// constructor, where the test counts them by method name.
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
    // The expected name is the opener's own context URI, then "::ProductInformation", then the
    // SKU, here "emo_heart", so another SKU would give another context.
    const Text name(stream->getContextUri().str() + "::ProductInformationemo_heart");

    auto request = [&](Value data) {
        panel->dispatchEvent(
            std::make_shared<KalvoVMDataEvent>(Text(ShopProductInfoOpener::SHOW_PRODUCT_INFO), std::move(data)));
    };
    request(Value::null());
    EXPECT_FALSE(facade->contextExists(name));
    request(Value(std::static_pointer_cast<Object>(product)));
    ASSERT_TRUE(facade->contextExists(name));
    auto log = std::make_shared<CallLog>();
    // The result of the lookup is used at once, so the assertion above has to stop the test if the
    // context is missing.
    auto shown = facade->getContextManager().findLive(name.view())->facade();
    // The stub can join only after the first request has created the context, so that request is
    // not in the log and the second one brings the count to 1.
    shown->registerMediator(std::make_shared<ProductInfo>(log));
    request(Value(std::static_pointer_cast<Object>(product)));
    EXPECT_EQ(log->count("showProductInfo"), 1u) << "the second request reuses the context";

    opener->dispose();
    request(Value(std::static_pointer_cast<Object>(product)));
    // The context still has its mediator, so a request that was still handled would raise the
    // count to 2.
    EXPECT_EQ(log->count("showProductInfo"), 1u);
    shown->deleteContext();
    stream->deleteContext();
}

}  // namespace
}  // namespace kalvo
