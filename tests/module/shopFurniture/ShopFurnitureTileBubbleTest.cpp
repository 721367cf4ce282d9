#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/features/FeatureHost.h"
#include "core/hlo/HLOUtil.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "framework/bubbles/HLOEnableBubbleMediator.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "module/shopFurniture/ShopFurnitureBrowseMediators.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/ItemPendingError.h"
#include "support/ui/BubbleFixture.h"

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

// "com.kalvo.hlo::HLONeedsPool" as the bubbles read it: a descriptor is pending until the test
// gives it (as a prefetch's answer would), and reading never fetches.
class NeedsPool : public LambdaMediator, public Recording<IHLONeedsPool> {
public:
    NeedsPool() : LambdaMediator(Text("HLONeedsPool"), {&IHLONeedsPool::desc}) {}
    std::shared_ptr<HLObjectDescriptor> getHLObjectDescriptor(Text sku) override {
        ++reads[sku.str()];
        if (auto it = given_.find(sku.str()); it != given_.end()) return it->second;
        auto& state = pending_[sku.str()];
        if (!state) state = std::make_shared<PendingState>();
        throw ItemPendingError(state);
    }
    void give(const std::string& sku) {
        auto descriptor = std::make_shared<HLObjectDescriptor>();
        descriptor->setRewards(makeObject());
        given_[sku] = descriptor;
        auto it = pending_.find(sku);
        if (it == pending_.end()) return;
        const auto waiting = it->second->responders;
        pending_.erase(it);
        for (const auto& responder : waiting) responder->result(Value(std::static_pointer_cast<Object>(descriptor)));
    }
    bool waiting(const std::string& sku) const {
        auto it = pending_.find(sku);
        return it != pending_.end() && !it->second->responders.empty();
    }
    std::map<std::string, int> reads;

private:
    std::map<std::string, std::shared_ptr<HLObjectDescriptor>> given_;
    std::map<std::string, std::shared_ptr<PendingState>> pending_;
};

// "com.kalvo.hlo::FunctionalItemInventoryController": the user's counts, there at once.
class Counts : public LambdaMediator, public Recording<IFunctionalItemInventoryController> {
public:
    Counts() : LambdaMediator(Text("FunctionalItemInventoryController"), {&IFunctionalItemInventoryController::desc}) {}
    std::shared_ptr<Object> functionalItemsBySku() override { return makeObject(); }
};

// A furniture shop view with its tiles on the stage, beside the interactive objects' utility,
// descriptor pool and counts: the clock is the test's, so the bubble's delay is exact.
class ShopFurnitureTileBubbleTest : public BubbleTest {
protected:
    ShopFurnitureTileBubbleTest() {
        signOn();
        client.context(contexts::HLOUtil, std::make_shared<HLOUtil>());
        client.context(contexts::HLONeedsPool, pool);
        client.context(contexts::FunctionalItemInventory, std::make_shared<Counts>());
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
        shop = client.facade().createContext(Text("com.kalvo.test::Shop"), Text(), {}, {view});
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

    std::shared_ptr<NeedsPool> pool = std::make_shared<NeedsPool>();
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
    pool->give("LAMP");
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
    EXPECT_EQ(pool->reads["CHAIR"], 0);
}

// The bubble reads the descriptor that a prefetch asked for and never fetches it itself: resting
// on a tile whose descriptor has not arrived shows nothing until it arrives, then shows it while
// the pointer is still there. With "lessIsMoreUI" the catalogue's bubble has no pointer.
TEST_F(ShopFurnitureTileBubbleTest, TheBubbleWaitsForTheDescriptor) {
    features::enable(features::lessIsMoreUI);
    showView<ShopFurnitureCatalogBrowseMediator>();
    auto well = tileOf(furniture("WELL"));
    pointer(well, true);
    pass(1000);
    EXPECT_FALSE(shown()) << "no descriptor yet";
    EXPECT_TRUE(pool->waiting("WELL")) << "read, waiting for the prefetch's answer";
    pool->give("WELL");
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->sku().str(), "WELL");
    EXPECT_EQ(shown()->bubbleStyle().str(), "bubbleNoPointer");
    features::disable(features::lessIsMoreUI);
}

}  // namespace
}  // namespace kalvo::testing
