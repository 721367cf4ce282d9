#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/features/FeatureHost.h"
#include "domain/catalogue/ProductImpl.h"
#include "module/shop/ProductItemRenderer.h"
#include "module/shop/ShopEvents.h"
#include "module/shopFurniture/ShopFurnitureBrowseMediators.h"
#include "module/world2/hlo/persistence/strategies/hlo/HLOFixture.h"
#include "module/world2/persistence/strategies/hlo/HLOEnableBubbleMediator.h"
#include "platform/display/MouseEvent.h"

namespace kalvo::testing {
namespace {

// A catalogue product as the tiles show it; an interactive object carries the tag "type:hlo".
std::shared_ptr<ProductImpl> furniture(const char* sku, bool interactive = true) {
    auto product = std::make_shared<ProductImpl>();
    product->setSku(Text(sku));
    product->setAttributes(makeObject());
    auto tags = makeObject();
    tags->set(Text("virtual:coins"), Value(true));
    if (interactive) tags->set(Text("type:hlo"), Value(true));
    product->setProductTagsMap(tags);
    product->setBoughtCount(0);
    return product;
}

// A furniture shop view with its tiles on the stage, over the stand-ins of the interactive
// objects' product cache, descriptor pool and counts (the counts are there from the start): the
// clock is the test's, so the bubble's delay is exact.
class ShopFurnitureTileBubbleTest : public HLOTest {
protected:
    ShopFurnitureTileBubbleTest() {
        signOn();
        inventory->load({{"water", 1}});
    }
    ~ShopFurnitureTileBubbleTest() override {
        if (shop) shop->deleteContext();
    }

    // Registers the view in the shop's context, its panel set first, as the framework does.
    template <class View>
    void showView() {
        auto view = std::make_shared<View>();
        panel = view->UIClass()();
        view->setPanel(panel);
        shop = facade->createContext(Text("com.kalvo.test::Shop"), Text(), {}, {view});
        layer->addChild(panel);
        ui.runFrames(1);
    }
    std::shared_ptr<ProductItemRenderer> tileOf(const std::shared_ptr<ProductImpl>& product) {
        auto tile = std::make_shared<ProductItemRenderer>();
        tile->setProduct(product);
        panel->addChild(tile);
        ui.runFrames(1);
        return tile;
    }
    static void pointer(const std::shared_ptr<ProductItemRenderer>& tile, bool over) {
        tile->dispatchEvent(std::make_shared<platform::MouseEvent>(
            Text(over ? platform::MouseEvent::ROLL_OVER : platform::MouseEvent::ROLL_OUT)));
    }
    std::shared_ptr<BaseHLOBubbleMediator> shown() const {
        return std::dynamic_pointer_cast<BaseHLOBubbleMediator>(
            shop->retrieveMediator(Text(HLOEnableBubbleMediator::NAME)));
    }

    std::shared_ptr<IContextFacade> shop;
    std::shared_ptr<platform::UIComponent> panel;
};

// Resting on an interactive object's tile shows its bubble after 300 ms, not a moment sooner;
// leaving sooner shows none, leaving later takes it away. The tile's events stop at the view.
TEST_F(ShopFurnitureTileBubbleTest, TheBubbleOfAnInteractiveTileWaits300Ms) {
    showView<ShopFurnitureCatalogBrowseMediator>();
    int passedTheView = 0;
    auto heard =
        layer->addEventListener(Text(ShopItemEvent::SHOP_ITEM_ROLL_OVER), [&](platform::Event&) { ++passedTheView; });
    pool->give("LAMP", descriptor({}));
    auto lamp = tileOf(furniture("LAMP"));

    pointer(lamp, true);
    pass(299);
    EXPECT_FALSE(shown()) << "before 300 ms";
    pointer(lamp, false);
    pass(100);
    EXPECT_FALSE(shown()) << "left within 300 ms";

    pointer(lamp, true);
    pass(300);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->sku().str(), "LAMP");
    EXPECT_EQ(shown()->view(), lamp);
    EXPECT_EQ(shown()->bubbleStyle().str(), "auto");
    pointer(lamp, false);
    EXPECT_FALSE(shown()) << "the roll-out takes it away";
    EXPECT_EQ(passedTheView, 0);

    // A tile that is no interactive object shows no such bubble and asks for no descriptor.
    auto chair = tileOf(furniture("CHAIR", false));
    pointer(chair, true);
    pass(400);
    EXPECT_FALSE(shown());
    EXPECT_EQ(pool->store.reads["CHAIR"], 0);
}

// The bubble reads the descriptor that a prefetch asked for and never fetches it itself: resting
// on a tile whose descriptor has not arrived shows nothing until it arrives, then shows it while
// the pointer is still there. With "lessIsMoreUI" the catalogue's bubble has no pointer.
TEST_F(ShopFurnitureTileBubbleTest, TheBubbleWaitsForTheDescriptor) {
    FeatureHost::getInstance().enableFeature("lessIsMoreUI");
    showView<ShopFurnitureCatalogBrowseMediator>();
    auto well = tileOf(furniture("WELL"));
    pointer(well, true);
    pass(1000);
    EXPECT_FALSE(shown()) << "no descriptor yet";
    EXPECT_TRUE(pool->store.waiting("WELL")) << "read, waiting for the prefetch's answer";
    pool->give("WELL", descriptor({}));
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->sku().str(), "WELL");
    EXPECT_EQ(shown()->bubbleStyle().str(), "bubbleNoPointer");
    FeatureHost::getInstance().disableFeature("lessIsMoreUI");
}

}  // namespace
}  // namespace kalvo::testing
